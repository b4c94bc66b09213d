#pragma once
// The document as JSON text: every field of the model, the names of the coded
// values as the Cairn format spells them, texts in UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/uadata.h"

namespace ltc {

// What the head of one record of an archive says (UTF-8 name).
struct RecordFacts {
  std::string name;
  std::int64_t offset = 0;  // of the record's compressed flag
  std::int64_t stored = 0;
  std::int64_t gzip = 0;  // the plain length: the gzip stream's
  bool compressed = false;
  bool encrypted = false;
  std::optional<std::int64_t> restored;  // from the gzip trailer, when readable
};

// The JSON text of |document|, indented by two spaces, with a final line feed.
// |archive|: the document came from an archive whose records are |records|;
// each carried attachment shows its record's facts, and records that no
// attachment carries are listed apart.
std::string WriteDocumentJson(const CUAData& document, bool archive, const std::vector<RecordFacts>& records);

}  // namespace ltc
