#include "json/json_text.h"

#include <cstdio>

namespace ltc {

std::string DumpJson(const OrderedJson& value) {
  const std::string dumped = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // The library writes \b and \f short and DEL raw: one pass over the text
  // escapes them as every other control character is.
  std::string out;
  out.reserve(dumped.size() + 1);
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    const char c = dumped[i];
    if (c == '\\' && i + 1 < dumped.size()) {
      const char next = dumped[++i];
      if (next == 'b') out += "\\u0008";
      else if (next == 'f') out += "\\u000c";
      else (out += c) += next;
    } else if (c == '\x7f') {
      out += "\\u007f";
    } else {
      out += c;
    }
  }
  out += '\n';
  return out;
}

}  // namespace ltc
