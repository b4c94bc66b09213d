#include "cli/library_reader.h"

#include <array>
#include <cstring>

#include "cli/library_text.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {
namespace {

// Room for the longest text read back from a document and its zero byte; store
// texts are shorter.
constexpr std::size_t kReadBufferBytes = LTC_READ_TEXT_BYTES + 1;

}  // namespace

std::string Utf8(std::string_view cp932) { return ltclib::Cp932ToUtf8OrRaw(cp932); }

std::optional<std::string> Cp932(std::string_view utf8) { return ltclib::Utf8ToCp932(utf8); }

// A text getter's answer as UTF-8; the buffer keeps a zero byte after what it may hold.
template <class Getter>
std::optional<std::string> ReadText(Getter&& get) {
  std::array<char, kReadBufferBytes> buffer{};
  if (get(buffer.data(), static_cast<int>(buffer.size() - 1)) != 1) return std::nullopt;
  return Utf8(buffer.data());
}

// An integer getter's answer.
template <class Getter>
std::optional<int> ReadInt(Getter&& get) {
  int value = 0;
  if (get(&value) != 1) return std::nullopt;
  return value;
}

std::optional<std::string> LibraryReader::Text(int id, int property) const {
  return ReadText([&](char* buffer, int size) { return ops_.GetTextProperty(handle_, id, property, buffer, size); });
}

std::optional<int> LibraryReader::Int(int id, int property) const {
  return ReadInt([&](int* value) { return ops_.GetIntProperty(handle_, id, property, value); });
}

std::optional<std::string> LibraryReader::FactText(int id, int property) const {
  return ReadText([&](char* buffer, int size) { return ReadTextProperty(handle_, id, property, buffer, size); });
}

std::optional<int> LibraryReader::FactInt(int id, int property) const {
  return ReadInt([&](int* value) { return ReadIntProperty(handle_, id, property, value); });
}

std::string LastLibraryError() {
  const char* text = GetLastErrorText();
  return LibraryText(Utf8(std::string_view(text, strnlen(text, LTC_LAST_ERROR_BYTES))));
}

}  // namespace ltpk::cli
