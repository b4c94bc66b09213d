#pragma once
// The codes by which enumerated fields are given and read back, and the values stored for them.
#include <array>
#include <optional>
#include <utility>

#include "library/ltclib.h"

namespace ltc {

using CodeTable = std::array<std::pair<int, int>, 4>;  // {code, stored value}; code 0 ends a table

inline constexpr CodeTable kLocationCodes = {{{LTC_CODE_LOCAL, 1}, {LTC_CODE_REMOTE, 0}}};
inline constexpr CodeTable kDestinationCodes = {{{LTC_CODE_SAVE, 0}, {LTC_CODE_ZIP, 1}}};
inline constexpr CodeTable kUpdateRuleCodes = {{{LTC_CODE_UPDATE_NONE, 0},
                                                {LTC_CODE_UPDATE_FORCE, 1},
                                                {LTC_CODE_UPDATE_UP2DATE, 2},
                                                {LTC_CODE_UPDATE_IFNOTEXIST, 3}}};
inline constexpr CodeTable kProtocolCodes = {{{LTC_CODE_FTP, 1}, {LTC_CODE_HTTP, 0}, {LTC_CODE_ATTACHMENT, 2}}};
inline constexpr CodeTable kMethodCodes = {{{LTC_CODE_GET, 0}, {LTC_CODE_MGET, 1}}};
inline constexpr CodeTable kTransferModeCodes = {{{LTC_CODE_BINARY, 2}, {LTC_CODE_ASCII, 1}, {LTC_CODE_AUTO, 0}}};
inline constexpr CodeTable kUncompressCodes = {{{LTC_CODE_UNCOMPRESS_NONE, 0}, {LTC_CODE_UNCOMPRESS_ZIP, 1}}};

// The stored value for |code|; nothing when the table has no such code.
constexpr std::optional<int> ValueOfCode(const CodeTable& table, int code) {
  for (const auto& [c, v] : table)
    if (c != 0 && c == code) return v;
  return std::nullopt;
}

// The code for a stored value; nothing when no code stands for it.
constexpr std::optional<int> CodeOfValue(const CodeTable& table, int value) {
  for (const auto& [c, v] : table)
    if (c != 0 && v == value) return c;
  return std::nullopt;
}

}  // namespace ltc
