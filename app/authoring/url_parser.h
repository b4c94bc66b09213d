#pragma once
// The URL parser of the item list, and the file name at the end of a URL.
// Texts are code page 932 byte strings.
//
// Rules of ParseUrl:
// - A text with a control byte (below 0x20, or 0x7F) is malformed.
// - A text beginning with "/" is a local absolute path: type kServiceFile, empty
//   server, the text itself as object, port 0.
// - Otherwise the text is scheme ":" rest. The scheme is a letter followed by letters,
//   digits, "+", "-" or ".", at least two characters long, compared without regard to
//   case; each scheme has a service type of its own (ftp 1, http 3, https, gopher, mailto,
//   ... 0x1000 and up; an unknown scheme 0x1000). A URL other than a file URL must not
//   hold a space.
// - A file URL is "file:" followed by an absolute path or by "//", an empty host or
//   "localhost", and an absolute path. Its percent escapes are decoded as UTF-8; the
//   decoded path is the object, the type kServiceFile, the server empty, the port 0.
// - A hierarchical URL (rest beginning "//") has an authority up to the first "/", "?"
//   or "#". Anything up to its last "@" (user and password) is dropped. The host must
//   not be empty; it is kept as typed. A ":port" is decimal 1 to 65535;
//   when absent or empty, the scheme's port (ftp 21, http 80, https 443, ...) is used.
//   The object is the rest of the text from the end of the authority, percent escapes
//   kept, with "/" in front when it does not begin with "/" (so "http://h" has "/").
// - Any other URL (mailto:, news:) has an empty server, the rest as object, port 0;
//   an ftp or http URL without "//" is malformed.
// Delimiters are sought character by character in code page 932, never in a trail byte.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/authoring/item_entry.h"

namespace ltpk {

// Service types of schemes other than ftp, http and file.
inline constexpr std::uint32_t kServiceGopher = 2;
inline constexpr std::uint32_t kServiceUnknown = 0x1000;
inline constexpr std::uint32_t kServiceMailto = 0x1002;
inline constexpr std::uint32_t kServiceNews = 0x1005;
inline constexpr std::uint32_t kServiceNntp = 0x1006;
inline constexpr std::uint32_t kServiceTelnet = 0x1008;
inline constexpr std::uint32_t kServiceHttps = 0x100B;

struct ParsedUrl {
  std::uint32_t serviceType = 0;
  std::string server;
  std::string object;
  std::uint16_t port = 0;
};

// The parts of |text|; nothing when it is neither a well-formed URL nor a local absolute path.
std::optional<ParsedUrl> ParseUrl(std::string_view text);

// The port a URL of |serviceType| has when it names none (ftp 21, http 80, ...); 0 for none.
std::uint16_t DefaultPort(std::uint32_t serviceType);

// The last path segment of |url|, cut before the first "?" or "#"; may be empty.
// False, and |name| untouched, when |url| is empty or longer than 260 bytes.
bool FileNameFromUrl(std::string_view url, std::string* name);

}  // namespace ltpk
