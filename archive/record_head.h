#pragma once
// The head of one archive record: the compressed flag, the length of the plain
// (gzip) stream, the encrypted flag, the stored length S and a position check;
// the S data bytes follow.
#include <cstdint>
#include <optional>

#include "archive/archive_file.h"
#include "archive/archive_layout.h"
#include "archive/blowfish.h"

namespace ltc {

struct RecordHead {
  std::uint8_t compressed = 0, encrypted = 0;
  std::uint32_t plainLength = 0, storedLength = 0;

  // Both flags 0 or 1, and the data within |in| (which stands at the data).
  bool Sound(const ArchiveInput& in) const {
    return compressed <= 1 && encrypted <= 1 && storedLength <= in.remaining();
  }
};

enum class HeadCheck {
  kCompare,   // reading front to back: the position check must match the running value
  kPassOver,  // after a seek: the check is read over
};

// The head at the input's position; the input then stands at the record's data.
std::optional<RecordHead> ReadRecordHead(ArchiveInput& in, HeadCheck check);
// The head of the record at |offset| (its compressed flag), its check read over.
std::optional<RecordHead> ReadRecordHeadAt(ArchiveInput& in, std::int64_t offset);

// The head held in |bytes| (kRecordHeaderBytes of them), its check passed over.
RecordHead ParseRecordHead(const std::uint8_t* bytes);

// Writes |head| at the output's position, with the position check; the data follows.
bool WriteRecordHead(ArchiveOutput& out, const RecordHead& head);
// Overwrites the two lengths of the head written at |headAt| (once they are known).
bool PatchRecordLengths(ArchiveOutput& out, std::uint64_t headAt, std::uint32_t plainLength,
                        std::uint32_t storedLength);

// The length that the gzip trailer of the plain compressed record at |offset|
// gives (modulo 2^32); -1 when the record is encrypted, not compressed, too short
// for a gzip stream, or its trailer cannot be read.
std::int64_t RestoredLength(ArchiveInput& in, std::int64_t offset, const RecordHead& head);

// True when the first cipher block of an encrypted gzip record (the input
// standing at its data) opens to the gzip signature under |cipher|: a wrong key
// gives other bytes but for one key in 2^24.
bool OpensToGzip(ArchiveInput& in, const CBlowfish& cipher);
// The same for the first cipher block held in |stored| (kBlowfishBlockBytes).
bool BlockOpensToGzip(const std::uint8_t* stored, const CBlowfish& cipher);

}  // namespace ltc
