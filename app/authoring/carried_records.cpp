#include "app/authoring/carried_records.h"

#include <algorithm>

#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

// "attachment <name>, record <k> at offset <offset>: <what>", records counted from 1.
std::string RecordReason(const RecordFacts& record, std::size_t index, const text::Shown& what) {
  return text::Format(text::kRecordAttachment, ltclib::Cp932ToUtf8OrRaw(record.name)) +
         text::Format(text::kRecordPlace, std::to_string(index + 1), std::to_string(record.offset)) + text::Tr(what);
}

}  // namespace

std::optional<std::string> UnsafeRecordName(const std::vector<RecordFacts>& records) {
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!ltclib::IsCarriableEntryName(records[i].name)) return RecordReason(records[i], i, text::kRecordUnsafeName);
  return std::nullopt;
}

std::optional<std::string> UnnamedRecord(const std::vector<RecordFacts>& records, const std::vector<ItemEntry>& items) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const bool named = std::any_of(items.begin(), items.end(), [&](const ItemEntry& entry) {
      return entry.IsCarried() && entry.carried.offset == records[i].offset;
    });
    if (!named) return RecordReason(records[i], i, text::kRecordUnnamed);
  }
  return std::nullopt;
}

}  // namespace ltpk
