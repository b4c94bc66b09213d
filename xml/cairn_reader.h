#pragma once
// The Cairn reader: a Cairn XML document into the in-memory document.
//
// The reader only adds to the document: callers clear it before a load and
// rebuild the library's ids after a successful one. Objects appended before a
// failure stay in the document. Required parts that are missing or wrong give 0;
// a text without a CP932 form raises CUAException 0 (ReadDocumentFile turns
// every failure into 0).
#include <optional>
#include <string>
#include <string_view>

#include "model/folder_path.h"
#include "model/uadata.h"
#include "xml/hlxml.h"

namespace ltc {

// Opens the Cairn file at |fileSystemPath| against the Cairn schema and reads
// it into |document|: 1 on success, 0 on any failure. Raises nothing. Attachments
// are found in the document's archive entry map (filled by an archive load).
// With |keptDom|, a successful read hands the parsed DOM out there, for the
// caller to release after its own last step of the load (the library's rebuild
// of its ids): freeing a large DOM leaves many small blocks that the allocator
// merges at the next large allocation, which would otherwise be the rebuild's.
int ReadDocumentFile(const std::string& fileSystemPath, CUAData& document, HLXMLDoc* keptDom = nullptr);
// The same for a document read from |stream| (an archive's document section).
int ReadDocumentStream(const XmlStream& stream, CUAData& document);

// The parts; |domDocument| is the document node that HLXML::Open hands out.
int ReadDocument(const HLXMLNode& domDocument, CUAData& document);
int ReadInformation(const HLXMLNode& information, CUAData& document);  // always 1
int ReadBrowseList(const HLXMLNode& browseList, CUAData& document);    // always 1
int ReadTask(const HLXMLNode& task, CUAData& document);
int ReadSource(const HLXMLNode& source, Task& task, CUAData& document);
int ReadFileList(const HLXMLNode& fileList, Source& source, CUAData& document);
int ReadFile(const HLXMLNode& file, FileList& fileList, CUAData& document);  // always 1

}  // namespace ltc
