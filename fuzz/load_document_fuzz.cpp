// LoadDocument (operation 18) on arbitrary bytes. A document that loads is
// walked through the operation table, saved again as a plain Cairn file and
// that file loaded once more. The streamed parse the reader uses takes exactly
// the documents the DOM open takes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/library_walk.h"
#include "library/ltclib.h"
#include "model/exceptions.h"
#include "xml/hlxml.h"
#include "xml/stream_parse.h"

namespace {

class NoEvents : public ltc::XmlEvents {
 public:
  void StartElement(std::string_view, bool, const ltc::StreamAttributes&) override {}
  void Text(std::string_view) override {}
  void EndElement() override {}
};

bool DomOpens(const std::string& path) {
  try {
    ltc::HLXML xml;
    xml.SetPath(path);
    ltc::HLXMLDoc document;
    ltc::HLXMLNode node;
    return xml.Open(document, node, ltc::kCairnDocumentKind) == 1;
  } catch (const ltc::CException&) {
    return false;
  }
}

bool StreamTakes(const std::uint8_t* data, std::size_t size, const std::string& path) {
  std::size_t at = 0;
  const ltc::XmlStream stream{[&](char* out, std::size_t room) -> long {
                                const std::size_t n = std::min(room, size - at);
                                if (n > 0) std::memcpy(out, data + at, n);
                                at += n;
                                return static_cast<long>(n);
                              },
                              path};
  NoEvents events;
  try {
    return ltc::ParseValidated(stream, ltc::kCairnDocumentKind, events);
  } catch (const ltc::CException&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ltc::fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = ltc::fuzz::Scratch() + "/input.cr";
  const std::string output = ltc::fuzz::Scratch() + "/output.cr";
  ltc::fuzz::WriteInput(input, data, size);
  const LTCHandle handle = ltc::fuzz::SharedLibrary();
  if (LoadDocument(handle, input.c_str()) == 1) {
    ltc::fuzz::WalkDocument(handle);
    // What the writer makes of a loaded document, the reader must take again.
    if (SaveDocument(handle, ltc::fuzz::DocumentId(handle), output.c_str(), 1) == 1)
      ltc::fuzz::Check(LoadDocument(handle, output.c_str()) == 1, "a saved document does not load again");
  }
  ltc::fuzz::Check(DomOpens(input) == StreamTakes(data, size, input),
                   "the streamed parse and the DOM open judge a document differently");
  ltc::fuzz::CheckNoTemporaryFiles("LoadDocument");
  return 0;
}
