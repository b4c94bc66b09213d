#pragma once
// The wrapper's table of document kinds: accepted version texts and schemas.
#include <span>

namespace ltc {

struct VersionText {
  const char* text;
  int number;
};

struct SchemaFile {
  const char* nameSpace;
  const char* fileName;  // in the program's data folder
};

struct DocumentKind {
  std::span<const VersionText> versions;
  std::span<const SchemaFile> schemas;
};

// The kind with index |kind|, or null when the table has none.
const DocumentKind* FindDocumentKind(int kind);
// The namespace of the first schema of |kind|, the one its documents are written in;
// null when the table has none.
const char* KindNamespace(int kind);

}  // namespace ltc
