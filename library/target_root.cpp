#include "library/target_root.h"

#include "platform/cp932.h"
#include "platform/limits.h"
#include "platform/settings.h"

namespace ltc {
namespace {

constexpr std::string_view kGroup = "settings";
constexpr std::string_view kKey = "TargetRoot";
constexpr const char* kDefaultText = "ここに名前を入力してください";

}  // namespace

std::string ReadTargetRoot() {
  if (const auto stored = ReadSetting(kGroup, kKey)) {
    // A text that does not fit the 256-byte read buffer counts as unreadable.
    if (auto text = Utf8ToCp932(*stored); text && text->size() < kSettingBytes) return *text;
  }
  return Utf8ToCp932(kDefaultText).value_or(std::string());
}

void WriteTargetRoot(std::string_view text) {
  if (const auto utf8 = Cp932ToUtf8(text)) WriteSetting(kGroup, kKey, *utf8);
}

}  // namespace ltc
