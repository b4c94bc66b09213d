/*
 * Supplies what a parse needs around the parser itself: silenced error channels, compiled schemas
 * and guarded input. Bytes pass from the stream's read function through ReadGuarded, where the
 * attribute guard inspects them, and on to libxml2. A refusal by the guard looks to the parser
 * like a read error, so NoteGuardRefusal is called after the parse to record the real reason.
 */
#include "xml/xml_input.h"

#include <libxml/xmlerror.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/folders.h"
#include "xml/built_in_schema.h"
#include "xml/document_kinds.h"
#include "xml/dom_text.h"

namespace ltc {
namespace {

[[noreturn]] void Raise(int row) { throw CUAException(row); }

void IgnoreError(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}

struct SchemaParserFree {
  void operator()(xmlSchemaParserCtxtPtr p) const noexcept { xmlSchemaFreeParserCtxt(p); }
};

constexpr std::string_view kBadSchemaReason = "not a valid schema";
constexpr std::string_view kTooManyAttributesReason = "an element holds more attributes than a Cairn has";

// The schema file |fileName| of the program's data folder, compiled; the schema
// built into the library when the folder holds no such file.
Schema CompileSchema(const char* fileName) {
  const std::string path = ProgramDataFolder() + "/" + fileName;
  std::unique_ptr<xmlSchemaParserCtxt, SchemaParserFree> parser;
  const bool fromFile = access(path.c_str(), F_OK) == 0;
  if (fromFile) {
    // A file that exists but cannot be read raises here and does not fall back to the built-in
    // schema. The errno noted is the one this access call has just set.
    if (access(path.c_str(), R_OK) != 0) {
      NoteFileFailure(path, errno);
      Raise(ua_error::kBadSchema);
    }
    parser.reset(xmlSchemaNewParserCtxt(path.c_str()));
  } else {
    parser.reset(xmlSchemaNewMemParserCtxt(reinterpret_cast<const char*>(kBuiltInSchema),
                                           static_cast<int>(kBuiltInSchemaSize)));
  }
  if (!parser) Raise(ua_error::kBadSchema);
  Schema schema(xmlSchemaParse(parser.get()));
  if (!schema) {
    // Only a schema from the folder has a path to note; a failing built-in one just raises.
    if (fromFile) NoteFileReason(path, kBadSchemaReason);
    Raise(ua_error::kBadSchema);
  }
  return schema;
}

}  // namespace

QuietErrors::QuietErrors()
    : generic_(xmlGenericError),
      genericContext_(xmlGenericErrorContext),
      structured_(xmlStructuredError),
      structuredContext_(xmlStructuredErrorContext) {
  // The old handlers were saved by the initialisers above, before this replaces them. Nested
  // objects must therefore end in reverse order, as scoped locals do.
  xmlSetGenericErrorFunc(nullptr, IgnoreError);
  xmlSetStructuredErrorFunc(nullptr, IgnoreStructuredError);
}

QuietErrors::~QuietErrors() {
  xmlSetGenericErrorFunc(genericContext_, generic_);
  xmlSetStructuredErrorFunc(structuredContext_, structured_);
}

std::vector<NamedSchema> CompileSchemas(int kind) {
  const DocumentKind* entry = FindDocumentKind(kind);
  if (!entry) Raise(ua_error::kBadCairn);
  std::vector<NamedSchema> schemas;
  for (const SchemaFile& file : entry->schemas) schemas.push_back({file.nameSpace, CompileSchema(file.fileName)});
  return schemas;
}

int ReadGuarded(void* context, char* buffer, int length) {
  auto* in = static_cast<GuardedInput*>(context);
  if (in->stopped) return -1;
  const long n = in->stream.read(buffer, static_cast<std::size_t>(length));
  if (n < 0) return -1;
  // The guard sees a chunk before the parser does, so a refused chunk is never parsed. At the end
  // of input n is 0, and returning 0 tells libxml2 so.
  if (!in->guard.Feed(buffer, static_cast<std::size_t>(n))) return -1;
  return static_cast<int>(n);
}

bool NoteGuardRefusal(const GuardedInput& input) {
  if (!input.guard.refused()) return false;
  // The guard's offset is added to the stream's own: 100 and 20 are noted as 120.
  NoteFileReason(input.stream.fileSystemPath, kTooManyAttributesReason, input.stream.offset + input.guard.offset());
  return true;
}

void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  // Cleared explicitly so that a caller testing wellFormed sees a refusal.
  ctxt->wellFormed = 0;
  xmlStopParser(ctxt);
}

bool AcceptedPath(std::string_view fileSystemPath) {
  const std::string path(fileSystemPath);
  // Both C string calls stop at the first NUL, so the length comparison catches an embedded one:
  // "a", NUL, "b" has size 3 but length 1.
  return xmlCheckUTF8(reinterpret_cast<const xmlChar*>(path.c_str())) != 0 &&
         path.size() == std::char_traits<char>::length(path.c_str()) && Utf16Units(path) <= kMaxDomTextUnits;
}

XmlStream FileStream(std::FILE* file, const std::string& path) {
  return XmlStream{[file](char* data, std::size_t size) -> long {
                     // A short read that hit an error still delivers its bytes; -1 is returned
                     // only when nothing was read. The file is captured as a bare pointer and must
                     // stay open while the stream is used.
                     const std::size_t n = std::fread(data, 1, size, file);
                     return n == 0 && std::ferror(file) ? -1 : static_cast<long>(n);
                   },
                   path};
}

}  // namespace ltc
