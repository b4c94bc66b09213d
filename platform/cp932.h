#pragma once
// Conversions between code page 932 byte strings and UTF-8 / UTF-16.
// Each returns nothing when the input holds a byte sequence or character
// that the other side cannot represent: texts are never silently changed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ltc {

std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
// Utf8ToCp932 into the |capacity| bytes at |out| (enough: |utf8|'s own size): the
// bytes written, or nothing. No other buffer holds the text on the way.
std::optional<std::size_t> Utf8ToCp932Into(std::string_view utf8, char* out, std::size_t capacity);
// Cp932ToUtf8 the same way (enough: three times |cp932|'s size).
std::optional<std::size_t> Cp932ToUtf8Into(std::string_view cp932, char* out, std::size_t capacity);
std::optional<std::u16string> Cp932ToUtf16(std::string_view cp932);
std::optional<std::string> Utf16ToCp932(std::u16string_view utf16);

// The form of |cp932| that a text takes after passing through UTF-8 (the XML
// reader's way): characters with two codes (the NEC-selected IBM extensions,
// ED 40 and FA 5C for one) come out in one. Unconvertible input is returned unchanged.
std::string CanonicalCp932(std::string_view cp932);

// Whole-text conversion for the edges that have no way to report a failure
// (messages shown to a user): unconvertible input yields the bytes unchanged.
std::string Cp932ToUtf8OrRaw(std::string_view cp932);

// Character-wise scans of code page 932 byte strings: a double-byte character is
// stepped over whole, so its second byte never matches a single-byte character.

// True when |byte| opens a double-byte character.
constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// The byte length of the character at |pos| (1 or 2; 1 for a lead byte that ends the text).
constexpr std::size_t Cp932CharLength(std::string_view text, std::size_t pos) {
  return IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}
// The position of the first single-byte character |c| at or after |from|, or npos.
std::size_t FindCp932Char(std::string_view text, char c, std::size_t from = 0);
// The position of the first ".." made of two single-byte characters, or npos.
std::size_t FindDoubleDot(std::string_view text);
// The longest prefix of |text| of at most |maxBytes| bytes that ends on a character boundary.
std::string_view Cp932Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace ltc
