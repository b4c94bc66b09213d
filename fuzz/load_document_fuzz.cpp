// LoadDocument (operation 18) on arbitrary bytes. A document that loads is
// walked through the operation table, saved again as a plain Cairn file and
// that file loaded once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/library_walk.h"
#include "library/ltclib.h"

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
  ltc::fuzz::CheckNoTemporaryFiles("LoadDocument");
  return 0;
}
