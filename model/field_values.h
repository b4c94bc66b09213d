#pragma once
// The values of the document's enumerated fields, and the name the Cairn format
// gives each: the one place these names are written. A field may still hold a
// value outside its enumeration (an underlying int kept as it was given).
#include <optional>
#include <span>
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

// The values the format names; a value left out (no update rule, no uncompress
// kind) is written as no text at all.
inline constexpr ValueName<TransferMode> kTransferModeNames[] = {
    {TransferMode::kAuto, "auto"}, {TransferMode::kAscii, "ascii"}, {TransferMode::kBinary, "binary"}};
inline constexpr ValueName<UpdateRule> kUpdateRuleNames[] = {
    {UpdateRule::kForce, "force"}, {UpdateRule::kUp2date, "up2date"}, {UpdateRule::kIfNotExist, "ifnotexist"}};
inline constexpr ValueName<UncompressKind> kUncompressNames[] = {{UncompressKind::kZip, "zip"},
                                                                 {UncompressKind::kLzh, "lzh"},
                                                                 {UncompressKind::kGz, "gz"},
                                                                 {UncompressKind::kTgz, "tgz"}};
inline constexpr ValueName<Method> kMethodNames[] = {{Method::kGet, "get"}, {Method::kMget, "mget"}};
inline constexpr ValueName<DestinationType> kDestinationTypeNames[] = {{DestinationType::kSave, "save"},
                                                                       {DestinationType::kZip, "zip"}};
inline constexpr ValueName<Protocol> kProtocolNames[] = {
    {Protocol::kHttp, "http"}, {Protocol::kFtp, "ftp"}, {Protocol::kAttachment, "attach"}};
inline constexpr ValueName<Location> kLocationNames[] = {{Location::kRemote, "remote"}, {Location::kLocal, "local"}};

// The table of each enumeration, found by its type.
constexpr std::span<const ValueName<TransferMode>> NamesOf(TransferMode) { return kTransferModeNames; }
constexpr std::span<const ValueName<UpdateRule>> NamesOf(UpdateRule) { return kUpdateRuleNames; }
constexpr std::span<const ValueName<UncompressKind>> NamesOf(UncompressKind) { return kUncompressNames; }
constexpr std::span<const ValueName<Method>> NamesOf(Method) { return kMethodNames; }
constexpr std::span<const ValueName<DestinationType>> NamesOf(DestinationType) { return kDestinationTypeNames; }
constexpr std::span<const ValueName<Protocol>> NamesOf(Protocol) { return kProtocolNames; }
constexpr std::span<const ValueName<Location>> NamesOf(Location) { return kLocationNames; }

// The name of |value|, or null when the format names no such value.
template <class E>
constexpr const char* NameOf(E value) {
  for (const ValueName<E>& entry : NamesOf(E{}))
    if (entry.value == value) return entry.name;
  return nullptr;
}

// The value named exactly |name|, or nothing.
template <class E>
constexpr std::optional<E> ValueNamed(std::string_view name) {
  for (const ValueName<E>& entry : NamesOf(E{}))
    if (name == entry.name) return entry.value;
  return std::nullopt;
}

}  // namespace ltc
