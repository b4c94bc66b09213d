#include "app/authoring/item_entry.h"

#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {

std::string ItemEntry::SaveNameUtf8() const { return ltclib::Cp932ToUtf8OrRaw(saveName); }

std::string ItemEntry::SourceUtf8() const { return ltclib::Cp932ToUtf8OrRaw(source); }

std::string CarriedSourceText(long long size) {
  std::string shown = text::Tr(text::kCarriedSource);
  if (size < 0) return shown;
  const std::string plain = std::to_string(size);
  std::string digits;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && (plain.size() - i) % 3 == 0) digits += ',';
    digits += plain[i];
  }
  return shown + " " + text::Format(text::kCarriedBytes, digits);
}

}  // namespace ltpk
