#include "app/authoring/library_save.h"

#include <cstring>
#include <optional>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/messages.h"
#include "app/authoring/progress_relay.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

std::string Caption() { return text::Tr(text::kCaptionError); }

// While it lives, what the library shows is kept, to be shown when the save is over;
// the hook that was installed before comes back afterwards.
class HeldMessages {
 public:
  HeldMessages() {
    GetMessageHook(&previousHook_, &previousContext_);
    SetMessageHook(&HeldMessages::Hold, this);
  }
  ~HeldMessages() { SetMessageHook(previousHook_, previousContext_); }
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  const std::vector<std::string>& texts() const { return texts_; }

 private:
  static void Hold(const char* cp932, void* context) {
    static_cast<HeldMessages*>(context)->texts_.push_back(ltclib::Cp932ToUtf8OrRaw(cp932 ? cp932 : ""));
  }

  std::vector<std::string> texts_;
  LTCMessageHook previousHook_ = nullptr;
  void* previousContext_ = nullptr;
};

// What is wrong with the item a failure names, as the user is told it.
std::string ItemProblemText(int problem) {
  switch (problem) {
    case LTC_ITEM_NAME_NOT_CARRIED: return text::Tr(text::kItemNameNotCarried);
    case LTC_ITEM_TEXT_TOO_LONG: return text::Tr(text::kItemTextTooLong);
    case LTC_ITEM_TEXT_NOT_WRITABLE: return text::Tr(text::kItemTextNotWritable);
    case LTC_ITEM_FILE_UNREADABLE: return text::Tr(text::kItemFileUnreadable);
    case LTC_ITEM_RECORD_NOT_SOUND: return text::Tr(text::kItemRecordNotSound);
    default: return {};
  }
}

// The informative text of a failed save (UTF-8): the file the library names, the
// system's reason and the item refused, one a line. A failure that names no file
// shows no file: the save's target is not necessarily the file that failed.
std::string FailureDetailText(const LTCFailureDetail& detail) {
  std::vector<std::string> lines;
  if (detail.path && *detail.path)
    lines.push_back(text::Format(text::kFailurePath, ltclib::Cp932ToUtf8OrRaw(detail.path)));
  // The reason in the user's language where the system has it.
  std::string reason = detail.systemError != 0 ? std::strerror(detail.systemError) : "";
  if (reason.empty() && detail.systemReason) reason = detail.systemReason;
  if (reason.empty() && detail.reason) reason = detail.reason;
  if (!reason.empty()) lines.push_back(text::Format(text::kFailureReason, reason));
  if (detail.item && *detail.item)
    lines.push_back(text::Format(text::kFailureItem, ltclib::Cp932ToUtf8OrRaw(detail.item)) +
                    ItemProblemText(detail.itemProblem));
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

}  // namespace

SaveOutcome SaveWithLibrary(const LibraryLink& library, int document, const std::string& utf8Path, int kind,
                            UserInterface& ui, SaveProgressSink* progress) {
  const auto path = ltclib::Utf8ToCp932(utf8Path);
  if (!path) {
    ui.ShowMessage(text::Format(text::kPathNotCp932, utf8Path), Caption(), MessageIcon::kStop);
    return SaveOutcome::kFailed;
  }
  bool saved = false;
  bool stopped = false;
  std::vector<std::string> told;
  {
    HeldMessages messages;
    ProgressRelay relay(progress);
    saved = library.ops->SaveDocument(library.handle, document, path->c_str(), kind) == 1;
    stopped = relay.stopped();
    if (progress) progress->Finished();
    told = messages.texts();
  }
  if (saved) {
    for (const std::string& message : told) ui.ShowMessage(message, Caption(), MessageIcon::kStop);
    return SaveOutcome::kSaved;
  }
  // A stop the user asked for is no error: the library's report of it stays unshown.
  if (stopped) return SaveOutcome::kStopped;
  if (told.empty()) told.push_back(text::Tr(text::kSaveFailed));
  for (std::size_t i = 0; i + 1 < told.size(); ++i) ui.ShowMessage(told[i], Caption(), MessageIcon::kStop);
  LTCFailureDetail detail{};
  GetFailureDetail(&detail);
  ui.ShowDetailedMessage(told.back(), FailureDetailText(detail), Caption(), MessageIcon::kStop);
  return SaveOutcome::kFailed;
}

}  // namespace ltpk
