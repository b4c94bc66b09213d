/*
 * Measures UTF-8 text in terminal columns by decoding it to code points and looking each one up in
 * fixed range tables, without asking the locale or the terminal.
 */
#include "cli/text_columns.h"

#include <algorithm>
#include <span>

namespace ltpk::cli {
namespace {

// Both ends belong to the range.
struct Range {
  char32_t first, last;
};

// The wide and full-width blocks of East Asian scripts.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x20000, 0x3FFFD},
};
// Combining marks, which share the column of the character before them.
constexpr Range kCombining[] = {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},
                                {0x3099, 0x309A}, {0xFE20, 0xFE2F}};

bool In(std::span<const Range> ranges, char32_t c) {
  return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

}  // namespace

std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The shift keeps the lead byte's payload bits: E3 81 82 has length 3, so 0xE3 & 0x0F is 3,
    // then 0xC1, then 0x3042. A sequence cut off by the end of the text yields the bits read so
    // far.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

std::size_t Columns(std::string_view utf8) {
  std::size_t columns = 0;
  // Combining marks are tested first because 0x3099 and 0x309A also lie in a wide range and would
  // otherwise count as two.
  for (const char32_t c : CodePoints(utf8)) columns += In(kCombining, c) ? 0 : In(kWide, c) ? 2 : 1;
  return columns;
}

}  // namespace ltpk::cli
