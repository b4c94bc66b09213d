#pragma once
// The codes (LTC_CODE_...) by which enumerated fields are given and read back,
// and the values stored for them.
#include <optional>
#include <span>

#include "library/ltclib.h"
#include "model/field_values.h"

namespace ltc {

template <class E>
struct ValueCode {
  int code;
  E value;
};

inline constexpr ValueCode<Location> kLocationCodes[] = {{LTC_CODE_LOCAL, Location::kLocal},
                                                         {LTC_CODE_REMOTE, Location::kRemote}};
inline constexpr ValueCode<DestinationType> kDestinationCodes[] = {{LTC_CODE_SAVE, DestinationType::kSave},
                                                                   {LTC_CODE_ZIP, DestinationType::kZip}};
inline constexpr ValueCode<UpdateRule> kUpdateRuleCodes[] = {{LTC_CODE_UPDATE_NONE, UpdateRule::kNone},
                                                             {LTC_CODE_UPDATE_FORCE, UpdateRule::kForce},
                                                             {LTC_CODE_UPDATE_UP2DATE, UpdateRule::kUp2date},
                                                             {LTC_CODE_UPDATE_IFNOTEXIST, UpdateRule::kIfNotExist}};
inline constexpr ValueCode<Protocol> kProtocolCodes[] = {
    {LTC_CODE_FTP, Protocol::kFtp}, {LTC_CODE_HTTP, Protocol::kHttp}, {LTC_CODE_ATTACHMENT, Protocol::kAttachment}};
inline constexpr ValueCode<Method> kMethodCodes[] = {{LTC_CODE_GET, Method::kGet}, {LTC_CODE_MGET, Method::kMget}};
inline constexpr ValueCode<TransferMode> kTransferModeCodes[] = {{LTC_CODE_BINARY, TransferMode::kBinary},
                                                                 {LTC_CODE_ASCII, TransferMode::kAscii},
                                                                 {LTC_CODE_AUTO, TransferMode::kAuto}};
// The reader also knows kinds without a code: lzh, gz and tgz.
inline constexpr ValueCode<UncompressKind> kUncompressCodes[] = {{LTC_CODE_UNCOMPRESS_NONE, UncompressKind::kNone},
                                                                 {LTC_CODE_UNCOMPRESS_ZIP, UncompressKind::kZip}};

// The table of each enumeration, found by its type.
constexpr std::span<const ValueCode<Location>> CodesOf(Location) { return kLocationCodes; }
constexpr std::span<const ValueCode<DestinationType>> CodesOf(DestinationType) { return kDestinationCodes; }
constexpr std::span<const ValueCode<UpdateRule>> CodesOf(UpdateRule) { return kUpdateRuleCodes; }
constexpr std::span<const ValueCode<Protocol>> CodesOf(Protocol) { return kProtocolCodes; }
constexpr std::span<const ValueCode<Method>> CodesOf(Method) { return kMethodCodes; }
constexpr std::span<const ValueCode<TransferMode>> CodesOf(TransferMode) { return kTransferModeCodes; }
constexpr std::span<const ValueCode<UncompressKind>> CodesOf(UncompressKind) { return kUncompressCodes; }

// The stored value for |code|; nothing when no value has that code.
template <class E>
constexpr std::optional<E> ValueOfCode(int code) {
  for (const ValueCode<E>& entry : CodesOf(E{}))
    if (entry.code == code) return entry.value;
  return std::nullopt;
}

// The code for a stored value; nothing when no code stands for it.
template <class E>
constexpr std::optional<int> CodeOfValue(E value) {
  for (const ValueCode<E>& entry : CodesOf(E{}))
    if (entry.value == value) return entry.code;
  return std::nullopt;
}

// The code for a stored value, or the stored value itself when no code stands for it.
template <class E>
constexpr int CodeOrValue(E value) {
  return CodeOfValue(value).value_or(static_cast<int>(value));
}

}  // namespace ltc
