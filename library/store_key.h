#pragma once
// The key under which the account store encrypts its text fields.
//
// The key is no secret: it sits in the user's settings file, [store] StoreKey,
// and every copy of the program reads the same default. The store therefore
// protects passwords from casual reading only (a glance at the file or a
// screen), never from anyone who can read the settings or this code.
#include <array>
#include <string_view>

#include "platform/limits.h"

namespace ltc {

using StoreKey = std::array<unsigned char, kStoreKeyBytes>;

inline constexpr std::string_view kStoreKeyGroup = "store";
inline constexpr std::string_view kStoreKeyName = "StoreKey";
inline constexpr std::string_view kDefaultStoreKey = "Lattice-Acnt-Key";

// The key of the setting's bytes: its first 16 bytes, zero bytes after a
// shorter value; the default when the setting is missing or empty.
StoreKey StoreKeyFromText(std::string_view text);
StoreKey StoreKeyFromSettings();

}  // namespace ltc
