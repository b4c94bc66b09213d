#include "app/authoring/carried_records.h"

#include <algorithm>

#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

// "attachment <name>, record <k> at offset <offset>: <what>", records counted from 1.
std::string RecordReason(const RecordFacts& record, std::size_t index, std::string_view what) {
  return text::Format(text::kRecordAttachment, ltclib::Cp932ToUtf8OrRaw(record.name)) +
         text::Format(text::kRecordPlace, std::to_string(index + 1), std::to_string(record.offset)) + std::string(what);
}

}  // namespace

std::optional<std::string> RecordsRefusal(const std::vector<RecordFacts>& records, const std::vector<ItemEntry>& items) {
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!ltclib::IsCarriableEntryName(records[i].name)) return RecordReason(records[i], i, text::kRecordUnsafeName);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const bool named = std::any_of(items.begin(), items.end(), [&](const ItemEntry& entry) {
      return entry.IsCarried() && entry.carried.offset == records[i].offset;
    });
    if (!named) return RecordReason(records[i], i, text::kRecordUnnamed);
  }
  return std::nullopt;
}

std::optional<DamagedRecord> FirstDamagedRecord(const std::vector<ItemEntry>& items, const std::string& code) {
  for (const ItemEntry& entry : items) {
    if (!entry.IsCarried()) continue;
    const char* const key = entry.carried.encrypted && !code.empty() ? code.c_str() : nullptr;
    const int keyLength = key ? static_cast<int>(code.size()) : 0;
    if (VerifyArchiveRecord(entry.carried.archive.c_str(), entry.carried.offset, key, keyLength) == LTC_RECORD_SOUND)
      continue;
    LTCFailureDetail detail{};
    GetFailureDetail(&detail);
    // What was found, without the place in the file, which the record's own replaces.
    std::string_view what = detail.reason ? detail.reason : "";
    if (const std::size_t colon = what.find(": "); what.starts_with("at offset ") && colon != std::string_view::npos)
      what.remove_prefix(colon + 2);
    std::vector<RecordFacts> records;
    ReadArchiveRecords(
        entry.carried.archive.c_str(),
        [](const LTCArchiveRecord* record, void* context) {
          static_cast<std::vector<RecordFacts>*>(context)->push_back({record->name ? record->name : "", record->offset});
        },
        &records);
    const auto record = std::find_if(records.begin(), records.end(),
                                     [&](const RecordFacts& r) { return r.offset == entry.carried.offset; });
    const RecordFacts facts = record != records.end() ? *record : RecordFacts{entry.carried.name, entry.carried.offset};
    const std::size_t index = static_cast<std::size_t>(record - records.begin());
    return DamagedRecord{entry.SaveNameUtf8(), RecordReason(facts, index, ltclib::Cp932ToUtf8OrRaw(what))};
  }
  return std::nullopt;
}

}  // namespace ltpk
