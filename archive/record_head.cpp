/*
 * Writes, patches and reads the fixed head before a record's data, and answers questions from the
 * data itself: the restored length from the gzip trailer, and whether a key opens the first block.
 * Writer, reader and parser share one field order and must change together. The functions that
 * seek or read move the input's position, so callers cannot count on it staying put.
 */
#include "archive/record_head.h"

#include <array>
#include <cstring>

#include "archive/gzip_format.h"
#include "archive/little_endian.h"

namespace ltc {
namespace {

constexpr std::uint8_t kGzipSignature[] = {kGzipMagic[0], kGzipMagic[1], kGzipDeflateMethod};
constexpr std::uint32_t kGzipLengthBytes = 4;  // the trailer's last word: the restored length

}  // namespace

bool WriteRecordHead(ArchiveOutput& out, const RecordHead& head) {
  return out.U8(head.compressed) && out.U32(head.plainLength) && out.U8(head.encrypted) &&
         out.U32(head.storedLength) && out.Check();
}

bool PatchRecordLengths(ArchiveOutput& out, std::uint64_t headAt, std::uint32_t plainLength,
                        std::uint32_t storedLength) {
  return out.PatchU32(headAt + kRecordPlainLengthAt, plainLength) &&
         out.PatchU32(headAt + kRecordStoredLengthAt, storedLength);
}

std::optional<RecordHead> ReadRecordHead(ArchiveInput& in, HeadCheck check) {
  RecordHead head;
  if (!in.U8(head.compressed) || !in.U32(head.plainLength) || !in.U8(head.encrypted) || !in.U32(head.storedLength))
    return std::nullopt;
  std::uint32_t word = 0;
  // In both modes the check is consumed, which leaves the input at the data; kPassOver drops the
  // word because after a seek there is no running value to compare.
  if (check == HeadCheck::kCompare ? !in.Check() : !in.U32(word)) return std::nullopt;
  return head;
}

RecordHead ParseRecordHead(const std::uint8_t* bytes) {
  // The initialisers follow the struct, both flags before both lengths, while in the bytes the
  // encrypted flag sits between the lengths, right after the four bytes of the plain length.
  return RecordHead{bytes[0], bytes[kRecordPlainLengthAt + 4], LoadLe32(bytes + kRecordPlainLengthAt),
                    LoadLe32(bytes + kRecordStoredLengthAt)};
}

std::optional<RecordHead> ReadRecordHeadAt(ArchiveInput& in, std::int64_t offset) {
  if (offset < 0 || !in.Seek(static_cast<std::uint64_t>(offset))) return std::nullopt;
  return ReadRecordHead(in, HeadCheck::kPassOver);
}

std::int64_t RestoredLength(ArchiveInput& in, std::int64_t offset, const RecordHead& head) {
  // Encrypted data hides the trailer, and the minimum length keeps the subtraction below within
  // the record. For 50 stored bytes the word read starts 46 bytes into the data.
  if (!head.compressed || head.encrypted || head.storedLength < kGzipMinimumBytes || offset < 0) return -1;
  const std::uint64_t trailer =
      static_cast<std::uint64_t>(offset) + kRecordHeaderBytes + head.storedLength - kGzipLengthBytes;
  std::uint32_t length = 0;
  if (!in.Seek(trailer) || !in.U32(length)) return -1;
  return length;
}

// Reads the block from the input, which then stands past it; a caller wanting the data from its
// start has to seek back.
bool OpensToGzip(ArchiveInput& in, const CBlowfish& cipher) {
  std::array<std::uint8_t, kBlowfishBlockBytes> block{};
  return in.Read(block.data(), block.size()) && BlockOpensToGzip(block.data(), cipher);
}

bool BlockOpensToGzip(const std::uint8_t* stored, const CBlowfish& cipher) {
  std::array<std::uint8_t, kBlowfishBlockBytes> block{};
  cipher.DecryptBuffer(stored, block.data(), kBlowfishBlockBytes);
  // Only the first three of the eight bytes are compared, as the gzip flags and time that follow
  // may differ between streams.
  return std::memcmp(block.data(), kGzipSignature, sizeof kGzipSignature) == 0;
}

}  // namespace ltc
