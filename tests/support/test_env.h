#pragma once
// Temporary folders and environments for tests.
#include <optional>
#include <string>
#include <vector>

namespace ltc::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets an environment variable for the object's lifetime (nothing unsets it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and TMPDIR in folders of a test's own.
class IsolatedUser {
 public:
  IsolatedUser();
  const std::string& root() const { return dir_.path(); }
  std::string home() const { return dir_ / "home"; }
  std::string config() const { return dir_ / "config"; }
  std::string data() const { return dir_ / "data"; }
  std::string temp() const { return dir_ / "tmp"; }
  // Names in the temporary folder (the library's LT files show up here).
  std::vector<std::string> TempEntries() const;

 private:
  ScopedTempDir dir_;
  ScopedEnv home_, config_, data_, temp_;
};

std::vector<std::string> ListFolder(const std::string& path);
std::optional<std::string> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// UTF-8 source text to code page 932 (fails the test run on an unconvertible text).
std::string Sjis(const std::string& utf8);

}  // namespace ltc::test
