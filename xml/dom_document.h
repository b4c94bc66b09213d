#pragma once
// Inside the wrapper: the libxml2 document behind the handles. Only xml/*.cpp
// include this header.
#include <libxml/tree.h>

#include <memory>

#include "xml/hlxml.h"

namespace ltc {

// Owns one libxml2 document; freed when the last handle made from it goes.
struct DomDocument {
  explicit DomDocument(xmlDocPtr d) : doc(d) {}
  ~DomDocument() { xmlFreeDoc(doc); }
  DomDocument(const DomDocument&) = delete;
  DomDocument& operator=(const DomDocument&) = delete;

  xmlDocPtr doc;
};

struct XmlFreer {
  void operator()(void* p) const noexcept { xmlFree(p); }
};
using XmlString = std::unique_ptr<xmlChar, XmlFreer>;

// The opaque node type of the public header is a libxml2 node.
inline xmlNodePtr Xml(DomNode* node) { return reinterpret_cast<xmlNodePtr>(node); }
inline DomNode* Dom(xmlNodePtr node) { return reinterpret_cast<DomNode*>(node); }
inline DomNode* Dom(xmlDocPtr doc) { return reinterpret_cast<DomNode*>(doc); }

// Prepares libxml2 once per process: the parser, and code page 932 for the
// encoding name that Cairn files declare.
void InitDom();

// The name under which the saved text's encoding is declared and converted.
inline constexpr char kCairnEncoding[] = "Shift-JIS";
// What the saved text's declaration says, between "<?xml " and "?>".
inline constexpr char kCairnDeclaration[] = "version='1.0' encoding=\"Shift-JIS\"";

}  // namespace ltc
