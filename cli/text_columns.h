#pragma once
// How wide a text is on a terminal.
#include <cstddef>
#include <string_view>

namespace ltpk::cli {

// The columns |utf8| takes on a terminal: two for each wide or full-width character
// (CJK, kana, full-width forms), none for combining marks, one for every other.
std::size_t Columns(std::string_view utf8);

}  // namespace ltpk::cli
