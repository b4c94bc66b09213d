#pragma once
// The Cairn writer: the in-memory document as Cairn XML (Shift-JIS, code page 932),
// streamed element by element. Every failure raises CUAException: row 0 for a
// text that does not fit a document (more than 259 UTF-16 units, or a character
// it cannot carry), 1 when the text cannot be written, 2 for a document without
// tasks, 3 for a task without sources, 4 for a source without file lists. The
// document is only read.
#include <cstdio>
#include <string>

#include "model/uadata.h"

namespace ltc {

// Writes |document| to |fileSystemPath| whole or not at all: on any failure an
// existing file at the path is left as it was.
void WriteDocument(const CUAData& document, const std::string& fileSystemPath);
// Writes |document| to the open stream |out| (the archive's document section).
// On failure the stream may hold part of the text.
void WriteDocument(const CUAData& document, std::FILE* out);

}  // namespace ltc
