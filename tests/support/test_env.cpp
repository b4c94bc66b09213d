/*
 * Gives tests a temporary folder, environment variables that are put back afterwards, and helpers
 * that move whole files as bytes. The constructors change the folder tree and the process
 * environment, and the destructors undo this, so objects naming the same variable must end in
 * reverse order of their making. IsolatedUser joins both parts: it makes its folder first, then
 * points four variables into it.
 */
#include "test_env.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/cp932.h"

namespace ltc::test {

ScopedTempDir::ScopedTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/ltpk-test-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so pattern holds the real path only
  // after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
  // Errors go into ec because a destructor must not throw. A folder gets its permissions back
  // before increment descends into it, and remove_all runs even if the walk stopped early.
  std::error_code ec;
  // Tests may leave folders without permissions: give them back before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                           std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  // Copied before setenv, which may invalidate the pointer from getenv. An unset variable leaves
  // old_ without a value, which differs from one set to an empty text.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_) setenv(name_.c_str(), old_->c_str(), 1);
  else unsetenv(name_.c_str());
}

namespace {
std::string MadeFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
  return path;
}
}  // namespace

// Members are built in the order the class declares them, so dir_ exists before the folders inside
// it and goes away after the variables are restored.
IsolatedUser::IsolatedUser()
    : home_("HOME", MadeFolder(dir_ / "home")),
      config_("XDG_CONFIG_HOME", MadeFolder(dir_ / "config")),
      data_("XDG_DATA_HOME", MadeFolder(dir_ / "data")),
      temp_("TMPDIR", MadeFolder(dir_ / "tmp")) {}

std::vector<std::string> IsolatedUser::TempEntries() const { return ListFolder(temp()); }

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(path, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  // For an empty file this inserts nothing and sets the fail bit of s, yet str() still gives an
  // empty string, so an empty file differs from one that cannot be opened.
  s << in.rdbuf();
  return s.str();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string Sjis(const std::string& utf8) {
  auto s = Utf8ToCp932(utf8);
  if (!s) throw std::runtime_error("text has no CP932 form: " + utf8);
  return *s;
}

}  // namespace ltc::test
