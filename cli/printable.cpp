#include "cli/printable.h"

#include <cstdio>

namespace ltpk::cli {
namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

enum class Invalid { kEscape, kReplace };

void Escape(std::string& out, const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

// The length of the UTF-8 sequence at |text|, 0 when it is none (overlong forms
// and surrogates included).
std::size_t SequenceLength(std::string_view text) {
  // The first byte is read before any length check, so the text must not be empty; both callers
  // loop only while bytes remain.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF, so
  // both give 0.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                                               : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  const unsigned char second = length > 1 ? byte(1) : 0;
  // The second byte settles what the lead leaves open: E0 80 and F0 80 are overlong, ED A0 starts
  // a surrogate, and F4 90 lies above U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

void AppendShown(std::string& out, std::string_view utf8, bool keepLineFeeds, Invalid invalid) {
  while (!utf8.empty()) {
    // A run of printable ASCII goes over as it is.
    std::size_t plain = 0;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) >= 0x20 &&
           static_cast<unsigned char>(utf8[plain]) < kDelete)
      ++plain;
    if (plain > 0) {
      out.append(utf8.substr(0, plain));
      utf8.remove_prefix(plain);
      continue;
    }
    const auto c = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = SequenceLength(utf8);
    if (length == 0) {
      if (invalid == Invalid::kReplace) out += kReplacement;
      else Escape(out, "\\x%02x", c);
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
}

std::string Shown(std::string_view utf8, bool keepLineFeeds, Invalid invalid) {
  std::string out;
  out.reserve(utf8.size());
  AppendShown(out, utf8, keepLineFeeds, invalid);
  return out;
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view utf8) { AppendShown(out, utf8, false, Invalid::kEscape); }

std::string Printable(std::string_view utf8, bool keepLineFeeds) {
  return Shown(utf8, keepLineFeeds, Invalid::kEscape);
}

std::string PrintablePath(std::string_view path) { return Shown(path, false, Invalid::kReplace); }

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) out += kReplacement;
    else out.append(text.substr(0, length));
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return out;
}

}  // namespace ltpk::cli
