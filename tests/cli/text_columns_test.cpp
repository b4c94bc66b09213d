// The width of a text on a terminal.
#include "cli/text_columns.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ltpk::cli {
namespace {

// The columns field counts terminal cells, not bytes or code points: Größe is 7 bytes but 5 cells.
struct ColumnsCase {
  const char* label;
  std::string text;
  std::size_t columns;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type.
void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.label; }

class ColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ColumnsTest, CountsWhatTheTerminalShows) { EXPECT_EQ(Columns(GetParam().text), GetParam().columns); }

// Wide characters take two cells: 残り 0:12 is 2 + 2 + 1 + 4 = 9. The combining accent adds none to
// its e.
INSTANTIATE_TEST_SUITE_P(Cli, ColumnsTest,
                         ::testing::Values(ColumnsCase{"empty", "", 0}, ColumnsCase{"ascii", "0:12 left", 9},
                                           ColumnsCase{"kana_and_kanji", "残り 0:12", 9},
                                           ColumnsCase{"full_width_punctuation", "（.cr）、", 9},
                                           ColumnsCase{"latin_accents", "Größe", 5},
                                           ColumnsCase{"combining_mark", "e\xCC\x81", 1},
                                           ColumnsCase{"katakana_half_width", "\xEF\xBD\xB6", 1}),
                         [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltpk::cli
