// Saving a DOM document as Shift-JIS (code page 932) text.
#include <libxml/xmlsave.h>

#include <cerrno>

#include "platform/failure_detail.h"

#include "platform/temp_file.h"
#include "xml/dom_document.h"
#include "xml/markup_escape.h"

namespace ltc {
namespace {

int WriteToFile(void* context, const char* buffer, int length) {
  auto* out = static_cast<std::FILE*>(context);
  const auto size = static_cast<std::size_t>(length);
  if (std::fwrite(buffer, 1, size, out) == size) return length;
  NoteFileFailure({}, errno);
  return -1;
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
