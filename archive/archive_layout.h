#pragma once
// Where everything stands in an archive, front to back:
//   header     "CRAR", version 1, a reserved word 0, the seed, a check
//   task table the task count, each task's first attachment index, the attachment count
//   index      per record its offset (at the compressed flag) and size (head + data)
//   document   a check, the length, the Cairn XML text
//   records    per record a check, the name's length, the name, then the head
//              (see record_head.h) and the stored data
//   end        a closing check
// Every word is a little-endian 32-bit word (little_endian.h); a check adds the
// offset at which it stands to the running value (archive_file.h).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ltc {

inline constexpr std::uint8_t kArchiveMagic[4] = {'C', 'R', 'A', 'R'};
inline constexpr std::uint32_t kArchiveVersion = 1;
inline constexpr std::uint32_t kIndexEntryBytes = 8;  // offset, record size

// Record bytes from the compressed flag to the data: flag, plain length, flag, S, check.
inline constexpr std::uint32_t kRecordHeaderBytes = 14;
inline constexpr std::uint32_t kRecordPlainLengthAt = 1;   // after the compressed flag
inline constexpr std::uint32_t kRecordStoredLengthAt = 6;  // after the plain length and the encrypted flag

// True when |head| (|size| bytes, the file's first) begins with the archive's magic.
inline bool StartsWithArchiveMagic(const void* head, std::size_t size) {
  return size >= sizeof kArchiveMagic && std::memcmp(head, kArchiveMagic, sizeof kArchiveMagic) == 0;
}

}  // namespace ltc
