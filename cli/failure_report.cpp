/*
 * Turns the library's record of its latest failure into error lines for the user.
 * PrintFailureDetail prints the system's reason first when there is one, then at most one of three
 * forms: an unsound archive record, a refused item with its fix, or a bare reason. The two
 * callbacks translate the library's item text and record number into names the user knows.
 */
#include "cli/failure_report.h"

#include "cli/cli_text.h"
#include "cli/library_reader.h"
#include "cli/library_text.h"
#include "cli/printable.h"
#include "cli/terminal.h"
#include "library/ltclib.h"

namespace ltpk::cli {
namespace {

// How the user mends an item the library refused.
std::string Fix(const LTCFailureDetail& d, const ItemLookup& item) {
  switch (d.itemProblem) {
    case LTC_ITEM_NAME_NOT_CARRIED: return msg::Format(msg::kFixSaveName, item.shown);
    case LTC_ITEM_TEXT_TOO_LONG:
    case LTC_ITEM_TEXT_NOT_WRITABLE:
      return item.isSaveName ? msg::Format(msg::kFixSaveName, item.shown) : std::string(msg::kFixItem);
    case LTC_ITEM_FILE_UNREADABLE: return std::string(msg::kFixFile);
    // The empty result makes PrintFailureDetail skip the fix line.
    default: return {};
  }
}

}  // namespace

void PrintFailureDetail(const FindItem& findItem, const NameRecord& nameRecord) {
  LTCFailureDetail d{};
  if (GetFailureDetail(&d) != 1) return;
  const std::string path = Utf8(d.path);
  const std::string_view file = path.empty() ? std::string_view(msg::kSomeFile) : std::string_view(path);
  if (d.systemError != 0) PrintError(msg::Format(msg::kFailedFile, file, Utf8(d.systemReason)));
  // Tested before the general item branch, because d.item holds a record's name here, which
  // findItem would look up as an item of the document.
  if (*d.item && d.itemProblem == LTC_ITEM_RECORD_NOT_SOUND) {
    // A record of the archive a save carries from: the archive, the record's name, what was found.
    PrintError(msg::Format(msg::kFailedFile, file,
                           msg::Format(msg::kFailedRecord, Printable(Utf8(d.item)),
                                                       DetailReason(Utf8(d.reason), d.offset, d.record))));
  } else if (*d.item) {
    ItemLookup item = findItem ? findItem(d.item) : ItemLookup{};
    // An empty lookup falls back to the library's text, so the message still names something.
    if (item.shown.empty()) item.shown = Utf8(d.item);
    const std::string reason = DetailReason(Utf8(d.reason), d.offset, d.record);
    PrintError(item.isSaveName ? msg::Format(msg::kFailedSaveName, item.shown, Utf8(d.item), reason)
                               : msg::Format(msg::kFailedItem, item.shown, reason));
    const std::string fix = Fix(d, item);
    if (!fix.empty()) PrintError(fix);
  } else if (*d.reason) {
    // Records count from 0, so a negative number is never passed to nameRecord.
    const std::string record = nameRecord && d.record >= 0 ? nameRecord(d.record) : std::string();
    const std::string found = DetailReason(Utf8(d.reason), d.offset, d.record);
    const std::string reason = record.empty() ? found : msg::Format(msg::kFailedRecord, Printable(record), found);
    // The path is left out when it is unknown or the system error line has already named the file.
    PrintError(path.empty() || d.systemError != 0 ? reason : msg::Format(msg::kFailedFile, path, reason));
  }
}

}  // namespace ltpk::cli
