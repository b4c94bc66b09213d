#pragma once
// The codes (LTC_CODE_...) by which enumerated fields are given and read back,
// and the values stored for them.
#include <array>
#include <optional>

#include "library/ltclib.h"
#include "model/field_values.h"

namespace ltc {

template <class E>
struct ValueCode {
  int code;
  E value;
};

// The codes of the values of |E|, each value and each code once.
template <class E>
inline constexpr std::array<ValueCode<E>, 0> kCodes{};

template <>
inline constexpr auto kCodes<Location> = std::to_array<ValueCode<Location>>(
    {{LTC_CODE_LOCAL, Location::kLocal}, {LTC_CODE_REMOTE, Location::kRemote}});
template <>
inline constexpr auto kCodes<DestinationType> = std::to_array<ValueCode<DestinationType>>(
    {{LTC_CODE_SAVE, DestinationType::kSave}, {LTC_CODE_ZIP, DestinationType::kZip}});
template <>
inline constexpr auto kCodes<UpdateRule> = std::to_array<ValueCode<UpdateRule>>(
    {{LTC_CODE_UPDATE_NONE, UpdateRule::kNone}, {LTC_CODE_UPDATE_FORCE, UpdateRule::kForce},
     {LTC_CODE_UPDATE_UP2DATE, UpdateRule::kUp2date}, {LTC_CODE_UPDATE_IFNOTEXIST, UpdateRule::kIfNotExist}});
template <>
inline constexpr auto kCodes<Protocol> = std::to_array<ValueCode<Protocol>>(
    {{LTC_CODE_FTP, Protocol::kFtp}, {LTC_CODE_HTTP, Protocol::kHttp}, {LTC_CODE_ATTACHMENT, Protocol::kAttachment}});
template <>
inline constexpr auto kCodes<Method> = std::to_array<ValueCode<Method>>(
    {{LTC_CODE_GET, Method::kGet}, {LTC_CODE_MGET, Method::kMget}});
template <>
inline constexpr auto kCodes<TransferMode> = std::to_array<ValueCode<TransferMode>>(
    {{LTC_CODE_BINARY, TransferMode::kBinary}, {LTC_CODE_ASCII, TransferMode::kAscii},
     {LTC_CODE_AUTO, TransferMode::kAuto}});
// The reader also knows kinds without a code: lzh, gz and tgz.
template <>
inline constexpr auto kCodes<UncompressKind> = std::to_array<ValueCode<UncompressKind>>(
    {{LTC_CODE_UNCOMPRESS_NONE, UncompressKind::kNone}, {LTC_CODE_UNCOMPRESS_ZIP, UncompressKind::kZip}});

// The stored value for |code|; nothing when no value has that code.
template <class E>
constexpr std::optional<E> ValueOfCode(int code) {
  for (const ValueCode<E>& entry : kCodes<E>)
    if (entry.code == code) return entry.value;
  return std::nullopt;
}

// The code for a stored value; nothing when no code stands for it.
template <class E>
constexpr std::optional<int> CodeOfValue(E value) {
  for (const ValueCode<E>& entry : kCodes<E>)
    if (entry.value == value) return entry.code;
  return std::nullopt;
}

// The code for a stored value, or the stored value itself when no code stands for it.
template <class E>
constexpr int CodeOrValue(E value) {
  return CodeOfValue(value).value_or(static_cast<int>(value));
}

}  // namespace ltc
