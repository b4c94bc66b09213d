#pragma once
// The DOM wrapper: the one way in and out of the XML DOM. Texts given to and
// taken from it are code page 932 byte strings; paths are file-system (UTF-8) paths.
//
// A document made by HLXML::Create or HLXML::Open lives as long as any handle
// (HLXMLDoc or HLXMLNode) made from it: the handles share its ownership.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ltc {

// Document kinds: an index into the wrapper's table of versions and schemas.
inline constexpr int kCairnDocumentKind = 0;

struct DomDocument;  // the DOM document behind the handles (xml/ only)
struct DomNode;      // a node of that document (xml/ only)

// The attribute-map parameter of GetAttr; callers always pass a null pointer.
struct HLXMLAttr;

// A handle on one node of a DOM document; an empty handle holds none.
class HLXMLNode {
 public:
  HLXMLNode() = default;
  HLXMLNode(std::shared_ptr<DomDocument> document, DomNode* node);

  bool empty() const { return node_ == nullptr; }
  DomNode* node() const { return node_; }
  const std::shared_ptr<DomDocument>& document() const { return document_; }

  // The value of the attribute named exactly |name|: 1 when found, else 0 with
  // |text| empty. Raises CUAException 0 when the value has no CP932 form and
  // std::invalid_argument on an empty handle.
  int GetAttr(const HLXMLAttr* attributes, std::string_view name, std::string& text) const;
  // The text of the node: for an element, the text of all its descendants in
  // document order. Raises as GetAttr does.
  void GetText(std::string& text) const;

 private:
  std::shared_ptr<DomDocument> document_;
  DomNode* node_ = nullptr;
};

// A handle that owns one reference to a DOM document: node creation and saving.
class HLXMLDoc {
 public:
  HLXMLDoc() = default;
  explicit HLXMLDoc(std::shared_ptr<DomDocument> document) : document_(std::move(document)) {}

  bool empty() const { return document_ == nullptr; }
  const std::shared_ptr<DomDocument>& document() const { return document_; }

  // Writes the document as Shift-JIS (code page 932) text to |out|; 1 when every
  // byte was written, else 0.
  int Save(std::FILE* out) const;
  // Writes the document to |fileSystemPath| whole or not at all (a temporary file
  // beside it, renamed over it); 1 on success, else 0 and the old file untouched.
  int Save(const std::string& fileSystemPath) const;

 private:
  std::shared_ptr<DomDocument> document_;
};

// A document's bytes read from a part of a larger file (an archive's document
// section) rather than from a file of its own.
struct XmlStream {
  // Up to |size| bytes into |data|: how many, 0 at the end, -1 when the read fails.
  std::function<long(char* data, std::size_t size)> read;
  std::string fileSystemPath;  // the file the bytes are part of, named in failures
  std::int64_t offset = 0;     // where in that file they begin
};

// One DOM document being created or opened. Used in place, never copied.
class HLXML {
 public:
  HLXML() = default;
  HLXML(const HLXML&) = delete;
  HLXML& operator=(const HLXML&) = delete;

  // Keeps the path of the file that Open reads. Raises CUAException 0 when it
  // is not UTF-8 or needs more than 259 UTF-16 units.
  void SetPath(std::string_view fileSystemPath);
  // Open reads |stream| instead of a file; it must outlive the call.
  void SetStream(const XmlStream& stream) { stream_ = &stream; }
  // A new document holding only the Cairn XML declaration: 1 and both handles
  // set, or 0 and neither when no document could be made.
  int Create(HLXMLDoc& document, HLXMLNode& documentNode);
  // Reads the file at the stored path (or the stream) and validates it against the schemas of
  // |kind|: 1 and both handles set, or 0 and neither. Raises CUAException 5
  // when a schema is missing or broken, 0 when the file does not load, is not
  // well-formed, holds a document type declaration or breaks the schema.
  int Open(HLXMLDoc& document, HLXMLNode& documentNode, int kind);

 private:
  std::string path_;
  const XmlStream* stream_ = nullptr;
};

// The first child element of |parent| named exactly |name|, or an empty handle.
HLXMLNode FindChild(const HLXMLNode& parent, std::string_view name);
// The next following sibling element of |node| named exactly |name|, or an empty handle.
HLXMLNode FindNextSibling(const HLXMLNode& node, std::string_view name);
// The text of the first child element named |name|: 1 when found, else 0.
int GetChildText(const HLXMLNode& parent, std::string_view name, std::string& text);

// Creates an element named |name| in the namespace of |kind| and appends it
// to |parent|: 1 and |node| set, or 0. Raises CUAException 0 when the name does
// not convert (ToWide).
int AppendElement(const HLXMLNode& parent, std::string_view name, const HLXMLDoc& document, HLXMLNode& node,
                  int kind);
// The same element holding one text node with |text|; raises CUAException 0
// when the name or the text does not convert (ToWide).
int AppendTextElement(const HLXMLNode& parent, std::string_view name, std::string_view text,
                      const HLXMLDoc& document, HLXMLNode& node, int kind);
// Sets the attribute |name| = |value| of an element (attributes carry no
// prefix); 1 or 0. Raises CUAException 0 when either does not convert.
int SetAttribute(const HLXMLNode& element, std::string_view name, std::string_view value,
                 const HLXMLDoc& document);

// The UTF-16 form of a CP932 text for the DOM. Raises CUAException 0 when the
// text does not convert or needs more than 259 UTF-16 units.
std::u16string ToWide(std::string_view cp932);

// 1 and |version| set when |text| is an accepted version text of |kind|,
// else 0 and |version| 0.
int LookupVersion(std::string_view text, int& version, int kind);

}  // namespace ltc
