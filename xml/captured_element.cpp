/*
 * Keeps a caught element and its descendants in flat arrays and answers lookups on them. Nodes lie
 * in document order, each with its parent, the index one past its last descendant, and its ranges
 * in a shared text and a shared attribute array; a CapturedElement is a tree and an index into it.
 * Open, AddAttribute and Close fill the tree before it is searched, and Clear readies it for the
 * next element, which makes older handles stale.
 */
#include "xml/captured_element.h"

#include <stdexcept>

#include "xml/dom_text.h"

namespace ltc {
namespace {

// A value the parser gives with every "&" written as "&#38;" (it keeps
// references for a tree builder), with them read back.
std::string AttributeValue(std::string_view raw) {
  constexpr std::string_view kAmpersand = "&#38;";
  std::string value;
  value.reserve(raw.size());
  for (std::size_t at = 0; at < raw.size();) {
    // The result is not scanned again: "&#38;#38;" becomes "&#38;", not "&".
    if (raw.substr(at, kAmpersand.size()) == kAmpersand) {
      value += '&';
      at += kAmpersand.size();
    } else {
      value += raw[at++];
    }
  }
  return value;
}

}  // namespace

void CapturedTree::Clear() {
  // Only the counts go back to 0; the slots stay for reuse, so Open and AddAttribute have to
  // overwrite what an earlier element left in them.
  used_ = 0;
  attributesUsed_ = 0;
  open_.clear();
  text_.clear();
}

void CapturedTree::Open(std::string_view localName, bool prefixed) {
  if (used_ == nodes_.size()) nodes_.emplace_back();
  Node& node = nodes_[used_];
  node.name.assign(localName);
  node.prefixed = prefixed;
  // The root is its own parent, which is how FindNextSibling recognizes it.
  node.parent = open_.empty() ? used_ : open_.back();
  node.end = 0;  // set when it closes
  node.textBegin = node.textEnd = text_.size();
  node.attributesBegin = node.attributesEnd = attributesUsed_;
  open_.push_back(used_++);
}

void CapturedTree::AddAttribute(std::string_view localName, bool prefixed, std::string_view value) {
  if (attributesUsed_ == attributes_.size()) attributes_.emplace_back();
  Attribute& attribute = attributes_[attributesUsed_++];
  attribute.name.assign(localName);
  attribute.prefixed = prefixed;
  if (value.find('&') == std::string_view::npos) attribute.value.assign(value);
  else attribute.value = AttributeValue(value);
  // The attribute goes to the newest node, so it has to be added before a child opens.
  nodes_[used_ - 1].attributesEnd = attributesUsed_;
}

void CapturedTree::Close() {
  if (open_.empty()) throw std::logic_error("no captured element is open");
  Node& node = nodes_[open_.back()];
  open_.pop_back();
  // With root 0, its children 1 and 3, and node 2 inside 1, node 1 ends at 3 and the root at 4.
  node.end = used_;
  node.textEnd = text_.size();
}

CapturedElement CapturedTree::Root() const { return used_ > 0 ? CapturedElement(this, 0) : CapturedElement(); }

int CapturedElement::GetAttr(std::string_view name, std::string& text) const {
  text.clear();
  if (empty()) throw std::invalid_argument("captured element handle holds no element");
  const CapturedTree::Node& node = tree_->nodes_[index_];
  for (std::size_t i = node.attributesBegin; i < node.attributesEnd; ++i) {
    const CapturedTree::Attribute& attribute = tree_->attributes_[i];
    if (attribute.prefixed || attribute.name != name) continue;
    text = FromDomText(attribute.value);
    return 1;
  }
  return 0;
}

void CapturedElement::GetText(std::string& text) const {
  if (empty()) throw std::invalid_argument("captured element handle holds no element");
  const CapturedTree::Node& node = tree_->nodes_[index_];
  text = FromDomText(std::string_view(tree_->text_).substr(node.textBegin, node.textEnd - node.textBegin));
}

CapturedElement CapturedElement::FirstFrom(std::size_t from, std::size_t end, std::string_view name) const {
  // Stepping to end jumps over a node's descendants, so only siblings are compared. The nodes must
  // be closed by then, as end is 0 until Close.
  for (std::size_t i = from; i < end; i = tree_->nodes_[i].end) {
    const CapturedTree::Node& node = tree_->nodes_[i];
    if (!node.prefixed && node.name == name) return CapturedElement(tree_, i);
  }
  return {};
}

CapturedElement CapturedElement::FindChild(std::string_view name) const {
  if (empty()) throw std::invalid_argument("captured element handle holds no element");
  return FirstFrom(index_ + 1, tree_->nodes_[index_].end, name);
}

CapturedElement CapturedElement::FindNextSibling(std::string_view name) const {
  if (empty()) throw std::invalid_argument("captured element handle holds no element");
  const CapturedTree::Node& node = tree_->nodes_[index_];
  if (node.parent == index_) return {};  // the root has no siblings here
  return FirstFrom(node.end, tree_->nodes_[node.parent].end, name);
}

int GetChildText(const CapturedElement& parent, std::string_view name, std::string& text) {
  const CapturedElement found = parent.FindChild(name);
  // |text| is untouched when there is no such child, unlike in GetAttr, which clears it first;
  // optional fields read straight into the document rely on this to keep their value.
  if (found.empty()) return 0;
  found.GetText(text);
  return 1;
}

}  // namespace ltc
