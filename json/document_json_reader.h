#pragma once
// The document from its JSON text (the text WriteDocumentJson writes): every key
// checked against the keys of its object, every value against its type and the
// names of its coded values, every text against what the format can carry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/uadata.h"

namespace ltc {

// Why a text was refused: the JSON pointer (RFC 6901) of the value concerned
// ("" for the text as a whole) and what is wrong with it, both UTF-8: |pattern|
// (one of json_message's texts) with |values| in it, and the two composed.
struct JsonRefusal {
  std::string pointer;
  std::string_view pattern;
  std::vector<std::string> values;
  std::string message;

  JsonRefusal(std::string at, std::string_view text, std::vector<std::string> in = {});
};

// An attachment as the text gives it, for the caller to find its data: the
// local file named by "path" (UTF-8, as written), or a record to carry.
struct JsonAttachment {
  Attachment* attachment = nullptr;
  std::string pointer;
  std::optional<std::string> path;
};

struct JsonDocument {
  bool archive = false;  // "format" is "archive"
  std::vector<JsonAttachment> attachments;
};

// Reads |text| into |document| (comments, // and /* */, are skipped), which holds no tasks or browse entries yet. On
// a refusal the document may hold a part of the text: the caller clears it.
std::optional<JsonRefusal> ReadDocumentJson(std::string_view text, CUAData& document, JsonDocument* read);

// |key| as one step of a JSON pointer: "~" and "/" escaped.
std::string PointerStep(std::string_view key);

}  // namespace ltc
