// cairn check's and show's paths on arbitrary bytes: the record walk of the tools
// (ReadArchiveRecords), the document without unpacking (LoadArchiveDocument) and
// the check that restores every named record into nothing (CheckArchive, without
// and with the code). None of them may write a file anywhere, and whatever the
// check finds sound, a load into an empty folder must unpack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/ltclib_tools.h"

namespace {

void NameRecord(const LTCArchiveRecord* record, void*) {
  ltc::fuzz::Check(record != nullptr && record->name != nullptr, "a record without a name");
}

void CheckNothingWritten(std::string_view after) {
  ltc::fuzz::CheckNoTemporaryFiles(after);
  ltc::fuzz::CheckOnlyEntries(ltc::fuzz::Scratch(), {"input.cra", "unpacked", "tmp", "home", "config", "data"},
                              after);
  ltc::fuzz::Check(ltc::fuzz::CountEntries(ltc::fuzz::Scratch() + "/unpacked") == 0, "a check wrote a file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ltc::fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = ltc::fuzz::Scratch() + "/input.cra";
  const std::string folder = ltc::fuzz::Scratch() + "/unpacked";
  ltc::fuzz::WriteInput(input, data, size);
  ltc::fuzz::EmptyFolder(folder);
  const LTCHandle handle = ltc::fuzz::SharedLibrary();

  const int read = ReadArchiveRecords(input.c_str(), NameRecord, nullptr);
  CheckNothingWritten("ReadArchiveRecords");
  const int shown = LoadArchiveDocument(handle, input.c_str());
  CheckNothingWritten("LoadArchiveDocument");
  ltc::fuzz::Check(!shown || read == LTC_ARCHIVE_READ, "a document shows but its records do not read");

  for (const char* code : {static_cast<const char*>(nullptr), LTPK_FUZZ_CODE}) {
    const int length = code ? static_cast<int>(std::char_traits<char>::length(code)) : 0;
    const int checked = CheckArchive(handle, input.c_str(), code, length);
    CheckNothingWritten("CheckArchive");
    ltc::fuzz::Check(checked != LTC_RECORD_SOUND || shown, "an archive checks sound but its document does not show");
    if (checked != LTC_RECORD_SOUND) continue;
    // What the check finds sound unpacks.
    ClearDocument(handle);
    if (code)
      ltc::fuzz::Check(SetTextProperty(handle, CreateObject(handle, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE,
                                       code) == 1,
                       "the code was not taken");
    ltc::fuzz::Check(LoadArchive(handle, input.c_str(), folder.c_str()) == 1, "checked sound, but does not unpack");
    ltc::fuzz::EmptyFolder(folder);
  }
  return 0;
}
