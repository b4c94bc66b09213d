/*
 * Answers questions about a document kind from constant tables: the integer kind indexes kKinds,
 * and the namespace and version lookups both go through that one range-checked step.
 */
#include "xml/document_kinds.h"

#include <array>
#include <string_view>

#include "xml/hlxml.h"

namespace ltc {
namespace {

constexpr std::array<VersionText, 1> kCairnVersions = {{{"1", 1}}};
constexpr std::array<SchemaFile, 1> kCairnSchemas = {{{"x-schema:lattice", "Lattice1.xml"}}};
// An entry's position is its kind number, so only 0 is valid now. The spans point into the arrays
// above without copying them.
constexpr std::array<DocumentKind, 1> kKinds = {{{kCairnVersions, kCairnSchemas}}};

}  // namespace

const DocumentKind* FindDocumentKind(int kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= kKinds.size()) return nullptr;
  return &kKinds[static_cast<std::size_t>(kind)];
}

const char* KindNamespace(int kind) {
  const DocumentKind* entry = FindDocumentKind(kind);
  return entry && !entry->schemas.empty() ? entry->schemas.front().nameSpace : nullptr;
}

int LookupVersion(std::string_view text, int& version, int kind) {
  version = 0;
  const DocumentKind* entry = FindDocumentKind(kind);
  if (!entry) return 0;
  for (const VersionText& accepted : entry->versions) {
    // The match is exact: "1" gives version 1, while "1.0" returns 0.
    if (text == accepted.text) {
      version = accepted.number;
      return 1;
    }
  }
  return 0;
}

}  // namespace ltc
