#pragma once
// libcurl's trace of a transfer, as --verbose shows it: every password masked.
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

// |line| with the argument of an FTP PASS command, the credentials of an
// Authorization or Proxy-Authorization header, and every occurrence of each of
// |secrets| replaced by kMaskedSecret.
std::string MaskTraceLine(std::string_view line, const std::vector<std::string_view>& secrets);

}  // namespace ltc
