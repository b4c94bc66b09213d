#pragma once
// The parts of the Cairn reader, each over an element caught from the stream.
// A container's element (the document element, a task, a source, a file list)
// holds its own attributes and small children only: its long lists (tasks,
// sources, file lists, files, attachments) stream past it, each read as it
// ends. Each gives 1, or 0 when a required part is missing or wrong; a text
// without a CP932 form raises CUAException 0.
#include "model/uadata.h"
#include "xml/captured_element.h"

namespace ltc {

// The version, location, encryption, information, browse list, name and description.
int ReadDocumentFields(const CapturedElement& root, CUAData& document);
int ReadInformation(const CapturedElement& information, CUAData& document);  // always 1
int ReadBrowseList(const CapturedElement& browseList, CUAData& document);    // always 1
// The task's name, destination, synchronize and update.
int ReadTaskFields(const CapturedElement& task, Task& into);
// One attachment, which must name an entry of the archive being loaded.
int ReadAttachment(const CapturedElement& attach, Task& task, CUAData& document);
// The source's name, protocol, server, port and account.
int ReadSourceFields(const CapturedElement& source, Source& into);
// The file list's attributes and name.
int ReadFileListFields(const CapturedElement& fileList, FileList& into);
int ReadFile(const CapturedElement& file, FileList& fileList, CUAData& document);  // always 1

}  // namespace ltc
