#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace ltc {
namespace {

// One iconv descriptor per direction, opened on first use and kept.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts |in| completely into the |capacity| bytes at |out|; the bytes written,
  // or nothing when they do not fit or |in| cannot be represented.
  std::optional<std::size_t> RunInto(const char* in, std::size_t size, char* out, std::size_t capacity) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = size, dstLeft = capacity;
    char* dst = out;
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0 ||
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1))
      return std::nullopt;
    return capacity - dstLeft;
  }

  // Converts |in| completely into bytes of the target code; nothing on any failure.
  std::optional<std::string> Run(const char* in, std::size_t size) {
    // When iconv_open failed, each run gives nothing, while ASCII text still converts because it
    // does not come here.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Puts the descriptor back in its initial state, as an earlier run may have stopped midway.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Only a first guess: 20 half-width katakana get 56 bytes but need 60 in UTF-8, so the loop
    // below grows the buffer.
    std::string out(size * 2 + 16, '\0');
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = size;
    std::size_t done = 0;
    while (true) {
      // Recomputed on each pass because resize may move the buffer; |src| and |done| keep the
      // progress made before it filled up.
      char* dst = out.data() + done;
      std::size_t dstLeft = out.size() - done;
      const std::size_t r = iconv(cd_, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
      done = out.size() - dstLeft;
      if (r != static_cast<std::size_t>(-1)) {
        if (srcLeft == 0) break;
        continue;
      }
      if (errno != E2BIG) return std::nullopt;  // EILSEQ or EINVAL: not representable
      out.resize(out.size() * 2);
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& Cp932ToUtf8Converter() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& Utf8ToCp932Converter() {
  static Converter c("CP932", "UTF-8");
  return c;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  return Cp932ToUtf8Converter().Run(cp932.data(), cp932.size());
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Utf8ToCp932Converter().Run(utf8.data(), utf8.size());
}

std::optional<std::size_t> Utf8ToCp932Into(std::string_view utf8, char* out, std::size_t capacity) {
  return Utf8ToCp932Converter().RunInto(utf8.data(), utf8.size(), out, capacity);
}

std::optional<std::size_t> Cp932ToUtf8Into(std::string_view cp932, char* out, std::size_t capacity) {
  return Cp932ToUtf8Converter().RunInto(cp932.data(), cp932.size(), out, capacity);
}

std::optional<std::u16string> Cp932ToUtf16(std::string_view cp932) {
  const auto utf8 = Cp932ToUtf8(cp932);
  if (!utf8) return std::nullopt;
  std::u16string out;
  out.reserve(utf8->size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8->data());
  const auto* end = p + utf8->size();
  while (p < end) {
    char32_t c = *p;
    // The lead byte tells how many bytes follow: E3 81 82 has two, the mask leaves 3, and shifting
    // in 01 and 02 gives 0x3042.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    c &= extra == 0 ? 0x7F : extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07;
    if (end - p <= extra) return std::nullopt;
    for (int i = 1; i <= extra; ++i) c = (c << 6) | (p[i] & 0x3F);
    p += extra + 1;
    if (c >= 0x10000) {
      // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D
      // and lower ten bits DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view utf16) {
  std::string utf8;
  // Three bytes per unit is enough: a surrogate pair takes four bytes for its two units.
  utf8.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c < 0xDC00) {
      // A high surrogate needs a low one right after it; a lone half of either kind fails the
      // whole text.
      if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] >= 0xE000) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (c >= 0xDC00 && c < 0xE000) {
      return std::nullopt;
    }
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return Utf8ToCp932(utf8);
}

std::string CanonicalCp932(std::string_view cp932) {
  const auto utf8 = Cp932ToUtf8(cp932);
  auto back = utf8 ? Utf8ToCp932(*utf8) : std::nullopt;
  return back ? std::move(*back) : std::string(cp932);
}

std::string Cp932ToUtf8OrRaw(std::string_view cp932) {
  auto utf8 = Cp932ToUtf8(cp932);
  return utf8 ? std::move(*utf8) : std::string(cp932);
}

// Starts at 0 even when |from| is larger, since |from| may fall inside a character: in 83 5C 5C a
// search for 5C from 1 finds position 2.
std::size_t FindCp932Char(std::string_view text, char c, std::size_t from) {
  for (std::size_t pos = 0; pos < text.size(); pos += Cp932CharLength(text, pos))
    if (pos >= from && text[pos] == c && Cp932CharLength(text, pos) == 1) return pos;
  return std::string_view::npos;
}

std::size_t FindDoubleDot(std::string_view text) {
  bool previousDot = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Cp932CharLength(text, pos);
    const bool dot = length == 1 && text[pos] == '.';
    // The earlier dot was one byte long, so the pair starts at pos - 1: "a..b" gives 1.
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
    // A character that would cross the limit is left out whole: two double-byte characters cut at
    // 3 bytes leave 2.
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace ltc
