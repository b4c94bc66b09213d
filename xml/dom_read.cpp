// Walking a DOM document: child elements by name, texts and attributes.
#include <stdexcept>

#include "platform/cp932.h"
#include "xml/dom_document.h"
#include "xml/dom_text.h"

namespace ltc {
namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// A wanted name in the DOM's form, converted once per walk.
class DomName {
 public:
  explicit DomName(std::string_view cp932) {
    if (IsAscii(cp932)) {
      view_ = cp932;
      return;
    }
    if (auto utf8 = Cp932ToUtf8(cp932)) {
      owned_ = std::move(*utf8);
      view_ = owned_;
    } else {
      valid_ = false;
    }
  }

  // True when a node called |local| with namespace |ns| has this qualified name
  // (prefix, colon, local name; the local name alone without a prefix).
  bool Matches(const xmlChar* local, const xmlNs* ns) const {
    if (!valid_) return false;
    const std::string_view name(reinterpret_cast<const char*>(local));
    if (!ns || !ns->prefix) return view_ == name;
    const std::string_view prefix(reinterpret_cast<const char*>(ns->prefix));
    return view_.size() == prefix.size() + 1 + name.size() && view_.starts_with(prefix) &&
           view_[prefix.size()] == ':' && view_.ends_with(name);
  }

 private:
  std::string owned_;
  std::string_view view_;
  bool valid_ = true;
};

// The first element named |name| among |node| and its following siblings.
xmlNodePtr FirstElementFrom(xmlNodePtr node, std::string_view name) {
  const DomName wanted(name);
  for (; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE && wanted.Matches(node->name, node->ns)) return node;
  return nullptr;
}

xmlNodePtr Checked(const HLXMLNode& handle) {
  if (handle.empty()) throw std::invalid_argument("DOM node handle holds no node");
  return Xml(handle.node());
}

// The text of |node| (an element or an attribute): one text child directly,
// anything else through libxml2's concatenation of the descendants' texts.
std::string DomTextOf(xmlNodePtr node) {
  const xmlNodePtr child = node->children;
  if (!child) return {};
  if (!child->next && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE))
    return FromDomText(child->content ? reinterpret_cast<const char*>(child->content) : "");
  xmlChar* content = xmlNodeGetContent(node);
  if (!content) return {};
  const XmlString owned(content);
  return FromDomText(reinterpret_cast<const char*>(content));
}

}  // namespace

HLXMLNode::HLXMLNode(std::shared_ptr<DomDocument> document, DomNode* node)
    : document_(node ? std::move(document) : nullptr), node_(node) {}

int HLXMLNode::GetAttr(const HLXMLAttr* /*attributes*/, std::string_view name, std::string& text) const {
  text.clear();
  const xmlNodePtr element = Checked(*this);
  if (element->type != XML_ELEMENT_NODE) return 0;
  const DomName wanted(name);
  for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
    if (!wanted.Matches(attribute->name, attribute->ns)) continue;
    text = DomTextOf(reinterpret_cast<xmlNodePtr>(attribute));
    return 1;
  }
  return 0;
}

void HLXMLNode::GetText(std::string& text) const { text = DomTextOf(Checked(*this)); }

HLXMLNode FindChild(const HLXMLNode& parent, std::string_view name) {
  const xmlNodePtr found = FirstElementFrom(Checked(parent)->children, name);
  return HLXMLNode(parent.document(), Dom(found));
}

HLXMLNode FindNextSibling(const HLXMLNode& node, std::string_view name) {
  const xmlNodePtr found = FirstElementFrom(Checked(node)->next, name);
  return HLXMLNode(node.document(), Dom(found));
}

int GetChildText(const HLXMLNode& parent, std::string_view name, std::string& text) {
  const xmlNodePtr found = FirstElementFrom(Checked(parent)->children, name);
  if (!found) return 0;
  text = DomTextOf(found);
  return 1;
}

}  // namespace ltc
