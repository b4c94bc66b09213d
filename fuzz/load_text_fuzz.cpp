// LoadDocumentText on arbitrary bytes. A text that loads is written again as
// JSON, and that text must load to a document that writes the same JSON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/library_walk.h"
#include "library/ltclib_tools.h"

namespace {

// The text of the document a refusal leaves: an empty one.
std::string& EmptyText() {
  static std::string text;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ltc::fuzz::Scratch();
  ltclib::LoadDocumentText(ltc::fuzz::SharedLibrary(), "{}", ltc::fuzz::Scratch());
  EmptyText() = ltclib::DocumentText(ltc::fuzz::SharedLibrary(), false, {}, {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const LTCHandle handle = ltc::fuzz::SharedLibrary();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ltclib::DocumentTextLoad load = ltclib::LoadDocumentText(handle, text, ltc::fuzz::Scratch());
  if (load.refusal) {
    ltc::fuzz::Check(ltclib::DocumentText(handle, false, {}, {}) == EmptyText(), "a refused text leaves a document behind");
  } else {
    ltc::fuzz::WalkDocument(handle);
    const std::string written = ltclib::DocumentText(handle, load.archive, {}, {});
    // Attachments are written without the local file they were read from, so only
    // a text without them must read back alike.
    if (written.find("\"attachments\": [\n") == std::string::npos) {
      const ltclib::DocumentTextLoad again = ltclib::LoadDocumentText(handle, written, ltc::fuzz::Scratch());
      ltc::fuzz::Check(!again.refusal, "a written text is refused");
      ltc::fuzz::Check(ltclib::DocumentText(handle, again.archive, {}, {}) == written, "a written text reads differently");
    }
  }
  ltc::fuzz::CheckNoTemporaryFiles("LoadDocumentText");
  return 0;
}
