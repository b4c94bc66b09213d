#pragma once
// How wide a text is on a terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace ltpk::cli {

// The code points of |utf8|; a byte that starts no sequence stands for itself.
std::u32string CodePoints(std::string_view utf8);

// The columns |utf8| takes on a terminal: two for each wide or full-width character
// (CJK, kana, full-width forms), none for combining marks, one for every other.
std::size_t Columns(std::string_view utf8);

}  // namespace ltpk::cli
