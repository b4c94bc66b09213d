/*
 * Writes a document's XML to a file of its own, and reads it back in place from a byte range
 * inside an archive.
 */
#include "archive/document_section.h"

#include <algorithm>
#include <cerrno>

#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/temp_file.h"
#include "xml/cairn_reader.h"
#include "xml/cairn_writer.h"

namespace ltc {

void WriteDocumentSection(const CUAData& document, const std::string& fileSystemPath) {
  UniqueFile out(std::fopen(fileSystemPath.c_str(), "wb"));
  if (!out) {
    NoteFileFailure(fileSystemPath, errno);
    throw CUAException(ua_error::kSaveFailed);
  }
  try {
    WriteDocument(document, out.get());
  } catch (const CUAException&) {
    // The writer's exception goes on unchanged; this only notes which file it concerned.
    NoteFailedFile(fileSystemPath);
    throw;
  }
  // Buffered text may be written only at the close, so a full disk can show up here first.
  if (std::fclose(out.release()) != 0) {
    NoteFileFailure(fileSystemPath, errno);
    throw CUAException(ua_error::kSaveFailed);
  }
}

int ReadDocumentSection(ArchiveInput& in, std::uint64_t offset, std::uint64_t length,
                        const std::string& fileSystemPath, CUAData& document) {
  if (!in.Seek(offset) || length > in.remaining()) return 0;
  std::uint64_t left = length;
  // Ends the text at the section's end although the archive may go on: with 10 bytes left, a
  // request for 4096 gets 10, and the next gets 0.
  const XmlStream stream{[&in, &left](char* data, std::size_t size) -> long {
                           const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, size));
                           if (n > 0 && !in.Read(data, n)) return -1;
                           left -= n;
                           return static_cast<long>(n);
                         },
                         fileSystemPath, static_cast<std::int64_t>(offset)};
  return ReadDocumentStream(stream, document);
}

}  // namespace ltc
