#pragma once
// Unpacking the records that a loaded document names: planned and checked
// first, then restored all or nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/blowfish.h"
#include "archive/progress_meter.h"
#include "model/uadata.h"

namespace ltc {

// One record that an extraction writes.
struct PlannedRecord {
  std::size_t entry = 0;          // in the archive's index
  std::string fileName;           // file-system form of its name
  std::uint64_t recordedSize = 0;  // what the document records for it (1604); 0: nothing
  std::int64_t restoredSize = -1;  // what it restored to; -1 until it is restored
};

// The records that the attachments of |document| name (each record once, in
// index order), with the sizes the document records. False, with the record
// in |failure|, when a named record's name is no plain file name.
bool PlanExtraction(const std::vector<ArchiveEntry>& entries, const CUAData& document,
                    std::vector<PlannedRecord>& plan, ArchiveFailure* failure);

// The records (from 0) that no attachment of |document| names.
std::vector<std::size_t> UnnamedRecords(const std::vector<ArchiveEntry>& entries, const CUAData& document);

// The size a document records for |a| (1604); 0 when it records none (the
// reader clamps larger numbers to INT_MAX, which therefore says nothing).
std::uint64_t RecordedSize(const Attachment& a);
// Whether a record restored to |restored| bytes (-1: not restored) disagrees
// with the size |recorded| (0: none) the document records for it: compared
// modulo 2^32, as the document's number holds no more.
bool SizeDisagrees(std::uint64_t recorded, std::int64_t restored);

// Restores every planned record of |in| as an extraction would, keeping
// nothing: names longer than a file name may be (NAME_MAX bytes of the file
// system's form) are refused, check values and lengths verified, and each
// record's restoredSize set. Every encrypted record is tested with the code
// before any is restored.
bool VerifyPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries, std::vector<PlannedRecord>& plan,
                   const CBlowfish* cipher, ProgressMeter* meter, ArchiveFailure* failure);

// What an extraction meets in the folder: files of the records' names replaced,
// or the whole extraction refused when one is there at the commit.
enum class FilesInTheWay { kReplace, kRefuse };

// Writes every planned record into |folder| (a file-system path), all or
// nothing. Before anything is written, the code is tested against every
// encrypted record and every name against the folder's limits (the longest
// file name and path); each record is then restored into a file without a name
// in the folder (a hidden one of mode 0600 where the file system has none)
// while the folder's free space is watched, and only when all of them were
// restored cleanly are they put in place together (FolderCommit). On failure,
// the reason and record in |failure|, no file of the folder is changed and no
// new file is left.
bool ExtractPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries, std::vector<PlannedRecord>& plan,
                    const std::string& folder, FilesInTheWay inTheWay, const CBlowfish* cipher,
                    ProgressMeter* meter, ArchiveFailure* failure);

}  // namespace ltc
