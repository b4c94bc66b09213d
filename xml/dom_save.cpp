// Saving a DOM document as Shift-JIS (code page 932) text.
#include <libxml/xmlsave.h>

#include <cerrno>
#include <cstring>

#include "platform/failure_detail.h"

#include "platform/temp_file.h"
#include "xml/dom_document.h"

namespace ltc {
namespace {

int WriteToFile(void* context, const char* buffer, int length) {
  auto* out = static_cast<std::FILE*>(context);
  const auto size = static_cast<std::size_t>(length);
  if (std::fwrite(buffer, 1, size, out) == size) return length;
  NoteFileFailure({}, errno);
  return -1;
}

// Escapes element text: &, < and > become entity references and a carriage
// return the character reference &#13;, so that every CR is read back as one;
// a line feed is written as CR LF, which a parser reads back as the line feed.
// A comment's CR LF line ends reach the file as CR LF (the writer hands them
// in as line feeds) and the reader of comments turns them into CR LF again.
int EscapeText(unsigned char* out, int* outLength, const xmlChar* in, int* inLength) {
  unsigned char* o = out;
  unsigned char* const outEnd = out + *outLength;
  const xmlChar* i = in;
  const xmlChar* const inEnd = in + *inLength;
  while (i < inEnd && o < outEnd) {
    const char* entity = *i == '&'    ? "&amp;"
                         : *i == '<'  ? "&lt;"
                         : *i == '>'  ? "&gt;"
                         : *i == '\r' ? "&#13;"
                         : *i == '\n' ? "\r\n"
                                      : nullptr;
    if (entity) {
      const std::size_t n = std::strlen(entity);
      if (static_cast<std::size_t>(outEnd - o) < n) break;
      std::memcpy(o, entity, n);
      o += n;
    } else {
      *o++ = *i;
    }
    ++i;
  }
  *outLength = static_cast<int>(o - out);
  *inLength = static_cast<int>(i - in);
  return 0;
}

struct SaveCloser {
  void operator()(xmlSaveCtxtPtr ctxt) const noexcept { xmlSaveClose(ctxt); }
};

}  // namespace

int HLXMLDoc::Save(std::FILE* out) const {
  if (empty() || !out) return 0;
  InitDom();
  // The document holds its declaration as a processing instruction (Create),
  // so the serialiser writes none of its own.
  std::unique_ptr<xmlSaveCtxt, SaveCloser> ctxt(
      xmlSaveToIO(WriteToFile, nullptr, out, kCairnEncoding, XML_SAVE_NO_DECL));
  if (!ctxt) return 0;
  if (xmlSaveSetEscape(ctxt.get(), EscapeText) != 0) return 0;
  const bool written = xmlSaveDoc(ctxt.get(), document()->doc) >= 0;
  const bool closed = xmlSaveClose(ctxt.release()) >= 0;
  const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
  if (!flushed) NoteFileFailure({}, errno);
  return written && closed && flushed ? 1 : 0;
}

int HLXMLDoc::Save(const std::string& fileSystemPath) const {
  if (empty()) return 0;
  auto file = ReplacingFile::Open(fileSystemPath);
  if (!file) return 0;
  if (!Save(file->file())) {
    NoteFailedFile(fileSystemPath);
    return 0;
  }
  return file->Commit() ? 1 : 0;
}

}  // namespace ltc
