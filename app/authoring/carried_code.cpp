/*
 * Works out which code opens the encrypted records that the items carry, and hands it to the
 * library before a save. The test in CodeOpensCarried is the base of the rest: the prompt repeats
 * until it passes, and settling tries the known codes with it before it asks the user. Codes are
 * compared as CP932 bytes, so typed text is converted first.
 */
#include "app/authoring/carried_code.h"

#include <algorithm>
#include <map>

#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

bool IsEncryptedCarried(const ItemEntry& entry) { return entry.IsCarried() && entry.carried->encrypted; }

}  // namespace

bool CarriesEncrypted(const std::vector<ItemEntry>& items) {
  return std::any_of(items.begin(), items.end(), IsEncryptedCarried);
}

bool CodeOpensCarried(const std::vector<ItemEntry>& items, std::string_view code, const LibraryLink& library) {
  // An empty code fails here even when no item is encrypted, so an opened code that is not known
  // falls through to the next choice in SettleCarriedCode.
  if (code.empty() || code.size() > LTC_CODE_BYTES) return false;
  // The encrypted records of each archive, tested with one open of it.
  std::map<std::string, std::vector<long long>> offsets;
  for (const ItemEntry& entry : items)
    if (IsEncryptedCarried(entry)) offsets[entry.carried->archive].push_back(entry.carried->offset);
  return std::all_of(offsets.begin(), offsets.end(), [&](const auto& archive) {
    const std::vector<int> results = ltclib::TestArchiveCodes(library.handle, archive.first, archive.second, code);
    // An empty result counts as failure; all_of alone would accept it.
    return !results.empty() && std::ranges::all_of(results, [](int r) { return r == LTC_RECORD_SOUND; });
  });
}

std::optional<ltclib::SecretText> AskCarriedCode(const std::vector<ItemEntry>& items, const std::string& archiveName,
                                                 const LibraryLink& library, UserInterface& ui) {
  for (;;) {
    const std::optional<ltclib::SecretText> typed = ui.AskCode(text::Format(text::kArchiveCodePrompt, archiveName));
    if (!typed) return std::nullopt;
    std::optional<ltclib::SecretText> code = ltclib::Utf8ToCp932Secret(*typed);
    // Text with no CP932 form gets the same message as a wrong code, and the question is put
    // again.
    if (code && CodeOpensCarried(items, *code, library)) return code;
    ui.ShowMessage(text::Tr(text::kArchiveCodeWrong), text::Tr(text::kCaptionError), MessageIcon::kStop);
  }
}

bool SettleCarriedCode(const DocumentFields& fields, const std::vector<ItemEntry>& items, const LibraryLink& library,
                       UserInterface& ui, ltclib::SecretText* settled) {
  const auto carried = std::find_if(items.begin(), items.end(), IsEncryptedCarried);
  if (carried == items.end()) return true;
  std::optional<ltclib::SecretText> code;
  if (CodeOpensCarried(items, fields.openedCode, library)) {
    code = fields.openedCode;
  } else if (fields.encrypt && CodeOpensCarried(items, fields.code, library)) {
    code = fields.code;
  } else {
    const std::string& archive = carried->carried->archive;
    const std::size_t slash = archive.rfind('/');
    // "/docs/a.cra" gives "a.cra"; a path without a slash is kept whole.
    const std::string name = archive.substr(slash == std::string::npos ? 0 : slash + 1);
    code = AskCarriedCode(items, ltclib::Cp932ToUtf8OrRaw(name), library, ui);
  }
  if (!code) return false;
  *settled = *code;
  return SetCarriedCode(library.handle, code->data(), static_cast<int>(code->size())) == 1;
}

}  // namespace ltpk
