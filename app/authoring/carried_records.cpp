#include "app/authoring/carried_records.h"

#include <unordered_set>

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
  // One set of the named offsets, not a scan of the items per record (quadratic).
  std::unordered_set<decltype(RecordFacts::offset)> named;
  named.reserve(items.size());
  for (const ItemEntry& entry : items)
    if (entry.IsCarried()) named.insert(entry.carried->offset);
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!named.contains(records[i].offset)) return RecordReason(records[i], i, text::kRecordUnnamed);
  return std::nullopt;
}

}  // namespace ltpk
