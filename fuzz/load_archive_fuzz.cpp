// LoadArchive (operation 19) on arbitrary bytes, built twice: without a code,
// and (LTPK_FUZZ_WITH_CODE) with the code LTPK_FUZZ_CODE set before the load.
// Nothing may be unpacked outside its folder. The same bytes also go through
// the record reader of the tools. An archive that loads is walked and saved
// again as an archive (its attachments copied from the loaded one), and that
// archive read once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/library_walk.h"
#include "library/ltclib_tools.h"

namespace {

void IgnoreRecord(const LTCArchiveRecord* record, void*) {
  ltc::fuzz::Check(record != nullptr && record->name != nullptr, "a record without a name");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ltc::fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = ltc::fuzz::Scratch() + "/input.cra";
  const std::string output = ltc::fuzz::Scratch() + "/output.cra";
  const std::string folder = ltc::fuzz::Scratch() + "/unpacked";
  ltc::fuzz::WriteInput(input, data, size);
  ltc::fuzz::EmptyFolder(folder);
  const LTCHandle handle = ltc::fuzz::SharedLibrary();
#ifdef LTPK_FUZZ_WITH_CODE
  ClearDocument(handle);
  ltc::fuzz::Check(SetTextProperty(handle, CreateObject(handle, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE,
                                   LTPK_FUZZ_CODE) == 1,
                   "the code was not taken");
#endif
  const int loaded = LoadArchive(handle, input.c_str(), folder.c_str());
  ltc::fuzz::CheckNoTemporaryFiles("LoadArchive");
  ltc::fuzz::CheckOnlyEntries(ltc::fuzz::Scratch(),
                              {"input.cra", "output.cra", "unpacked", "tmp", "home", "config", "data"}, "LoadArchive");
  const int read = ReadArchiveRecords(input.c_str(), IgnoreRecord, nullptr);
  ltc::fuzz::Check(!loaded || read == LTC_ARCHIVE_READ, "an archive loads but its records do not read");
  ltc::fuzz::CheckNoTemporaryFiles("ReadArchiveRecords");
  if (loaded) {
    ltc::fuzz::WalkDocument(handle);
    if (SaveDocument(handle, ltc::fuzz::DocumentId(handle), output.c_str(), 2) == 1)
      ltc::fuzz::Check(LoadArchiveDocument(handle, output.c_str()) == 1, "a saved archive does not load again");
    ltc::fuzz::CheckNoTemporaryFiles("SaveDocument");
  }
  return 0;
}
