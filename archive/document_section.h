#pragma once
// The document section of an archive: the Cairn XML text, through the writer and reader.
#include <string>

#include "model/uadata.h"

namespace ltc {

// Writes |document| as Cairn XML into the file |fileSystemPath|; raises CUAException.
void WriteDocumentSection(const CUAData& document, const std::string& fileSystemPath);

// Reads the Cairn XML file |fileSystemPath| into |document|, whose archive
// entries name the attachments it may carry. 1 on success, 0 on failure.
int ReadDocumentSection(const std::string& fileSystemPath, CUAData& document);

}  // namespace ltc
