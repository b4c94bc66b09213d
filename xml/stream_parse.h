#pragma once
// A document parsed as a stream of events and validated on the way against the
// schema of its kind, without a DOM: what the reader of a large Cairn needs.
#include <cstddef>
#include <string_view>

#include "xml/hlxml.h"

namespace ltc {

// The attributes of one start tag, as the parser gives them.
class StreamAttributes {
 public:
  StreamAttributes(const unsigned char** attributes, int count) : attributes_(attributes), count_(count) {}

  int size() const { return count_; }
  std::string_view LocalName(int i) const { return Text(attributes_[5 * i]); }
  bool Prefixed(int i) const { return attributes_[5 * i + 1] != nullptr; }
  // The value, with each "&" written as "&#38;" (see CapturedTree::AddAttribute).
  std::string_view RawValue(int i) const {
    const unsigned char* begin = attributes_[5 * i + 3];
    const unsigned char* end = attributes_[5 * i + 4];
    return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)};
  }

 private:
  static std::string_view Text(const unsigned char* s) { return reinterpret_cast<const char*>(s); }
  const unsigned char** attributes_;
  int count_;
};

// What a streamed parse hands on, in document order. Texts are UTF-8; a text
// may come in several pieces. The handlers raise nothing.
class XmlEvents {
 public:
  virtual ~XmlEvents() = default;
  virtual void StartElement(std::string_view localName, bool prefixed, const StreamAttributes& attributes) = 0;
  virtual void Text(std::string_view utf8) = 0;
  virtual void EndElement() = 0;
};

// Parses |stream| under the rules of HLXML::Open (no DTD, no network, the
// attribute guard) and validates it against the schema of |kind| as it goes,
// handing every event to |events|: true when the whole stream was read, is
// well-formed and is valid. Events of a document that turns out to be refused
// have been handed on all the same. Raises CUAException 5 when the schema is
// missing or broken, 0 for a kind without exactly one schema.
// The schema is checked by a parse of its own on a second thread when the
// process may run on two cores (kBeside), else within the one parse (kWithin).
enum class SchemaCheck { kBeside, kWithin };
bool ParseValidated(const XmlStream& stream, int kind, XmlEvents& events, SchemaCheck check = SchemaCheck::kBeside);

}  // namespace ltc
