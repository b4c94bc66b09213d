/*
 * Builds the fixed-size store key from text or from the user's setting.
 */
#include "library/store_key.h"

#include <algorithm>
#include <string>

#include "platform/settings.h"

namespace ltc {

StoreKey StoreKeyFromText(std::string_view text) {
  if (text.empty()) text = kDefaultStoreKey;
  StoreKey key{};
  std::copy_n(text.begin(), std::min(text.size(), key.size()), key.begin());
  return key;
}

StoreKey StoreKeyFromSettings() {
  const std::optional<std::string> value = ReadSetting(kStoreKeyGroup, kStoreKeyName);
  // A missing setting becomes an empty view, which StoreKeyFromText replaces with the default key.
  return StoreKeyFromText(value ? std::string_view(*value) : std::string_view());
}

}  // namespace ltc
