#pragma once
// An element caught whole from a stream of parse events, with its attributes,
// its descendants and their texts, read as the DOM wrapper reads a node: child
// elements by name, the text of all descendants, attributes by name. The
// streaming reader catches the small parts of a document (a file, a
// destination, the information) one at a time and lets the large lists pass.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

class CapturedElement;

// The elements caught from one start tag to its end tag, in document order.
// Emptied and filled again for each part, it keeps its buffers between them.
class CapturedTree {
 public:
  // Forgets every element; the buffers stay.
  void Clear();
  // Opens an element inside the one open now (the root when none is).
  // |prefixed| elements and attributes never match a wanted name: the reader
  // asks for names without a prefix, as the DOM wrapper compares qualified names.
  void Open(std::string_view localName, bool prefixed);
  // An attribute of the element opened last, its value as the parser gave it.
  void AddAttribute(std::string_view localName, bool prefixed, std::string_view value);
  // Text inside the open element (UTF-8), in document order.
  void AddText(std::string_view utf8) { text_.append(utf8); }
  void Close();

  // The root, once opened.
  CapturedElement Root() const;

 private:
  friend class CapturedElement;
  struct Node {
    std::string name;
    bool prefixed = false;
    std::size_t parent = 0;  // the index of the parent; the root names itself
    std::size_t end = 0;     // one past the last descendant
    std::size_t textBegin = 0, textEnd = 0;  // the descendants' text in text_
    std::size_t attributesBegin = 0, attributesEnd = 0;
  };
  struct Attribute {
    std::string name;
    bool prefixed = false;
    std::string value;
  };

  std::vector<Node> nodes_;  // the first used_ are in use
  std::size_t used_ = 0;
  std::vector<Attribute> attributes_;
  std::size_t attributesUsed_ = 0;
  std::vector<std::size_t> open_;
  std::string text_;
};

// A handle on one element of a CapturedTree; an empty handle holds none. Texts
// come out in code page 932: CUAException 0 when one has no CP932 form.
class CapturedElement {
 public:
  CapturedElement() = default;
  CapturedElement(const CapturedTree* tree, std::size_t index) : tree_(tree), index_(index) {}

  bool empty() const { return tree_ == nullptr; }
  // The value of attribute |name|: 1 when found, else 0 with |text| empty.
  int GetAttr(std::string_view name, std::string& text) const;
  // The text of all descendants in document order.
  void GetText(std::string& text) const;

  // The first child element named |name|, or an empty handle.
  CapturedElement FindChild(std::string_view name) const;
  // The next following sibling element named |name|, or an empty handle.
  CapturedElement FindNextSibling(std::string_view name) const;

 private:
  // The first element named |name| among |from| and its following siblings
  // inside the parent that ends at |end|.
  CapturedElement FirstFrom(std::size_t from, std::size_t end, std::string_view name) const;

  const CapturedTree* tree_ = nullptr;
  std::size_t index_ = 0;
};

// The reader's steps over a captured element, as over a DOM node.
inline CapturedElement FindChild(const CapturedElement& parent, std::string_view name) {
  return parent.FindChild(name);
}
inline CapturedElement FindNextSibling(const CapturedElement& node, std::string_view name) {
  return node.FindNextSibling(name);
}
// The text of the first child element named |name|: 1 when found, else 0.
int GetChildText(const CapturedElement& parent, std::string_view name, std::string& text);

}  // namespace ltc
