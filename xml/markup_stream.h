#pragma once
// A text of elements written as it is made: each start tag, attribute, text and
// end tag goes out through libxml2's output buffer, converted to the Cairn
// encoding, into a stream, so that no tree and no whole text is ever held. The
// texts given are UTF-8, already checked as the DOM checks them (ToDomText);
// names are ASCII and must outlive the element. Every failure raises
// CUAException row 1. Only xml/*.cpp include this header.
#include <libxml/xmlIO.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

class MarkupStream {
 public:
  // Writes the Cairn declaration to |out|.
  explicit MarkupStream(std::FILE* out);
  // Without Finish, the stream gets nothing more.
  ~MarkupStream();
  MarkupStream(const MarkupStream&) = delete;
  MarkupStream& operator=(const MarkupStream&) = delete;

  void Start(std::string_view name);
  // An attribute of the element just started, before any content.
  void Attribute(std::string_view name, const std::string& value);
  void Text(const std::string& text);
  // Ends the innermost element: "<name/>" when it holds nothing, else "</name>".
  void End();
  // The line end after the top element, then every byte handed to the stream and
  // flushed.
  void Finish();

 private:
  struct Closer {
    void operator()(xmlOutputBufferPtr buffer) const noexcept { xmlOutputBufferClose(buffer); }
  };
  static int WriteOut(void* context, const char* buffer, int length);

  void Write(std::string_view markup);
  void Escaped(const std::string& text, xmlCharEncodingOutputFunc escape);
  void CloseStartTag();

  std::FILE* file_;
  bool abandoned_ = true;  // until Finish: a buffer closed on the way out writes nothing
  std::unique_ptr<xmlOutputBuffer, Closer> buffer_;
  std::vector<std::string_view> open_;  // the names of the open elements
  bool startTagOpen_ = false;
};

}  // namespace ltc
