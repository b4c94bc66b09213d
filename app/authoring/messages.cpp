#include "app/authoring/messages.h"

#include "library/ltclib_tools.h"

namespace ltpk::text {

std::string Format(std::string_view pattern, std::string_view value) {
  std::string out(pattern);
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

std::string Format(std::string_view pattern, std::string_view first, std::string_view second) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  return std::string(pattern.substr(0, at)) + std::string(first) + Format(pattern.substr(at + 2), second);
}

std::string LibraryText(std::string_view utf8) {
  return ltclib::Utf8ToCp932(utf8).value_or(std::string(utf8));
}

}  // namespace ltpk::text
