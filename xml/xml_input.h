#pragma once
// Inside the wrapper: what every parse of a Cairn shares, whether it builds a
// DOM or streams its events: quiet libxml2 error channels, the compiled schemas
// of a document kind, and the input watched by the attribute guard. Only
// xml/*.cpp include this header.
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/limits.h"
#include "xml/attribute_guard.h"
#include "xml/hlxml.h"

namespace ltc {

// libxml2 reports parse and validation errors on this thread's error channels;
// the wrapper reports them as its own refusals instead. Restores the channels.
class QuietErrors {
 public:
  QuietErrors();
  ~QuietErrors();
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  xmlGenericErrorFunc generic_;
  void* genericContext_;
  xmlStructuredErrorFunc structured_;
  void* structuredContext_;
};

struct SchemaFree {
  void operator()(xmlSchemaPtr p) const noexcept { xmlSchemaFree(p); }
};
struct ValidatorFree {
  void operator()(xmlSchemaValidCtxtPtr p) const noexcept { xmlSchemaFreeValidCtxt(p); }
};
struct ParserFree {
  void operator()(xmlParserCtxtPtr p) const noexcept { xmlFreeParserCtxt(p); }
};
using Schema = std::unique_ptr<xmlSchema, SchemaFree>;
using Validator = std::unique_ptr<xmlSchemaValidCtxt, ValidatorFree>;
using Parser = std::unique_ptr<xmlParserCtxt, ParserFree>;

struct NamedSchema {
  const char* nameSpace;
  Schema schema;
};

// The schemas of document kind |kind|, compiled: each from the program's data
// folder, or the one built into the library when the folder holds no such file.
// Raises CUAException 5, with the file and what is wrong noted, when a file is
// there but cannot be read or is not a valid schema; 0 for an unknown kind.
std::vector<NamedSchema> CompileSchemas(int kind);

// No network access, no error output; entities are not substituted, no DTD is
// loaded and the parser's limits stay in force.
inline constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

// The bytes on their way to the parser, watched by the attribute guard.
struct GuardedInput {
  const XmlStream& stream;
  AttributeGuard guard{kMaxXmlAttributes};
  // Set by a handler that refused the document: the parse ends at its next read
  // (libxml2 must not be stopped inside a handler whose event it still hands on).
  bool stopped = false;
};

// The read callback of libxml2's I/O parsers over a GuardedInput.
int ReadGuarded(void* context, char* buffer, int length);
// True when the guard refused the input; the refusal is then noted as the
// reason the stream was not read.
bool NoteGuardRefusal(const GuardedInput& input);

// A Cairn document has no document type declaration: the internal-subset
// handler of a parser whose user data is its own context. Stopping at one keeps
// entity declarations (external files, nested expansions) out of the parse.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*);

// True when |fileSystemPath| may name a document: UTF-8, no NUL, at most 259 UTF-16 units.
bool AcceptedPath(std::string_view fileSystemPath);

// |stream| as a file: a read of the file at |path|.
XmlStream FileStream(std::FILE* file, const std::string& path);

}  // namespace ltc
