#pragma once
// The value texts of the Cairn format and the model values they stand for.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace ltc {

struct ValueText {
  const char* text;
  int value;
};

inline constexpr std::array<ValueText, 2> kDestinationTypeTexts = {{{"save", 0}, {"zip", 1}}};
inline constexpr std::array<ValueText, 3> kUpdateRuleTexts = {{{"force", 1}, {"up2date", 2}, {"ifnotexist", 3}}};
inline constexpr std::array<ValueText, 3> kProtocolTexts = {{{"http", 0}, {"ftp", 1}, {"attach", 2}}};
inline constexpr std::array<ValueText, 2> kMethodTexts = {{{"get", 0}, {"mget", 1}}};
inline constexpr std::array<ValueText, 3> kTransferModeTexts = {{{"auto", 0}, {"ascii", 1}, {"binary", 2}}};
inline constexpr std::array<ValueText, 4> kUncompressTexts = {{{"zip", 1}, {"lzh", 2}, {"gz", 3}, {"tgz", 4}}};

inline constexpr char kYes[] = "yes";

// The value that |text| names exactly, or nothing.
constexpr std::optional<int> ValueOfText(std::span<const ValueText> table, std::string_view text) {
  for (const ValueText& entry : table)
    if (text == entry.text) return entry.value;
  return std::nullopt;
}

// The text that names |value|, or null.
constexpr const char* TextOfValue(std::span<const ValueText> table, int value) {
  for (const ValueText& entry : table)
    if (entry.value == value) return entry.text;
  return nullptr;
}

}  // namespace ltc
