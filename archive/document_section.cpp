/*
 * Connects the Cairn reader and writer to files by path, turning a failure to open or close the
 * output into a save error with the file noted.
 */
#include "archive/document_section.h"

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
    NoteFailedFile(fileSystemPath);
    throw;
  }
  // Buffered bytes may be written only by fclose, so a full disk can show up here first.
  if (std::fclose(out.release()) != 0) {
    NoteFileFailure(fileSystemPath, errno);
    throw CUAException(ua_error::kSaveFailed);
  }
}

int ReadDocumentSection(const std::string& fileSystemPath, CUAData& document) {
  return ReadDocumentFile(fileSystemPath, document);
}

}  // namespace ltc
