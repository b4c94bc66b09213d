/*
 * Steps through CP932 text one whole character at a time, so that searches and cuts never land
 * inside a double-byte character.
 */
#include "app/authoring/cp932_scan.h"

namespace ltpk {

std::size_t FindCp932Char(std::string_view text, char c, std::size_t from) {
  // The scan starts at 0 even for a later |from|, because character boundaries are known only by
  // counting from the start.
  for (std::size_t pos = 0; pos < text.size(); pos += Cp932CharLength(text, pos))
    if (pos >= from && text[pos] == c && Cp932CharLength(text, pos) == 1) return pos;
  return std::string_view::npos;
}

std::size_t FindDoubleDot(std::string_view text) {
  bool previousDot = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Cp932CharLength(text, pos);
    const bool dot = length == 1 && text[pos] == '.';
    // |pos| is the second dot.
    if (dot && previousDot) return pos - 1;
    previousDot = dot;
    pos += length;
  }
  return std::string_view::npos;
}

std::string_view Cp932Prefix(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + Cp932CharLength(text, end);
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace ltpk
