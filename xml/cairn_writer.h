#pragma once
// The Cairn writer: the in-memory document as Cairn XML (Shift-JIS, code page 932).
// Every failure raises CUAException: row 0 for a text that does not fit the
// DOM (more than 259 UTF-16 units), 1 when the tree cannot be built or saved,
// 2 for a document without tasks, 3 for a task without sources, 4 for a source
// without file lists. The document is only read.
#include <cstdio>
#include <string>

#include "model/uadata.h"
#include "xml/hlxml.h"

namespace ltc {

// Writes |document| to |fileSystemPath| whole or not at all: on any failure an
// existing file at the path is left as it was.
void WriteDocument(const CUAData& document, const std::string& fileSystemPath);
// Writes |document| to the open stream |out| (the archive's document section).
// On failure the stream may hold part of the text.
void WriteDocument(const CUAData& document, std::FILE* out);

// The DOM document of |document|, ready to be saved.
HLXMLDoc BuildDocument(const CUAData& document);

// The parts of the tree; each appends its element under the given one.
void WriteInformation(const CUAData& document, const HLXMLDoc& dom, const HLXMLNode& root);
void WriteBrowseList(const CUAData& document, const HLXMLDoc& dom, const HLXMLNode& root);
void WriteTask(const Task& task, const HLXMLDoc& dom, const HLXMLNode& taskList);
void WriteSource(const Source& source, const HLXMLDoc& dom, const HLXMLNode& sourceList);
void WriteFileList(const FileList& fileList, const HLXMLDoc& dom, const HLXMLNode& source, Protocol protocol);

}  // namespace ltc
