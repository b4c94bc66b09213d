#include "cli/terminal_interface.h"

#include <algorithm>
#include <cstdlib>

#include "app/authoring/messages.h"
#include "cli/code_source.h"
#include "cli/library_text.h"
#include "cli/terminal.h"

namespace ltpk::cli {

void TerminalInterface::ShowMessage(const std::string& text, const std::string&, MessageIcon) {
  // The save-name dialog's own prompts have no dialog here: the caller reports the
  // conflict, naming both items.
  if (text == text::kSaveNameConflict || text == text::kSaveNameStillConflicts) return;
  if (text == text::kArchiveCodeWrong && codeRefusalTeller_ && codeRefusalTeller_()) return;
  // A row of the library's that the authoring logic passes on is shown in the run's language.
  const std::string shown = LibraryText(text);
  if (currentItem_.empty() || shown.find(currentItem_) != std::string::npos) PrintError(shown);
  else PrintError(currentItem_ + ": " + shown);
}

void TerminalInterface::PrintLastDetail() const {
  if (!lastDetail_.empty()) PrintError(LibraryText(lastDetail_));
}

bool TerminalInterface::AskOkCancel(const std::string&, const std::string&) { return true; }

bool TerminalInterface::EditSaveName(SaveNameFields& fields) {
  const std::string* name = SaveNameFor(fields.source);
  // One answer per item: a refused answer is not given again.
  if (!name || !answered_.insert(fields.source).second) return false;
  fields.saveName = *name;
  return true;
}

std::string TerminalInterface::ChooseSaveFile(const SaveFileRequest&) { return {}; }

bool TerminalInterface::SendMail(const std::string&) { return false; }

std::optional<ltclib::SecretText> TerminalInterface::AskCode(const std::string&) {
  if (codeGiven_ && (codeFile_ || std::getenv(kCodeVariable))) return std::nullopt;
  codeGiven_ = true;
  std::string failure;
  const std::optional<Secret> code = ObtainCode(codeFile_, false, &failure);
  if (!code) {
    PrintError(failure);
    return std::nullopt;
  }
  givenCode_ = code->text;
  return code->text;
}

const std::string* TerminalInterface::SaveNameFor(const std::string& source) const {
  const auto it = saveNames_.find(source);
  return it == saveNames_.end() ? nullptr : &it->second;
}

std::vector<std::string> TerminalInterface::UnusedSaveNames(const std::vector<std::string>& sources) const {
  std::vector<std::string> unused;
  // Reports items that were given a save name but are not among the sources.
  for (const auto& [item, name] : saveNames_)
    if (std::find(sources.begin(), sources.end(), item) == sources.end()) unused.push_back(item);
  return unused;
}

}  // namespace ltpk::cli
