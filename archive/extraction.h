#pragma once
// Unpacking the records that a loaded document names: planned and checked
// first, then restored all or nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/archive_reader.h"
#include "archive/blowfish.h"
#include "archive/progress_meter.h"
#include "model/uadata.h"

namespace ltc {

// One record that an extraction writes.
struct PlannedRecord {
  std::size_t entry = 0;          // in the archive's index
  std::string fileName;           // file-system form of its name
  std::uint64_t recordedSize = 0;  // what the document records for it (1604); 0: nothing
};

// The records that the attachments of |document| name (each record once, in
// index order), with the sizes the document records. False, with the record
// in |failure|, when a named record's name is no plain file name.
bool PlanExtraction(const std::vector<ArchiveEntry>& entries, const CUAData& document,
                    std::vector<PlannedRecord>& plan, ArchiveFailure* failure);

// The records (from 0) that no attachment of |document| names.
std::vector<std::size_t> UnnamedRecords(const std::vector<ArchiveEntry>& entries, const CUAData& document);

// Restores every planned record of |in| as an extraction would, keeping
// nothing: check values, lengths and recorded sizes are verified. Every
// encrypted record is tested with the code before any is restored.
bool VerifyPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries, const std::vector<PlannedRecord>& plan,
                   const CBlowfish* cipher, ProgressMeter* meter, ArchiveFailure* failure);

// Writes every planned record into |folder| (a file-system path), all or
// nothing: the code is tested against every encrypted record and the recorded
// sizes against the folder's free space first; each record is restored into a
// temporary file in the folder, and only when all of them were restored
// cleanly are they renamed into place (replacing files of those names). On
// failure no file of the folder is changed and no temporary file is left.
bool ExtractPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries,
                    const std::vector<PlannedRecord>& plan, const std::string& folder, const CBlowfish* cipher,
                    ProgressMeter* meter, ArchiveFailure* failure);

}  // namespace ltc
