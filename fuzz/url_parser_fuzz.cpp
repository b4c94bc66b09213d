// The item list's URL parser and FileNameFromUrl on arbitrary texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/authoring/url_parser.h"
#include "fuzz/fuzz_support.h"
#include "platform/limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The view has exactly |size| bytes: there is no terminator, and zero bytes may occur inside.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto url = ltpk::ParseUrl(text)) {
    ltc::fuzz::Check(!text.empty(), "an empty text parses");
    if (url->serviceType == ltpk::kServiceFile)
      ltc::fuzz::Check(url->server.empty() && url->port == 0 && url->object.starts_with("/"),
                       "a local file with a server, a port or a relative path");
    // A URL of any other service type passes without a check on its parts.
    if (url->serviceType == ltpk::kServiceFtp || url->serviceType == ltpk::kServiceHttp)
      ltc::fuzz::Check(!url->server.empty() && url->object.starts_with("/") && url->port != 0,
                       "an FTP or HTTP URL without a host, a path or a port");
  }
  // A marker that shows below whether a refused call wrote to its output.
  std::string name = "untouched";
  const bool named = ltpk::FileNameFromUrl(text, &name);
  // The result must be true for lengths from 1 to kMaxTextBytes and false for 0 or anything
  // longer, whatever the bytes are.
  ltc::fuzz::Check(named == (!text.empty() && text.size() <= ltc::kMaxTextBytes), "FileNameFromUrl's bounds");
  if (named) {
    // An empty name passes, since find() locates an empty string at position 0.
    ltc::fuzz::Check(name.size() <= text.size() && text.find(name) != std::string_view::npos,
                     "a file name that is not part of its URL");
    ltc::fuzz::Check(name.find_first_of("/?#") == std::string::npos, "a file name holding / ? or #");
  } else {
    ltc::fuzz::Check(name == "untouched", "a refused URL changed the name");
  }
  return 0;
}
