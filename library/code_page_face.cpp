// The code page conversions of the tools header for C callers: code page 932 to
// UTF-8 and back, into the caller's buffer.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "library/c_boundary.h"
#include "library/ltclib_tools.h"
#include "platform/cp932.h"

namespace {

// Copies |converted| with its terminator into |buffer| when |size| holds both;
// else empties the buffer (no cut character). The length, or LTC_TEXT_NOT_CONVERTED.
int CopyConverted(const std::optional<std::string>& converted, char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  if (!converted || converted->size() >= static_cast<std::size_t>(LTC_MAX_CONVERTED_BYTES))
    return LTC_TEXT_NOT_CONVERTED;
  const int length = static_cast<int>(converted->size());
  if (buffer && length < size) std::memcpy(buffer, converted->c_str(), converted->size() + 1);
  return length;
}

template <class Convert>
int ConvertInto(const char* text, char* buffer, int size, Convert convert) noexcept {
  return ltc::AtCBoundary(ltc::LastError::kLeave, int{LTC_TEXT_NOT_CONVERTED}, [&]() -> int {
    if (buffer && size > 0) buffer[0] = '\0';
    if (!text) return LTC_TEXT_NOT_CONVERTED;
    return CopyConverted(convert(std::string_view(text)), buffer, size);
  });
}

}  // namespace

extern "C" {

int ConvertCp932ToUtf8(const char* cp932, char* buffer, int size) {
  return ConvertInto(cp932, buffer, size, [](std::string_view text) { return ltc::Cp932ToUtf8(text); });
}

int ConvertUtf8ToCp932(const char* utf8, char* buffer, int size) {
  return ConvertInto(utf8, buffer, size, [](std::string_view text) { return ltc::Utf8ToCp932(text); });
}

}  // extern "C"
