/*
 * Gives a fuzz target one private folder and ends the process when a check fails. The first call
 * of Scratch or LibraryTemp makes the folder and points the user and temporary folders into it, so
 * it has to come before the library reads those variables; SharedLibrary does not trigger it. A
 * failed check prints a FINDING line to standard error and aborts, and since abort runs no
 * destructors, the folder then stays on disk.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "library/ltclib.h"

namespace ltc::fuzz {
namespace fs = std::filesystem;

namespace {

void Silent(const char*, void*) {}

class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. It must be read here, before the setenv below replaces it.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ltpk-fuzz-XXXXXX";
    // mkdtemp writes the real name over the X's, so it needs a writable copy that ends in a zero
    // byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    Check(mkdtemp(buffer.data()) != nullptr, "no scratch folder");
    path_ = buffer.data();
    temp_ = path_ + "/tmp";
    for (const char* sub : {"/tmp", "/home", "/config", "/data"}) fs::create_directory(path_ + sub);
    // The last argument 0 keeps a value set from outside; the 1 in the calls below replaces it.
    setenv("LTPK_DATA_DIR", LTPK_FUZZ_DATA_DIR, 0);
    setenv("HOME", (path_ + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
    setenv("TMPDIR", temp_.c_str(), 1);
    SetMessageHook(Silent, nullptr);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  const std::string& temp() const { return temp_; }

 private:
  std::string path_;
  std::string temp_;
};

const ScratchFolder& Folder() {
  static const ScratchFolder folder;
  return folder;
}

}  // namespace

const std::string& Scratch() { return Folder().path(); }
const std::string& LibraryTemp() { return Folder().temp(); }

LTCHandle SharedLibrary() {
  static const LTCHandle handle = CreateLibrary();
  return handle;
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Check(static_cast<bool>(out), "input not written");
}

void EmptyFolder(const std::string& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
  fs::create_directory(path, ignored);
}

std::size_t CountEntries(const std::string& path) {
  std::error_code error;
  std::size_t count = 0;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) ++count;
  return count;
}

void CheckOnlyEntries(const std::string& folder, std::initializer_list<std::string_view> names,
                      std::string_view after) {
  std::error_code error;
  // Looks at the top level alone: what lies inside an allowed subfolder is not seen here.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    bool known = false;
    for (const std::string_view allowed : names) known = known || name == allowed;
    if (known) continue;
    // A string_view need not end in a zero byte, so its length is passed along for %.*s.
    std::fprintf(stderr, "FINDING: %s appeared after %.*s\n", name.c_str(), static_cast<int>(after.size()),
                 after.data());
    std::abort();
  }
}

void Check(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void CheckNoTemporaryFiles(std::string_view after) {
  if (CountEntries(LibraryTemp()) == 0) return;
  std::fprintf(stderr, "FINDING: temporary file left after %.*s\n", static_cast<int>(after.size()), after.data());
  std::abort();
}

}  // namespace ltc::fuzz
