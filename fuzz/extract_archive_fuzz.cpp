// The extraction's all-or-nothing commit on arbitrary bytes (operation 19 with
// the code set): the folder holds files of its own beforehand, some with the
// names the seeds' attachments have. A refused load leaves the folder exactly as
// it was; a load that succeeds changes only the files of names its records
// carry, and leaves no temporary file in the folder or anywhere else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/ltclib_tools.h"

namespace {

namespace fs = std::filesystem;

// The folder's own files: names the seeds' attachments have, and others.
const std::map<std::string, std::string>& OwnFiles() {
  static const std::map<std::string, std::string> files = {
      {"hello.txt", "the user's hello"}, {"empty.bin", "not empty"}, {"keep.me", "untouched"}};
  return files;
}

std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::ifstream in(it->path(), std::ios::binary);
    files[it->path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

void CollectName(const LTCArchiveRecord* record, void* context) {
  static_cast<std::set<std::string>*>(context)->insert(record->name);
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
  for (const auto& [name, bytes] : OwnFiles()) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << bytes;
  }
  const std::map<std::string, std::string> before = Contents(folder);

  const LTCHandle handle = ltc::fuzz::SharedLibrary();
  ClearDocument(handle);
  ltc::fuzz::Check(SetTextProperty(handle, CreateObject(handle, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE,
                                   LTPK_FUZZ_CODE) == 1,
                   "the code was not taken");
  const int loaded = LoadArchive(handle, input.c_str(), folder.c_str());
  ltc::fuzz::CheckNoTemporaryFiles("LoadArchive");
  ltc::fuzz::CheckOnlyEntries(ltc::fuzz::Scratch(), {"input.cra", "unpacked", "tmp", "home", "config", "data"},
                              "LoadArchive");
  const std::map<std::string, std::string> after = Contents(folder);
  if (!loaded) {
    ltc::fuzz::Check(after == before, "a refused load changed the folder");
    return 0;
  }
  // Only names of records may be new or changed (the records' names are plain file names).
  std::set<std::string> recordNames;
  ltc::fuzz::Check(ReadArchiveRecords(input.c_str(), CollectName, &recordNames) == LTC_ARCHIVE_READ,
                   "an archive loads but its records do not read");
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    std::string cp932;
    for (const std::string& record : recordNames) {
      const auto utf8 = ltclib::Cp932ToUtf8(record);
      if (utf8 && *utf8 == name) cp932 = record;
    }
    ltc::fuzz::Check(!cp932.empty(), "a load wrote a file no record names");
  }
  for (const auto& [name, bytes] : before)
    ltc::fuzz::Check(after.contains(name), "a load removed a file of the folder");
  return 0;
}
