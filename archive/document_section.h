#pragma once
// The document section of an archive: the Cairn XML text, through the writer and reader.
#include <cstdint>
#include <string>

#include "archive/archive_file.h"
#include "model/uadata.h"

namespace ltc {

// Writes |document| as Cairn XML into the file |fileSystemPath|; raises CUAException.
void WriteDocumentSection(const CUAData& document, const std::string& fileSystemPath);

// Reads the |length| bytes of Cairn XML at |offset| of the archive |in| (the
// file |fileSystemPath|) straight from it into |document|, whose archive entries
// name the attachments it may carry. 1 on success, 0 on failure.
int ReadDocumentSection(ArchiveInput& in, std::uint64_t offset, std::uint64_t length,
                        const std::string& fileSystemPath, CUAData& document);

}  // namespace ltc
