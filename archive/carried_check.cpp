#include "archive/carried_check.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_reader.h"
#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/carried_record.h"
#include "archive/progress_meter.h"
#include "archive/record_restore.h"
#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"
#include "platform/notify.h"

namespace ltc {
namespace {

namespace reason = archive_reason;

// The index position of the record |entry| names, or nothing when the archive
// holds no such record there any more.
std::optional<int> RecordOf(const ArchiveIndex& index, const ArchiveEntry& entry) {
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    const ArchiveEntry& e = index.entries[i];
    if (e.offset == entry.offset && e.recordSize == entry.recordSize && e.name == entry.name)
      return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

bool VerifyCarriedRecords(const CUAData& document, ArchiveFailure* failure) {
  std::vector<const Attachment*> carried;
  std::uint64_t total = 0;
  for (const Task* task : document.tasks)
    for (const Attachment* a : task->attachments)
      if (a->carried) {
        carried.push_back(a);
        total += static_cast<std::uint64_t>(a->entry.recordSize);
      }
  if (carried.empty()) return true;

  const std::optional<std::string> path = ToFileSystemPath(document.sourceArchivePath);
  if (document.sourceArchivePath.empty() || !path) {
    Fail(failure, reason::kNoSourceArchive);
    return false;
  }
  errno = 0;
  std::optional<ArchiveInput> in = ArchiveInput::Open(*path);
  if (!in) {
    if (errno != 0) NoteFileFailure(*path, errno);
    Fail(failure, reason::kCannotOpen);
    return RefuseCarried(*path, {});
  }
  ArchiveFailure found;
  ArchiveIndex index;
  if (!ReadArchiveIndex(*in, index, &found)) {
    if (failure) *failure = found;
    return RefuseCarried(*path, {});
  }

  const HeldCode& code = document.sourceArchiveCode;
  std::optional<CBlowfish> cipher;
  if (!code.empty()) cipher.emplace().SetKey(code.data(), code.length());
  ProgressMeter meter(total);
  bool ok = meter.Start();
  for (std::size_t k = 0; ok && k < carried.size(); ++k) {
    const ArchiveEntry& entry = carried[k]->entry;
    const std::optional<int> record = RecordOf(index, entry);
    if (!record) {
      Fail(failure, reason::kSourceChanged, entry.offset);
      return RefuseCarried(*path, entry.name);
    }
    CountingSink nothing;
    if (!RestoreRecord(*in, entry.offset, *record, cipher ? &*cipher : nullptr, nothing, &meter, failure)) {
      ok = false;
      if (!meter.cancelled()) return RefuseCarried(*path, entry.name);
    }
  }
  ok = ok && meter.Finish();
  if (meter.cancelled()) {
    Fail(failure, reason::kCancelled);
    ShowMessage(CUAException::MessageFor(ua_error::kUserCancelled));
    return false;
  }
  return ok;
}

}  // namespace ltc
