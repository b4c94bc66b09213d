#include "archive/document_section.h"

#include "model/exceptions.h"
#include "platform/temp_file.h"
#include "xml/cairn_reader.h"
#include "xml/cairn_writer.h"

namespace ltc {

void WriteDocumentSection(const CUAData& document, const std::string& fileSystemPath) {
  UniqueFile out(std::fopen(fileSystemPath.c_str(), "wb"));
  if (!out) throw CUAException(ua_error::kSaveFailed);
  WriteDocument(document, out.get());
  if (std::fclose(out.release()) != 0) throw CUAException(ua_error::kSaveFailed);
}

int ReadDocumentSection(const std::string& fileSystemPath, CUAData& document) {
  return ReadDocumentFile(fileSystemPath, document);
}

}  // namespace ltc
