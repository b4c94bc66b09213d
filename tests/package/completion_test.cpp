// The installed bash completion, run as bash runs it: commands, options and their
// values from the program's help, files by extension.
#include <gtest/gtest.h>

#include <ostream>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

struct CompletionCase {
  const char* label;
  std::vector<std::string> words;  // the command line; the last word is being completed
  std::string replies;             // the sorted replies, one a line
};
void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.label; }

class CompletionTest : public ::testing::TestWithParam<CompletionCase> {
 protected:
  CompletionTest() {
    for (const char* name : {"a.cr", "b.cra", "c.txt"}) WriteFileBytes(folder_ / name, "");
    WriteFileBytes(folder_ / "sub", "");
    RunShell("rm -f " + Quoted(folder_ / "sub") + " && mkdir " + Quoted(folder_ / "sub"));
  }
  ScopedTempDir folder_;
};

TEST_P(CompletionTest, Replies) {
  const CompletionCase& c = GetParam();
  const std::string& prefix = InstalledPrefix();
  std::string words, line;  // COMP_WORDS and COMP_LINE: bash splits "--opt=value" at the "="
  for (const std::string& word : c.words) {
    words += " " + Quoted(word);
    line += (line.empty() || word == "=" || line.back() == '=' ? "" : " ") + word;
  }
  const std::string script =
      "source /usr/share/bash-completion/bash_completion; source " +
      Quoted(prefix + "/share/bash-completion/completions/cairn") + "; COMP_WORDS=(" + words +
      "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=" + Quoted(line) + "; COMP_POINT=${#COMP_LINE}; "
      "_cairn cairn \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"; "
      "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort";
  const ShellResult r = RunShell("cd " + Quoted(folder_.path()) + " && PATH=" + Quoted(prefix + "/bin") +
                                 ":$PATH bash -c " + Quoted(script));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, c.replies);
}

INSTANTIATE_TEST_SUITE_P(
    Package, CompletionTest,
    ::testing::Values(
        CompletionCase{"commands", {"cairn", ""}, "accounts\nbuild\ncheck\nedit\nextract\nshow\n"},
        CompletionCase{"command_prefix", {"cairn", "ex"}, "extract\n"},
        CompletionCase{"program_options", {"cairn", "--"}, "--help\n--version\n"},
        CompletionCase{"command_options", {"cairn", "check", "-"}, "--code-file\n--help\n--quiet\n--verbose\n-h\n-q\n-v\n"},
        CompletionCase{"long_option_prefix", {"cairn", "build", "--enc"}, "--encrypt\n"},
        CompletionCase{"show_takes_cairn_files", {"cairn", "show", ""}, "a.cr\nb.cra\nsub\n"},
        CompletionCase{"check_after_flag", {"cairn", "check", "-q", ""}, "a.cr\nb.cra\nsub\n"},
        CompletionCase{"extract_takes_an_archive", {"cairn", "extract", ""}, "b.cra\nsub\n"},
        CompletionCase{"extract_then_a_folder", {"cairn", "extract", "b.cra", ""}, "sub\n"},
        CompletionCase{"code_file_is_any_file", {"cairn", "extract", "--code-file", ""}, "a.cr\nb.cra\nc.txt\nsub\n"},
        CompletionCase{"value_after_equals", {"cairn", "check", "--code-file", "=", "c"}, "c.txt\n"},
        CompletionCase{"output_is_a_cairn", {"cairn", "build", "-o", ""}, "a.cr\nb.cra\nsub\n"},
        CompletionCase{"build_takes_any_item", {"cairn", "build", "--name", "N", ""}, "a.cr\nb.cra\nc.txt\nsub\n"},
        CompletionCase{"free_value_is_not_completed", {"cairn", "build", "--name", ""}, "\n"},
        CompletionCase{"accounts_actions", {"cairn", "accounts", ""}, "add\nlist\nremove\n"},
        CompletionCase{"protocol_choices", {"cairn", "accounts", "add", "--protocol", ""}, "ftp\nhttp\n"}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
