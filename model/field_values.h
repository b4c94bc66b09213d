#pragma once
// The values of the document's enumerated fields, and the name the Cairn format
// gives each: the one place these names are written. A field may still hold a
// value outside its enumeration (an underlying int kept as it was given).
#include <array>
#include <optional>
#include <string_view>

namespace ltc {

enum class TransferMode : int { kAuto = 0, kAscii = 1, kBinary = 2 };
enum class UpdateRule : int { kNone = 0, kForce = 1, kUp2date = 2, kIfNotExist = 3 };
enum class UncompressKind : int { kNone = 0, kZip = 1, kLzh = 2, kGz = 3, kTgz = 4 };
enum class Method : int { kGet = 0, kMget = 1 };
enum class DestinationType : int { kSave = 0, kZip = 1 };
enum class Protocol : int { kHttp = 0, kFtp = 1, kAttachment = 2 };
// The two texts of the document's local-location flag (1 local, 0 remote).
enum class Location : int { kRemote = 0, kLocal = 1 };

template <class E>
struct ValueName {
  E value;
  const char* name;
};

// The names of the values of |E|: those the format names, each once; a value
// left out (no update rule, no uncompress kind) is written as no text at all.
template <class E>
inline constexpr std::array<ValueName<E>, 0> kNames{};

template <>
inline constexpr auto kNames<TransferMode> = std::to_array<ValueName<TransferMode>>(
    {{TransferMode::kAuto, "auto"}, {TransferMode::kAscii, "ascii"}, {TransferMode::kBinary, "binary"}});
template <>
inline constexpr auto kNames<UpdateRule> = std::to_array<ValueName<UpdateRule>>(
    {{UpdateRule::kForce, "force"}, {UpdateRule::kUp2date, "up2date"}, {UpdateRule::kIfNotExist, "ifnotexist"}});
template <>
inline constexpr auto kNames<UncompressKind> = std::to_array<ValueName<UncompressKind>>(
    {{UncompressKind::kZip, "zip"}, {UncompressKind::kLzh, "lzh"}, {UncompressKind::kGz, "gz"},
     {UncompressKind::kTgz, "tgz"}});
template <>
inline constexpr auto kNames<Method> = std::to_array<ValueName<Method>>(
    {{Method::kGet, "get"}, {Method::kMget, "mget"}});
template <>
inline constexpr auto kNames<DestinationType> = std::to_array<ValueName<DestinationType>>(
    {{DestinationType::kSave, "save"}, {DestinationType::kZip, "zip"}});
template <>
inline constexpr auto kNames<Protocol> = std::to_array<ValueName<Protocol>>(
    {{Protocol::kHttp, "http"}, {Protocol::kFtp, "ftp"}, {Protocol::kAttachment, "attach"}});
template <>
inline constexpr auto kNames<Location> = std::to_array<ValueName<Location>>(
    {{Location::kRemote, "remote"}, {Location::kLocal, "local"}});

// The name of |value|, or null when the format names no such value.
template <class E>
constexpr const char* NameOf(E value) {
  for (const ValueName<E>& entry : kNames<E>)
    if (entry.value == value) return entry.name;
  return nullptr;
}

// The value named exactly |name|, or nothing.
template <class E>
constexpr std::optional<E> ValueNamed(std::string_view name) {
  for (const ValueName<E>& entry : kNames<E>)
    if (name == entry.name) return entry.value;
  return std::nullopt;
}

}  // namespace ltc
