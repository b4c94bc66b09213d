#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/failure_detail.h"
#include "platform/file_paths.h"

namespace ltc {
namespace {

// A base folder from the environment: a relative value is ignored, as the XDG base
// directory rules say, and so is an empty one.
std::string AbsoluteEnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v == '/' ? std::string(v) : fallback;
}

std::string ExecutableFolder() {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  // readlink writes no terminator, so the returned length bounds the text.
  return ParentFolder(std::string(buf.data(), static_cast<std::size_t>(n)));
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string ConfigFolder() { return AbsoluteEnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config"); }

std::string AppDataFolder() { return AbsoluteEnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share"); }

std::string ProgramDataFolder() {
  if (const char* dir = std::getenv("LTPK_DATA_DIR"); dir && *dir) return dir;
  const std::string exe = ExecutableFolder();
  if (IsFolder(exe + "/data")) return exe + "/data";
  // For /usr/bin/x, exe is /usr/bin and the result is /usr/share/ltpk.
  return ParentFolder(exe) + "/share/ltpk";
}

bool MakeFolder(const std::string& path, unsigned mode) {
  // EEXIST also comes for a plain file, hence the second look; a folder that another process made
  // meanwhile passes.
  return mkdir(path.c_str(), mode) == 0 || (errno == EEXIST && IsFolder(path));
}

bool MakeFolders(const std::string& path, unsigned mode) {
  if (path.empty() || IsFolder(path)) return true;
  const std::string parent = ParentFolder(path);
  // The root is its own parent and a bare name has ".", so the recursion ends at both.
  if (parent != path && parent != "." && !MakeFolders(parent, mode)) return false;
  if (MakeFolder(path, mode)) return true;
  // EEXIST left here means that something other than a folder holds the name.
  NoteFileFailure(path, errno == EEXIST ? ENOTDIR : errno);
  return false;
}

}  // namespace ltc
