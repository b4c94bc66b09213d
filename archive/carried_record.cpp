#include "archive/carried_record.h"

#include <optional>

#include "archive/cipher_stream.h"
#include "archive/record_head.h"
#include "archive/stream_pump.h"
#include "platform/failure_detail.h"

namespace ltc {
namespace {

// The name that stands just before |entry|'s offset, as every record writes it.
bool NameStandsBefore(ArchiveInput& source, const ArchiveEntry& entry) {
  const std::uint64_t nameBytes = entry.name.size();
  if (entry.offset < 0 || static_cast<std::uint64_t>(entry.offset) < nameBytes + 4) return false;
  std::uint32_t length = 0;
  std::string name;
  return source.Seek(static_cast<std::uint64_t>(entry.offset) - nameBytes - 4) && source.U32(length) &&
         length == nameBytes && source.Text(name, nameBytes) && name == entry.name;
}

// Why copying the data failed: a cancel, the output's refusal (noted by the file
// that failed), or else the source, which ended early: it changed meanwhile.
bool DataFailed(const ProgressMeter& meter, std::int64_t offset, int record, ArchiveFailure* failure) {
  if (meter.cancelled()) return Fail(failure, archive_reason::kCancelled, offset, record);
  if (LastFailureDetail().systemError != 0) return false;
  return Fail(failure, archive_reason::kSourceChanged, offset, record);
}

}  // namespace

bool CarryRecord(ArchiveOutput& out, ArchiveInput& source, const ArchiveEntry& entry, int record,
                 const CarryKeys& keys, ProgressMeter& meter, std::uint64_t& stored, ArchiveFailure* failure) {
  namespace reason = archive_reason;
  const std::int64_t at = entry.offset;
  if (!NameStandsBefore(source, entry)) return Fail(failure, reason::kSourceChanged, at, record);
  const std::optional<RecordHead> head = ReadRecordHeadAt(source, entry.offset);
  if (!head) return Fail(failure, reason::kSourceChanged, at, record);
  if (head->compressed > 1 || head->encrypted > 1) return Fail(failure, reason::kBadFlag, at, record);
  if (!head->Sound(source)) return Fail(failure, reason::kStoredExceedsFile, at, record);
  const std::uint32_t plain = head->plainLength, length = head->storedLength;

  const bool asItIs = head->encrypted ? keys.target && keys.sameCode : !keys.target;
  if (asItIs) {
    if (!WriteRecordHead(out, *head)) return false;
    stored = length;
    return CopyArchiveRange(source, length, out, &meter) || DataFailed(meter, at, record, failure);
  }

  // Re-keyed: the plain length stays, the stored length follows the new cipher.
  // Cipher blocks beyond the plain length (a check passes them) are left behind.
  if (head->encrypted && !keys.source) return Fail(failure, reason::kCodeNeeded, at, record);
  if (head->encrypted ? length < WholeBlowfishBlocks(plain) : length != plain)
    return Fail(failure, reason::kLengthsDisagree, at, record);
  const std::uint64_t newLength = keys.target ? WholeBlowfishBlocks(plain) : plain;
  if (newLength > 0xFFFFFFFFu) return Fail(failure, reason::kRecordTooLarge, at, record);
  if (!WriteRecordHead(out, RecordHead{head->compressed, static_cast<std::uint8_t>(keys.target ? 1 : 0), plain,
                                       static_cast<std::uint32_t>(newLength)}))
    return false;
  const std::uint64_t dataStart = out.position();
  std::optional<EncryptingSink> encrypting;
  if (keys.target) encrypting.emplace(*keys.target, out);
  ByteSink& afterDecrypting = encrypting ? static_cast<ByteSink&>(*encrypting) : out;
  std::optional<DecryptingSink> decrypting;
  if (head->encrypted) decrypting.emplace(*keys.source, afterDecrypting, plain);
  ByteSink& first = decrypting ? static_cast<ByteSink&>(*decrypting) : afterDecrypting;
  if (!PumpArchive(source, length, first, &meter)) return DataFailed(meter, at, record, failure);
  if (decrypting && !decrypting->Finish()) return false;
  if (encrypting && !encrypting->Finish()) return false;
  stored = out.position() - dataStart;
  return stored == newLength || Fail(failure, reason::kSourceChanged, at, record);
}

bool RefuseCarried(const std::string& fileSystemPath, const std::string& recordName) {
  NoteFileReason(fileSystemPath, {});
  if (!recordName.empty()) NoteItemFailure(recordName, ItemProblem::kRecordNotSound, {});
  return false;
}

}  // namespace ltc
