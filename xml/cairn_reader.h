#pragma once
// The Cairn reader: a Cairn XML document into the in-memory document.
//
// The reader streams the document (no DOM), validating it against the Cairn
// schema on the way, and only adds to the document: callers clear it before a
// load and rebuild the library's ids after a successful one. Objects appended
// before a failure stay in the document. Required parts that are missing or
// wrong, a text without a CP932 form, a document that is not well-formed or
// breaks the schema: each gives 0.
#include <string>

#include "model/uadata.h"
#include "xml/hlxml.h"

namespace ltc {

// Reads the Cairn file at |fileSystemPath| into |document|: 1 on success, 0 on
// any failure. Raises nothing. Attachments are found in the document's archive
// entry map (filled by an archive load).
int ReadDocumentFile(const std::string& fileSystemPath, CUAData& document);
// The same for a document read from |stream| (an archive's document section).
int ReadDocumentStream(const XmlStream& stream, CUAData& document);

}  // namespace ltc
