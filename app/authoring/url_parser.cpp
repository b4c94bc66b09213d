/*
 * Splits a URL in code page 932 into service type, server, object and port, and takes a file name
 * from one. ParseUrl picks the route: a leading "/" is a local path, "file:" is decoded to a path,
 * "//" after another scheme is split into server and object, and what remains is kept whole as the
 * object. Text is walked by character where a double-byte character's second byte could pass for a
 * delimiter.
 */
#include "app/authoring/url_parser.h"

#include <array>

#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

struct Scheme {
  std::string_view name;
  std::uint32_t serviceType;
  std::uint16_t port;
};

// Names are lower case because SchemeFor lowers its input before comparing. A port of 0 means the
// scheme has no default port.
constexpr std::array<Scheme, 14> kSchemes{{
    {"ftp", kServiceFtp, 21},
    {"gopher", kServiceGopher, 70},
    {"http", kServiceHttp, 80},
    {"file", kServiceFile, 0},
    {"mailto", kServiceMailto, 0},
    {"mid", 0x1003, 0},
    {"cid", 0x1004, 0},
    {"news", kServiceNews, 0},
    {"nntp", kServiceNntp, 119},
    {"prospero", 0x1007, 1525},
    {"telnet", kServiceTelnet, 23},
    {"wais", 0x1009, 210},
    {"afs", 0x100A, 0},
    {"https", kServiceHttps, 443},
}};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasControlByte(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, a double-byte lead such as 0x83 would be negative and pass for a
    // control byte without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// The length of the scheme at the start of |text| when one ends in ":", else 0.
std::size_t SchemeLength(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text[0])) return 0;
  std::size_t pos = 1;
  while (pos < text.size() && (IsAsciiLetter(text[pos]) || IsDigit(text[pos]) || text[pos] == '+' ||
                               text[pos] == '-' || text[pos] == '.'))
    ++pos;
  // A single letter before the colon is not a scheme, so "C:\x" gives 0 while "ftp:" gives 3.
  if (pos < 2 || pos >= text.size() || text[pos] != ':') return 0;
  return pos;
}

Scheme SchemeFor(std::string_view name) {
  std::string lower;
  for (const char c : name) lower.push_back(AsciiLower(c));
  for (const Scheme& scheme : kSchemes)
    if (scheme.name == lower) return scheme;
  // An unlisted scheme is not an error here; the caller goes on with the unknown type and port 0.
  return {"", kServiceUnknown, 0};
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char lower = AsciiLower(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// Decodes the percent escapes of a UTF-8 text; nothing for a broken escape.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] != '%') {
      out.push_back(text[pos]);
      continue;
    }
    // Both digits must be present: "%4" at the end is refused, while "%41" gives 4 * 16 + 1 = 65,
    // "A".
    if (pos + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[pos + 1]);
    const int low = HexValue(text[pos + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    pos += 2;
  }
  return out;
}

// "file:" URLs: the decoded absolute path.
std::optional<ParsedUrl> ParseFileUrl(std::string_view rest) {
  std::string_view path = rest;
  if (path.starts_with("//")) {
    path.remove_prefix(2);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = path.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    path.remove_prefix(slash);
  }
  if (!path.starts_with("/")) return std::nullopt;
  // The escapes stand for UTF-8 bytes, so the text is converted to UTF-8 before decoding and back
  // afterwards; decoding in code page 932 would mix the two encodings.
  const auto utf8 = ltclib::Cp932ToUtf8(path);
  if (!utf8) return std::nullopt;
  const auto decoded = PercentDecoded(*utf8);
  // Checked again because an escape such as "%00" or "%0A" becomes a control byte only once
  // decoded.
  if (!decoded || HasControlByte(*decoded)) return std::nullopt;
  auto cp932 = ltclib::Utf8ToCp932(*decoded);
  if (!cp932) return std::nullopt;
  return ParsedUrl{kServiceFile, "", std::move(*cp932), 0};
}

// A decimal port of 1 to 65535.
std::optional<std::uint16_t> PortOf(std::string_view digits) {
  // Five digits at most keep the value below 100000, so the sum cannot overflow before the range
  // check.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// "//authority/object" of |scheme|.
std::optional<ParsedUrl> ParseHierarchical(std::string_view rest, const Scheme& scheme) {
  // The caller has already checked that the text starts with "//".
  rest.remove_prefix(2);
  std::size_t end = rest.size();
  for (std::size_t pos = 0; pos < rest.size(); pos += ltclib::Cp932CharLength(rest, pos)) {
    if (ltclib::Cp932CharLength(rest, pos) == 1 && (rest[pos] == '/' || rest[pos] == '?' || rest[pos] == '#')) {
      end = pos;
      break;
    }
  }
  std::string_view authority = rest.substr(0, end);
  std::string_view object = rest.substr(end);

  // "@" (0x40) can be the second byte of a double-byte character, so only single-byte characters
  // count. The last one ends the user information, which is dropped: "a@b@host" leaves "host".
  std::size_t lastAt = std::string_view::npos;
  for (std::size_t pos = 0; pos < authority.size(); pos += ltclib::Cp932CharLength(authority, pos))
    if (ltclib::Cp932CharLength(authority, pos) == 1 && authority[pos] == '@') lastAt = pos;
  if (lastAt != std::string_view::npos) authority.remove_prefix(lastAt + 1);

  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  // A bracketed address holds colons of its own, so the port is looked for only after "]":
  // "[::1]:8080" gives host "[::1]" and port 8080.
  if (authority.starts_with("[")) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port = after.substr(1);
      hasPort = true;
    }
  } else {
    const std::size_t colon = ltclib::FindCp932Char(authority, ':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      hasPort = true;
    }
  }
  if (host.empty()) return std::nullopt;

  ParsedUrl url;
  url.serviceType = scheme.serviceType;
  url.server = std::string(host);
  url.port = scheme.port;
  if (hasPort && !port.empty()) {
    const auto number = PortOf(port);
    if (!number) return std::nullopt;
    url.port = *number;
  }
  url.object = std::string(object.starts_with("/") ? "" : "/") + std::string(object);
  return url;
}

}  // namespace

std::uint16_t DefaultPort(std::uint32_t serviceType) {
  for (const Scheme& scheme : kSchemes)
    if (scheme.serviceType == serviceType) return scheme.port;
  return 0;
}

std::optional<ParsedUrl> ParseUrl(std::string_view text) {
  if (text.empty() || HasControlByte(text)) return std::nullopt;
  // A local path is taken as it stands, so a "%" in it is not decoded.
  if (text[0] == '/') return ParsedUrl{kServiceFile, "", std::string(text), 0};

  const std::size_t schemeLength = SchemeLength(text);
  if (schemeLength == 0) return std::nullopt;
  const Scheme scheme = SchemeFor(text.substr(0, schemeLength));
  const std::string_view rest = text.substr(schemeLength + 1);
  if (scheme.serviceType == kServiceFile) return ParseFileUrl(rest);
  // This comes after the file branch, so "file:" URLs may contain plain spaces and the other
  // schemes may not.
  if (rest.find(' ') != std::string_view::npos) return std::nullopt;
  if (rest.starts_with("//")) return ParseHierarchical(rest, scheme);
  // An FTP or HTTP URL names its server: without "//" it has none.
  if (scheme.serviceType == kServiceFtp || scheme.serviceType == kServiceHttp) return std::nullopt;
  if (rest.empty()) return std::nullopt;
  return ParsedUrl{scheme.serviceType, "", std::string(rest), 0};
}

bool FileNameFromUrl(std::string_view url, std::string* name) {
  if (url.empty() || url.size() > LTC_MAX_TEXT_BYTES) return false;
  std::size_t query = url.find_first_of("?#");
  if (query == std::string_view::npos) query = url.size();
  const std::size_t slash = url.substr(0, query).rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  *name = std::string(url.substr(start, query - start));
  return true;
}

}  // namespace ltpk
