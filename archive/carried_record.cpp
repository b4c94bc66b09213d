#include "archive/carried_record.h"

#include <optional>

#include "archive/cipher_stream.h"
#include "archive/record_head.h"
#include "archive/stream_pump.h"

namespace ltc {
namespace {

std::uint64_t Padded(std::uint64_t length) {
  return (length + kBlowfishBlockBytes - 1) / kBlowfishBlockBytes * kBlowfishBlockBytes;
}

// The name that stands just before |entry|'s offset, as every record writes it.
bool NameStandsBefore(ArchiveInput& source, const ArchiveEntry& entry) {
  const std::uint64_t nameBytes = entry.name.size();
  if (entry.offset < 0 || static_cast<std::uint64_t>(entry.offset) < nameBytes + 4) return false;
  std::uint32_t length = 0;
  std::string name;
  return source.Seek(static_cast<std::uint64_t>(entry.offset) - nameBytes - 4) && source.U32(length) &&
         length == nameBytes && source.Text(name, nameBytes) && name == entry.name;
}

}  // namespace

bool CarryRecord(ArchiveOutput& out, ArchiveInput& source, const ArchiveEntry& entry, const CarryKeys& keys,
                 ProgressMeter& meter, std::uint64_t& stored) {
  if (!NameStandsBefore(source, entry)) return false;
  const std::optional<RecordHead> head = ReadRecordHeadAt(source, entry.offset);
  if (!head || !head->Sound(source)) return false;
  const std::uint32_t plain = head->plainLength, length = head->storedLength;

  const bool asItIs = head->encrypted ? keys.target && keys.sameCode : !keys.target;
  if (asItIs) {
    if (!out.U8(head->compressed) || !out.U32(plain) || !out.U8(head->encrypted) || !out.U32(length) || !out.Check())
      return false;
    stored = length;
    return CopyArchiveRange(source, length, out, &meter);
  }

  // Re-keyed: the plain length stays, the stored length follows the new cipher.
  // Cipher blocks beyond the plain length (a check passes them) are left behind.
  if (head->encrypted ? !keys.source || length < Padded(plain) : length != plain) return false;
  const std::uint64_t newLength = keys.target ? Padded(plain) : plain;
  if (newLength > 0xFFFFFFFFu) return false;
  if (!out.U8(head->compressed) || !out.U32(plain) || !out.U8(keys.target ? 1 : 0) ||
      !out.U32(static_cast<std::uint32_t>(newLength)) || !out.Check())
    return false;
  const std::uint64_t dataStart = out.position();
  std::optional<EncryptingSink> encrypting;
  if (keys.target) encrypting.emplace(*keys.target, out);
  ByteSink& afterDecrypting = encrypting ? static_cast<ByteSink&>(*encrypting) : out;
  std::optional<DecryptingSink> decrypting;
  if (head->encrypted) decrypting.emplace(*keys.source, afterDecrypting, plain);
  ByteSink& first = decrypting ? static_cast<ByteSink&>(*decrypting) : afterDecrypting;
  if (!PumpArchive(source, length, first, &meter)) return false;
  if (decrypting && !decrypting->Finish()) return false;
  if (encrypting && !encrypting->Finish()) return false;
  stored = out.position() - dataStart;
  return stored == newLength;
}

}  // namespace ltc
