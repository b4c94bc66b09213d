// Masking the passwords of a trace line.
#include "sources/trace_mask.h"

#include <algorithm>
#include <cctype>

#include "sources/source_limits.h"

namespace ltc {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The header's name, its scheme word, then the mask.
std::string MaskedCredentials(std::string_view line, std::size_t valueStart) {
  std::size_t pos = line.find_first_not_of(' ', valueStart);
  if (pos == std::string_view::npos) pos = line.size();
  const std::size_t schemeEnd = std::min(line.find(' ', pos), line.size());
  std::string out(line.substr(0, schemeEnd));
  out += ' ';
  out += kMaskedSecret;
  return out;
}

}  // namespace

std::string MaskTraceLine(std::string_view line, const std::vector<std::string_view>& secrets) {
  std::string out;
  if (StartsWithNoCase(line, "PASS ")) {
    out = std::string(line.substr(0, 5)) + kMaskedSecret;
  } else if (StartsWithNoCase(line, "Authorization:")) {
    out = MaskedCredentials(line, 14);
  } else if (StartsWithNoCase(line, "Proxy-Authorization:")) {
    out = MaskedCredentials(line, 20);
  } else {
    out = line;
  }
  for (const std::string_view secret : secrets) {
    if (secret.empty()) continue;
    for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + std::string_view(kMaskedSecret).size()))
      out.replace(at, secret.size(), kMaskedSecret);
  }
  return out;
}

}  // namespace ltc
