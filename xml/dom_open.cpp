// Opening a file into a DOM document, validated against the schemas of its kind.
#include <cstdio>
#include <string_view>
#include <vector>

#include "model/exceptions.h"
#include "platform/notify.h"
#include "platform/temp_file.h"
#include "xml/dom_document.h"
#include "xml/xml_input.h"

namespace ltc {
namespace {

[[noreturn]] void Raise(int row) { throw CUAException(row); }

// |stream| parsed as kParseOptions say; null when it cannot be read or is not well-formed.
xmlDocPtr ParseStream(const XmlStream& stream) {
  const Parser ctxt(xmlNewParserCtxt());
  if (!ctxt || !ctxt->sax) return nullptr;
  ctxt->sax->internalSubset = RefuseDocumentType;
  GuardedInput input{stream};
  xmlDocPtr doc =
      xmlCtxtReadIO(ctxt.get(), ReadGuarded, nullptr, &input, stream.fileSystemPath.c_str(), nullptr, kParseOptions);
  if (NoteGuardRefusal(input)) {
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
  return ParseStream(FileStream(in.get(), path));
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
  const Validator validator(xmlSchemaNewValidCtxt(schema));
  return validator && xmlSchemaValidateDoc(validator.get(), doc) == 0;
}

}  // namespace

void HLXML::SetPath(std::string_view fileSystemPath) {
  if (!AcceptedPath(fileSystemPath)) Raise(ua_error::kBadCairn);
  path_ = std::string(fileSystemPath);
}

int HLXML::Open(HLXMLDoc& document, HLXMLNode& documentNode, int kind) {
  InitDom();
  const QuietErrors quiet;
  const std::vector<NamedSchema> schemas = CompileSchemas(kind);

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
