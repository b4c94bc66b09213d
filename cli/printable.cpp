#include "cli/printable.h"

#include <cstdio>

namespace ltpk::cli {
namespace {

constexpr unsigned char kDelete = 0x7F;

void Escape(std::string& out, const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

// The length of the UTF-8 sequence at |text|, 0 when it is none.
std::size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                                               : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string Printable(std::string_view utf8, bool keepLineFeeds) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto c = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = SequenceLength(utf8);
    if (length == 0) {
      Escape(out, "\\x%02x", c);
      utf8.remove_prefix(1);
      continue;
    }
    if (length == 1 && (c < 0x20 || c == kDelete)) {
      if (c == '\n' && keepLineFeeds) out += '\n';
      else if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else if (c == '\t') out += "\\t";
      else Escape(out, "\\x%02x", c);
    } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0) {
      Escape(out, "\\u%04x", static_cast<unsigned char>(utf8[1]));  // C1: U+0080 to U+009F
    } else {
      out.append(utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return out;
}

}  // namespace ltpk::cli
