/*
 * Converts an entry's code page 932 texts to UTF-8 for display and words a carried item's size.
 */
#include "app/authoring/item_entry.h"

#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {

std::string ItemEntry::SaveNameUtf8() const { return ltclib::Cp932ToUtf8OrRaw(saveName); }

std::string ItemEntry::SourceUtf8() const { return ltclib::Cp932ToUtf8OrRaw(source); }

std::string CarriedSourceText(long long size) {
  std::string shown = text::Tr(text::kCarriedSource);
  if (size < 0) return shown;
  std::string digits = std::to_string(size);
  // Commas go in from the right, so positions further left stay valid: 1234567 becomes 1234,567,
  // then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return shown + " " + text::Format(text::kCarriedBytes, digits);
}

}  // namespace ltpk
