#include "app/authoring/writable_text.h"

#include <optional>
#include <string>

#include "library/ltclib_tools.h"

namespace ltpk {
namespace {
// A document text holds at most this many UTF-16 units (two bytes each when read back).
constexpr std::size_t kMaxDocumentTextUnits = LTC_READ_TEXT_BYTES / 2;
}  // namespace

bool FitsDocumentText(std::string_view cp932) {
  if (cp932.size() > 2 * kMaxDocumentTextUnits) return false;  // every byte is at least half a unit
  const std::optional<std::string> utf8 = ltclib::Cp932ToUtf8(cp932);
  if (!utf8) return false;
  // Code page 932 lies in the basic plane: one unit for each character.
  std::size_t units = 0;
  for (const char c : *utf8) units += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return units <= kMaxDocumentTextUnits;
}

}  // namespace ltpk
