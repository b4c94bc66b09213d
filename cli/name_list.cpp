#include "cli/name_list.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/cli_text.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"

namespace ltpk::cli {

bool ReadNames(std::FILE* stream, NameEnd end, const std::string& shown, std::vector<std::string>* names,
               std::string* error) {
  const int separator = end == NameEnd::kNul ? '\0' : '\n';
  std::string name;
  bool tooLong = false;
  const auto finish = [&] {
    if (end == NameEnd::kLineFeed && !name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty()) names->push_back(name);
    name.clear();
  };
  for (int c = getc_unlocked(stream); c != EOF; c = getc_unlocked(stream)) {
    if (c == separator) {
      finish();
      continue;
    }
    if (name.size() >= kInputLineBytes) {
      tooLong = true;
      break;
    }
    name.push_back(static_cast<char>(c));
  }
  if (tooLong) {
    *error = msg::Format(msg::kNameTooLong, shown, std::to_string(kInputLineBytes));
    return false;
  }
  if (std::ferror(stream)) {
    *error = msg::Format(msg::kCannotRead, shown, std::strerror(errno));
    return false;
  }
  finish();
  return true;
}

bool ReadNameFile(const std::string& path, NameEnd end, std::vector<std::string>* names, std::string* error) {
  if (path == kStandardInputName) return ReadNames(stdin, end, InputName(path), names, error);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), std::fclose);
  if (!file) {
    *error = msg::Format(msg::kCannotRead, path, std::strerror(errno));
    return false;
  }
  return ReadNames(file.get(), end, path, names, error);
}

}  // namespace ltpk::cli
