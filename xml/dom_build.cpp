// Building a DOM document: the new document, elements, texts and attributes.
#include "xml/document_kinds.h"
#include "xml/dom_document.h"
#include "xml/dom_text.h"

namespace ltc {
namespace {

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The node under |parent| is built in |document|; a handle of another document
// or an empty one builds nothing.
xmlNodePtr ParentIn(const HLXMLNode& parent, const HLXMLDoc& document) {
  if (parent.empty() || document.empty() || parent.document() != document.document()) return nullptr;
  return Xml(parent.node());
}

// A new element |name| in namespace |href|, reusing the declaration in scope
// at |parent| or declaring it (as the default namespace) on the element.
xmlNodePtr NewElement(xmlDocPtr doc, xmlNodePtr parent, const std::string& name, const char* href) {
  const auto* uri = reinterpret_cast<const xmlChar*>(href);
  xmlNsPtr ns = parent->type == XML_ELEMENT_NODE ? xmlSearchNsByHref(doc, parent, uri) : nullptr;
  xmlNodePtr element = xmlNewDocNode(doc, ns, X(name), nullptr);
  if (!element || ns) return element;
  ns = xmlNewNs(element, uri, nullptr);
  if (!ns) {
    xmlFreeNode(element);
    return nullptr;
  }
  xmlSetNs(element, ns);
  return element;
}

// Appends |child| to |parent|; frees it and answers false when that fails.
bool Adopt(xmlNodePtr parent, xmlNodePtr child) {
  if (xmlAddChild(parent, child) == child) return true;
  xmlFreeNode(child);
  return false;
}

// |text|, already in the DOM's form, is the content of a text element; null for a bare element.
int Append(const HLXMLNode& parent, std::string_view name, const std::string* text, const HLXMLDoc& document,
           HLXMLNode& node, int kind) {
  const std::string domName = ToDomText(name);
  const xmlNodePtr at = ParentIn(parent, document);
  const char* href = KindNamespace(kind);
  if (!at || !href) return 0;
  const xmlDocPtr doc = document.document()->doc;
  const xmlNodePtr element = NewElement(doc, at, domName, href);
  if (!element) return 0;
  if (text) {
    const xmlNodePtr textNode = xmlNewDocTextLen(doc, X(*text), static_cast<int>(text->size()));
    if (!textNode || !Adopt(element, textNode)) {
      xmlFreeNode(element);
      return 0;
    }
  }
  if (!Adopt(at, element)) return 0;
  node = HLXMLNode(document.document(), Dom(element));
  return 1;
}

}  // namespace

int HLXML::Create(HLXMLDoc& document, HLXMLNode& documentNode) {
  InitDom();
  std::shared_ptr<DomDocument> owner;
  {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")),
                                                       xmlFreeDoc);
    if (!doc) return 0;
    doc->dict = xmlDictCreate();  // element and attribute names are kept once
    owner = std::make_shared<DomDocument>(doc.get());
    doc.release();  // owned by |owner| from here
  }
  const xmlDocPtr doc = owner->doc;
  // The declaration is a processing instruction of its own; the serialiser
  // writes no declaration of its own (see Save).
  const xmlNodePtr declaration = xmlNewDocPI(doc, reinterpret_cast<const xmlChar*>("xml"),
                                             reinterpret_cast<const xmlChar*>(kCairnDeclaration));
  if (declaration) Adopt(reinterpret_cast<xmlNodePtr>(doc), declaration);
  document = HLXMLDoc(owner);
  documentNode = HLXMLNode(owner, Dom(doc));
  return 1;
}

int AppendElement(const HLXMLNode& parent, std::string_view name, const HLXMLDoc& document, HLXMLNode& node,
                  int kind) {
  return Append(parent, name, nullptr, document, node, kind);
}

int AppendTextElement(const HLXMLNode& parent, std::string_view name, std::string_view text,
                      const HLXMLDoc& document, HLXMLNode& node, int kind) {
  const std::string domText = ToDomText(text);
  return Append(parent, name, &domText, document, node, kind);
}

int SetAttribute(const HLXMLNode& element, std::string_view name, std::string_view value, const HLXMLDoc& document) {
  const std::string domName = ToDomText(name);
  const std::string domValue = ToDomText(value);
  const xmlNodePtr at = ParentIn(element, document);
  if (!at || at->type != XML_ELEMENT_NODE) return 0;
  return xmlSetNsProp(at, nullptr, X(domName), X(domValue)) ? 1 : 0;
}

}  // namespace ltc
