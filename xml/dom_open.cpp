// Opening a file into a DOM document, validated against the schemas of its kind.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/folders.h"
#include "platform/limits.h"
#include "platform/notify.h"
#include "platform/temp_file.h"
#include "xml/attribute_guard.h"
#include "xml/built_in_schema.h"
#include "xml/document_kinds.h"
#include "xml/dom_document.h"
#include "xml/dom_text.h"

namespace ltc {
namespace {

[[noreturn]] void Raise(int row) { throw CUAException(row); }

void IgnoreError(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}

// libxml2 reports parse and validation errors on this thread's error channels;
// the wrapper reports them as its own refusals instead. Restores the channels.
class QuietErrors {
 public:
  QuietErrors()
      : generic_(xmlGenericError),
        genericContext_(xmlGenericErrorContext),
        structured_(xmlStructuredError),
        structuredContext_(xmlStructuredErrorContext) {
    xmlSetGenericErrorFunc(nullptr, IgnoreError);
    xmlSetStructuredErrorFunc(nullptr, IgnoreStructuredError);
  }
  ~QuietErrors() {
    xmlSetGenericErrorFunc(genericContext_, generic_);
    xmlSetStructuredErrorFunc(structuredContext_, structured_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  xmlGenericErrorFunc generic_;
  void* genericContext_;
  xmlStructuredErrorFunc structured_;
  void* structuredContext_;
};

struct SchemaParserFree {
  void operator()(xmlSchemaParserCtxtPtr p) const noexcept { xmlSchemaFreeParserCtxt(p); }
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

struct NamedSchema {
  const char* nameSpace;
  Schema schema;
};

constexpr std::string_view kBadSchemaReason = "not a valid schema";

// The schema file |fileName| of the program's data folder, compiled; the schema
// built into the library when the folder holds no such file. Raises row 5, with
// the file and what is wrong noted, when the file is there but cannot be read or
// is not a valid schema.
Schema CompileSchema(const char* fileName) {
  const std::string path = ProgramDataFolder() + "/" + fileName;
  std::unique_ptr<xmlSchemaParserCtxt, SchemaParserFree> parser;
  const bool fromFile = access(path.c_str(), F_OK) == 0;
  if (fromFile) {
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
    if (fromFile) NoteFileReason(path, kBadSchemaReason);
    Raise(ua_error::kBadSchema);
  }
  return schema;
}

constexpr std::string_view kTooManyAttributesReason = "an element holds more attributes than a Cairn has";

// The bytes on their way to the parser, watched by the attribute guard.
struct GuardedInput {
  const XmlStream& stream;
  AttributeGuard guard{kMaxXmlAttributes};
};

int ReadGuarded(void* context, char* buffer, int length) {
  auto* in = static_cast<GuardedInput*>(context);
  const long n = in->stream.read(buffer, static_cast<std::size_t>(length));
  if (n < 0) return -1;
  if (!in->guard.Feed(buffer, static_cast<std::size_t>(n))) return -1;
  return static_cast<int>(n);
}

// A Cairn document has no document type declaration. Stopping at one keeps
// entity declarations (external files, nested expansions) out of the parse.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  ctxt->wellFormed = 0;
  xmlStopParser(ctxt);
}

// |stream| parsed without network access, entity substitution, DTD loading or
// lifted parser limits; null when it cannot be read or is not well-formed.
xmlDocPtr ParseStream(const XmlStream& stream) {
  std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlNewParserCtxt());
  if (!ctxt || !ctxt->sax) return nullptr;
  ctxt->sax->internalSubset = RefuseDocumentType;
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
  GuardedInput input{stream};
  xmlDocPtr doc =
      xmlCtxtReadIO(ctxt.get(), ReadGuarded, nullptr, &input, stream.fileSystemPath.c_str(), nullptr, kOptions);
  if (input.guard.refused()) {
    NoteFileReason(stream.fileSystemPath, kTooManyAttributesReason, stream.offset + input.guard.offset());
    xmlFreeDoc(doc);
    return nullptr;
  }
  if (doc && !ctxt->wellFormed) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  return doc;
}

// The file at |path|, parsed as ParseStream does.
xmlDocPtr ParseFile(const std::string& path) {
  const UniqueFile in(std::fopen(path.c_str(), "rb"));
  if (!in) return nullptr;
  const XmlStream stream{[file = in.get()](char* data, std::size_t size) -> long {
                           const std::size_t n = std::fread(data, 1, size, file);
                           return n == 0 && std::ferror(file) ? -1 : static_cast<long>(n);
                         },
                         path};
  return ParseStream(stream);
}

// The schema for the namespace of the document's root element, or null.
xmlSchemaPtr SchemaFor(xmlDocPtr doc, const std::vector<NamedSchema>& schemas) {
  const xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root || !root->ns || !root->ns->href) return nullptr;
  const std::string_view href(reinterpret_cast<const char*>(root->ns->href));
  for (const NamedSchema& s : schemas)
    if (href == s.nameSpace) return s.schema.get();
  return nullptr;
}

bool Validates(xmlDocPtr doc, xmlSchemaPtr schema) {
  std::unique_ptr<xmlSchemaValidCtxt, ValidatorFree> validator(xmlSchemaNewValidCtxt(schema));
  return validator && xmlSchemaValidateDoc(validator.get(), doc) == 0;
}

}  // namespace

void HLXML::SetPath(std::string_view fileSystemPath) {
  const std::string path(fileSystemPath);
  if (xmlCheckUTF8(reinterpret_cast<const xmlChar*>(path.c_str())) == 0 ||
      path.size() != std::char_traits<char>::length(path.c_str()) || Utf16Units(path) > kMaxDomTextUnits)
    Raise(ua_error::kBadCairn);
  path_ = path;
}

int HLXML::Open(HLXMLDoc& document, HLXMLNode& documentNode, int kind) {
  InitDom();
  const QuietErrors quiet;
  const DocumentKind* entry = FindDocumentKind(kind);
  if (!entry) Raise(ua_error::kBadCairn);

  std::vector<NamedSchema> schemas;
  for (const SchemaFile& file : entry->schemas) schemas.push_back({file.nameSpace, CompileSchema(file.fileName)});

  const auto owner = std::make_shared<DomDocument>(nullptr);
  owner->doc = stream_ ? ParseStream(*stream_) : ParseFile(path_);
  if (!owner->doc) Raise(ua_error::kBadCairn);
  // The root's namespace chooses the schema; a root in no namespace of the kind is refused.
  const xmlSchemaPtr schema = SchemaFor(owner->doc, schemas);
  if (!schema || !Validates(owner->doc, schema)) Raise(ua_error::kBadCairn);

  NoteDocumentLoaded();
  document = HLXMLDoc(owner);
  documentNode = HLXMLNode(owner, Dom(owner->doc));
  return 1;
}

}  // namespace ltc
