#pragma once
// Conversions between code page 932 byte strings and UTF-8 / UTF-16.
// Each returns nothing when the input holds a byte sequence or character
// that the other side cannot represent: texts are never silently changed.
#include <optional>
#include <string>
#include <string_view>

namespace ltc {

std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
std::optional<std::u16string> Cp932ToUtf16(std::string_view cp932);
std::optional<std::string> Utf16ToCp932(std::u16string_view utf16);

// The form of |cp932| that a text takes after passing through UTF-8 (the XML
// reader's way): characters with two codes (the NEC-selected IBM extensions,
// ED 40 and FA 5C for one) come out in one. Unconvertible input is returned unchanged.
std::string CanonicalCp932(std::string_view cp932);

// Whole-text conversion for the edges that have no way to report a failure
// (messages shown to a user): unconvertible input yields the bytes unchanged.
std::string Cp932ToUtf8OrRaw(std::string_view cp932);

}  // namespace ltc
