#include "cli/library_reader.h"

#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/limits.h"

namespace ltpk::cli {
namespace {

// A text read back from a document holds at most kMaxDomTextUnits UTF-16 units,
// each at most two code page 932 bytes; store texts are shorter.
constexpr std::size_t kReadBufferBytes = 2 * ltc::kMaxDomTextUnits + 1;

}  // namespace

std::string Utf8(std::string_view cp932) { return ltc::Cp932ToUtf8OrRaw(cp932); }

std::optional<std::string> Cp932(std::string_view utf8) { return ltc::Utf8ToCp932(utf8); }

std::optional<std::string> LibraryReader::Text(int id, int property) const {
  std::vector<char> buffer(kReadBufferBytes, '\0');
  if (ops_.GetTextProperty(handle_, id, property, buffer.data(), static_cast<int>(buffer.size() - 1)) != 1)
    return std::nullopt;
  return Utf8(buffer.data());
}

std::optional<int> LibraryReader::Int(int id, int property) const {
  int value = 0;
  if (ops_.GetIntProperty(handle_, id, property, &value) != 1) return std::nullopt;
  return value;
}

std::string LastLibraryError() {
  const char* text = GetLastErrorText();
  return Utf8(std::string_view(text, strnlen(text, ltc::kLastErrorBytes)));
}

}  // namespace ltpk::cli
