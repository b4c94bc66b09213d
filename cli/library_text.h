#pragma once
// The library's texts in the language of the run. Its message rows stay Japanese
// inside the library and its failure details' reasons English; cairn shows each
// through its own catalogue, looked up by the whole row, so that no line of a run
// reads in another language than the lines around it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_text.h"

namespace ltpk::cli {

// One row of the library's message tables: its text (UTF-8) and cairn's English for it.
struct LibraryRow {
  std::string_view japanese;
  msg::Text english;
};

// Every row of both tables (the operations' and the file format's).
std::span<const LibraryRow> LibraryRows();
// Every reason a failure detail of the library gives, in the library's words.
std::span<const msg::Text> LibraryReasons();

// |text| (UTF-8) in the run's language when it is one of the library's rows; as it is
// otherwise.
std::string LibraryText(std::string_view text);

// The reason of a failure detail, which the library words "record 2 at offset 4711:
// <reason>" (records from 1) from its |record| (from 0, -1 for none) and |offset| (-1
// for none), in the run's language; as it is when the reason is none of the library's.
std::string DetailReason(std::string_view reason, long long offset, int record);

// A text the library gives as an English |pattern| that cairn's catalogue holds (its
// "%s" standing for the next of |values|), in the run's language.
std::string LibraryMessage(std::string_view pattern, const std::vector<std::string>& values = {});

}  // namespace ltpk::cli
