/*
 * Writes XML piece by piece into a libxml2 output buffer, which encodes it and hands the bytes to
 * the file through WriteOut. A start tag stays unclosed until content or its end arrives, so
 * attributes can still be added and an empty element can take the short form. The stack of open
 * names supplies the end tags and exposes calls made out of place. Finish comes last, after each
 * element has ended.
 */
#include "xml/markup_stream.h"

#include <cerrno>

#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "xml/dom_document.h"
#include "xml/markup_escape.h"

namespace ltc {
namespace {

[[noreturn]] void RaiseSaveFailed() { throw CUAException(ua_error::kSaveFailed); }

}  // namespace

int MarkupStream::WriteOut(void* context, const char* buffer, int length) {
  auto* self = static_cast<MarkupStream*>(context);
  // Claiming the full length lets libxml2 drop its pending bytes as if written, so closing an
  // abandoned buffer leaves the file alone.
  if (self->abandoned_) return length;
  const auto size = static_cast<std::size_t>(length);
  if (std::fwrite(buffer, 1, size, self->file_) == size) return length;
  NoteFileFailure({}, errno);
  return -1;
}

MarkupStream::MarkupStream(std::FILE* out) : file_(out) {
  if (!out) RaiseSaveFailed();
  InitDom();
  const xmlCharEncodingHandlerPtr encoder = xmlFindCharEncodingHandler(kCairnEncoding);
  if (!encoder) RaiseSaveFailed();
  buffer_.reset(xmlOutputBufferCreateIO(WriteOut, nullptr, this, encoder));
  if (!buffer_) RaiseSaveFailed();
  abandoned_ = false;
  Write("<?xml ");
  Write(kCairnDeclaration);
  Write("?>\n");
}

MarkupStream::~MarkupStream() {
  abandoned_ = true;
  buffer_.reset();
}

void MarkupStream::Write(std::string_view markup) {
  if (xmlOutputBufferWrite(buffer_.get(), static_cast<int>(markup.size()), markup.data()) < 0) RaiseSaveFailed();
}

void MarkupStream::Escaped(const std::string& text, xmlCharEncodingOutputFunc escape) {
  // The buffer takes an escape that writes nothing for a failure.
  if (text.empty()) return;
  if (xmlOutputBufferWriteEscape(buffer_.get(), reinterpret_cast<const xmlChar*>(text.c_str()), escape) < 0)
    RaiseSaveFailed();
}

void MarkupStream::CloseStartTag() {
  if (!startTagOpen_) return;
  startTagOpen_ = false;
  Write(">");
}

void MarkupStream::Start(std::string_view name) {
  CloseStartTag();
  Write("<");
  Write(name);
  open_.push_back(name);
  startTagOpen_ = true;
}

void MarkupStream::Attribute(std::string_view name, const std::string& value) {
  if (!startTagOpen_) RaiseSaveFailed();
  Write(" ");
  Write(name);
  Write("=\"");
  Escaped(value, EscapeAttribute);
  Write("\"");
}

void MarkupStream::Text(const std::string& text) {
  if (open_.empty()) RaiseSaveFailed();
  // This happens even for an empty text, so such an element gets a separate end tag.
  CloseStartTag();
  Escaped(text, EscapeText);
}

void MarkupStream::End() {
  if (open_.empty()) RaiseSaveFailed();
  if (startTagOpen_) {
    startTagOpen_ = false;
    Write("/>");
  } else {
    Write("</");
    Write(open_.back());
    Write(">");
  }
  open_.pop_back();
}

void MarkupStream::Finish() {
  if (!open_.empty()) RaiseSaveFailed();
  Write("\n");
  // Closing pushes the remaining bytes through WriteOut, so abandoned_ must still be false here,
  // and fflush must follow. Releasing the pointer first prevents a second close by the destructor.
  const bool closed = xmlOutputBufferClose(buffer_.release()) >= 0;
  abandoned_ = true;
  const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
  if (!flushed) NoteFileFailure({}, errno);
  if (!closed || !flushed) RaiseSaveFailed();
}

}  // namespace ltc
