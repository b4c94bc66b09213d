// The option a user likely meant by an unknown one.
#include "cli/option_suggestion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ltpk::cli {
namespace {

// Calls SuggestOption with a mistyped option and this fixed list of names, and expects either the
// single name that was meant or no suggestion. The expected answers depend on the whole list:
// adding a name can make a prefix ambiguous.
constexpr std::string_view kNames[] = {"output", "name", "title", "subtitle", "temp-folder", "encrypt",
                                       "code-file", "save-as", "threads", "force", "quiet", "help"};

struct SuggestionCase {
  const char* label;
  std::string_view typed;
  std::optional<std::string_view> meant;
};
void PrintTo(const SuggestionCase& c, std::ostream* os) { *os << c.label; }

class SuggestionTest : public ::testing::TestWithParam<SuggestionCase> {};

TEST_P(SuggestionTest, Suggests) {
  EXPECT_EQ(SuggestOption(GetParam().typed, kNames), GetParam().meant);
}

// A prefix counts when just one name begins with it: enc fits encrypt alone, while t fits title,
// temp-folder and threads, and s fits subtitle and save-as, so neither gets an answer. Small slips
// are matched too: tittel becomes title by dropping a t and swapping e and l.
INSTANTIATE_TEST_SUITE_P(
    Cli, SuggestionTest,
    ::testing::Values(SuggestionCase{"unique_prefix", "enc", "encrypt"},
                      SuggestionCase{"prefix_of_two", "t", std::nullopt},
                      SuggestionCase{"prefix_of_three", "s", std::nullopt},
                      SuggestionCase{"swapped_letters", "ouptut", "output"},
                      SuggestionCase{"one_letter_missing", "qiet", "quiet"},
                      SuggestionCase{"one_letter_more", "forcce", "force"},
                      SuggestionCase{"two_edits", "tittel", "title"},
                      SuggestionCase{"too_far", "verbose", std::nullopt},
                      SuggestionCase{"nothing_typed", "", std::nullopt},
                      // "code" begins "code-file": the name of the way a code is given.
                      SuggestionCase{"code_to_code_file", "code", "code-file"}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltpk::cli
