#include "cli/output_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "cli/cli_text.h"
#include "cli/library_reader.h"
#include "cli/terminal.h"
#include "library/ltclib.h"

namespace ltpk::cli {
namespace {

// Enough of a file's beginning to see its first element.
constexpr std::size_t kSniffBytes = 4096;

std::filesystem::path Canonical(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::path(path).lexically_normal() : canonical;
}

// True when |inner| is |outer| or lies below it.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty() && std::next(o) == outer.end()) return true;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// True when the text begins, after the XML declaration, comments and white
// space, with the element Lattice: a Cairn, whether or not it is sound.
bool BeginsAsCairnXml(std::string_view text) {
  std::size_t at = 0;
  for (;;) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos || text[at] != '<') return false;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<?") || rest.starts_with("<!--")) {
      const std::string_view close = rest.starts_with("<?") ? "?>" : "-->";
      const std::size_t end = text.find(close, at);
      if (end == std::string_view::npos) return false;
      at = end + close.size();
      continue;
    }
    constexpr std::string_view kRoot = "<Lattice";
    return rest.starts_with(kRoot) && rest.size() > kRoot.size() &&
           std::string_view(" \t\r\n/>").find(rest[kRoot.size()]) != std::string_view::npos;
  }
}

bool IsCairnFile(const std::string& path) {
  const std::optional<std::string> cp932 = Cp932(path);
  if (cp932 && ReadArchiveRecords(cp932->c_str(), nullptr, nullptr) != LTC_ARCHIVE_NOT_ARCHIVE) return true;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::string head(kSniffBytes, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file));
  std::fclose(file);
  return BeginsAsCairnXml(head);
}

}  // namespace

bool OutputMayBeWritten(const std::string& given, const std::string& target,
                        const std::vector<std::string>& localItems, bool force) {
  struct stat status {};
  // A device or pipe is not a file to save into (nor is "/dev/null" + ".cr").
  // The probe below would wait on a FIFO at the target (the name with the extension added) too.
  for (const std::string& path : {given, target}) {
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
      PrintError(msg::Format(msg::kOutNotRegular, path));
      return false;
    }
  }
  for (const std::string& path : {given, target}) {
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      PrintError(msg::Format(msg::kFailedFile, path, std::strerror(EISDIR)));
      return false;
    }
  }
  const std::filesystem::path out = Canonical(target);
  for (const std::string& item : localItems) {
    const std::filesystem::path itemPath = Canonical(item);
    if (out == itemPath) {
      PrintError(msg::Format(msg::kOutIsItem, target));
      return false;
    }
    if (IsWithin(out, itemPath)) {
      PrintError(msg::Format(msg::kOutInsideItem, target, item));
      return false;
    }
  }
  if (!force && stat(target.c_str(), &status) == 0 && !IsCairnFile(target)) {
    PrintError(msg::Format(msg::kOutNotCairn, target));
    return false;
  }
  return true;
}

}  // namespace ltpk::cli
