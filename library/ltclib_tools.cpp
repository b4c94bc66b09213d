// The C++ tool functions of the public tools header, over the platform's own.
#include "library/ltclib_tools.h"

#include <sys/stat.h>

#include "archive/entry_name.h"
#include "model/exceptions.h"
#include "platform/cp932.h"
#include "platform/folders.h"
#include "platform/limits.h"
#include "platform/secret_memory.h"
#include "platform/signal_cleanup.h"
#include "platform/temp_file.h"

// Puts the C++ tool functions on top of the platform layer. The text and folder functions pass
// their arguments straight through, while the two secret conversions write into a SecretText, so
// that a half-written result is wiped too. MadeFolder and SecretHold tie a signal registration and
// a process-wide hold to an object's lifetime. The assertions stop the build when a number in the
// public headers drifts from the library's own.
static_assert(ltc::kMaxTextBytes == LTC_MAX_TEXT_BYTES);
static_assert(ltc::kCodeBytes == LTC_CODE_BYTES);
static_assert(ltc::kFileNameBytes == LTC_FILE_NAME_BYTES);
// A UTF-16 unit takes at most two bytes in code page 932, so 259 units need 518.
static_assert(2 * ltc::kMaxDomTextUnits == LTC_READ_TEXT_BYTES);
static_assert(ltc::kLastErrorBytes == LTC_LAST_ERROR_BYTES);
static_assert(ltc::ua_error::kBadCairn == LTC_FORMAT_BAD_CAIRN);
static_assert(ltc::ua_error::kBadAttachment == LTC_FORMAT_BAD_ATTACHMENT);
static_assert(ltc::ua_error::kBadArchive == LTC_FORMAT_BAD_ARCHIVE);
static_assert(ltc::ua_error::kCodeNeeded == LTC_FORMAT_CODE_NEEDED);

namespace ltclib {

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) { return ltc::Cp932ToUtf8(cp932); }
std::optional<std::string> Utf8ToCp932(std::string_view utf8) { return ltc::Utf8ToCp932(utf8); }
std::optional<std::string> Utf16ToCp932(std::u16string_view utf16) { return ltc::Utf16ToCp932(utf16); }
std::string Cp932ToUtf8OrRaw(std::string_view cp932) { return ltc::Cp932ToUtf8OrRaw(cp932); }

std::size_t Cp932CharLength(std::string_view text, std::size_t pos) { return ltc::Cp932CharLength(text, pos); }
std::size_t FindCp932Char(std::string_view text, char c, std::size_t from) { return ltc::FindCp932Char(text, c, from); }
std::size_t FindDoubleDot(std::string_view text) { return ltc::FindDoubleDot(text); }
bool IsCarriableEntryName(std::string_view cp932Name) { return ltc::IsCarriableEntryName(cp932Name); }
std::string_view Cp932Prefix(std::string_view text, std::size_t maxBytes) { return ltc::Cp932Prefix(text, maxBytes); }

std::string TempFolder() { return ltc::TempFolder(); }
std::string ProgramDataFolder() { return ltc::ProgramDataFolder(); }

void InstallSignalCleanup() { ltc::InstallSignalCleanup(); }

std::optional<MadeFolder> MadeFolder::Make(const std::string& path, unsigned mode) {
  const ltc::SignalBlock block;  // the folder exists only with its registration
  // A folder that already exists makes mkdir fail as well, so only a folder created here is ever
  // registered for removal. The umask still applies: 0777 under umask 022 gives 0755.
  if (mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) return std::nullopt;
  return MadeFolder(std::make_unique<ltc::CleanupOnSignal>(path, ltc::CleanupOnSignal::Kind::kFolder));
}

// The constructor, moves and destructor are defined here because the header only declares
// CleanupOnSignal, and unique_ptr needs the complete type to delete it.
MadeFolder::MadeFolder(std::unique_ptr<ltc::CleanupOnSignal> cleanup) : cleanup_(std::move(cleanup)) {}
MadeFolder::MadeFolder(MadeFolder&& other) noexcept = default;
MadeFolder& MadeFolder::operator=(MadeFolder&& other) noexcept = default;
MadeFolder::~MadeFolder() = default;

SecretHold::SecretHold() { ltc::HoldSecrets(); }
// A copy takes a hold of its own, since its destructor will release one.
SecretHold::SecretHold(const SecretHold&) { ltc::HoldSecrets(); }
// Both sides already have their hold, so assignment takes and releases none.
SecretHold& SecretHold::operator=(const SecretHold&) = default;
SecretHold::~SecretHold() { ltc::ReleaseSecrets(); }

void WipeText(std::string& text) { ltc::WipeText(text); }

void HoldSecretsUntilExit() {
  // The static's initializer runs once, on the first call, and this hold has no matching release.
  static const bool held = (ltc::HoldSecrets(), true);
  (void)held;
}

std::optional<SecretText> Utf8ToCp932Secret(std::string_view utf8) {
  std::optional<SecretText> text(std::in_place);
  // Code page 932 takes no more bytes than UTF-8 for any character: one buffer suffices.
  text->resize(utf8.size());
  const std::optional<std::size_t> written = ltc::Utf8ToCp932Into(utf8, text->data(), text->size());
  if (!written) return std::nullopt;
  // Shrinking keeps the same buffer, so no unwiped copy arises. A half-width katakana, for
  // example, goes from three bytes to one.
  text->resize(*written);
  return text;
}

std::optional<SecretText> Cp932ToUtf8Secret(std::string_view cp932) {
  std::optional<SecretText> text(std::in_place);
  // No character of code page 932 takes more than three UTF-8 bytes.
  text->resize(3 * cp932.size());
  // A half-width katakana fills its three bytes; a two-byte kanji has six reserved and uses three.
  const std::optional<std::size_t> written = ltc::Cp932ToUtf8Into(cp932, text->data(), text->size());
  if (!written) return std::nullopt;
  text->resize(*written);
  return text;
}

}  // namespace ltclib
