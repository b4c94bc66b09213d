#pragma once
// Character-wise scans of code page 932 byte strings: a double-byte character is
// stepped over whole, so its second byte never matches a single-byte character.
#include <cstddef>
#include <string>
#include <string_view>

namespace ltpk {

// True when |byte| begins a double-byte character.
inline bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The byte length of the character at |pos| (1 or 2).
inline std::size_t Cp932CharLength(std::string_view text, std::size_t pos) {
  return IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// The position of the first single-byte character |c| at or after |from|, or npos.
std::size_t FindCp932Char(std::string_view text, char c, std::size_t from = 0);

// The position of the first ".." made of two single-byte characters, or npos.
std::size_t FindDoubleDot(std::string_view text);

// The longest prefix of |text| of at most |maxBytes| bytes that ends on a character boundary.
std::string_view Cp932Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace ltpk
