// The installed bash completion, run as bash runs it: commands, options and their
// values from the program's help, files by extension.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Runs the installed bash and zsh completion functions without an interactive shell and compares
// what they offer with one shared table. Each row of kCases reaches Replies, which fills bash's
// COMP_ variables by hand, and a row with a zsh text also reaches Offers, which puts small shell
// functions in place of the completion system's. Both work in the fixture's folder with the
// installed bin first in PATH. Bash's file replies are therefore real names from that folder,
// while zsh's show the arguments given to _files.
struct CompletionCase {
  const char* label;
  std::vector<std::string> words;  // the command line; the last word is being completed
  std::string replies;             // bash's sorted replies, one a line
  std::optional<std::string> zsh;  // what zsh's function offers, sorted; nothing where it takes no part
};
void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.label; }

class CompletionTest : public ::testing::TestWithParam<CompletionCase> {
 protected:
  // The names tell the file filters apart: b.cra passes both cairn filters, a.cr only the wider
  // one, c.txt only where any file will do, and sub is still offered where folders alone are
  // wanted.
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
    // No space goes on either side of a lone "=", so the words --code-file, = and c become
    // "--code-file=c". An empty last word still adds its space: cairn and "" give "cairn ".
    line += (line.empty() || word == "=" || line.back() == '=' ? "" : " ") + word;
  }
  // COMP_CWORD is the last index and COMP_POINT the end of the line, so the cursor stands after
  // the word being completed. With no replies printf still prints one newline, hence the "\n"
  // expected for a free value.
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

// Must stand above kCases, which copies it while the file's globals are initialised in order.
const std::string kCairnFiles = "(files -g *.(cr|cra))\n";

const CompletionCase kCases[] = {
    {"commands", {"cairn", ""}, "accounts\nbuild\ncheck\nedit\nextract\nshow\n", "accounts\nbuild\ncheck\nedit\nextract\nshow\n"},
    {"command_prefix", {"cairn", "ex"}, "extract\n", "extract\n"},
    {"program_options", {"cairn", "--"}, "--help\n--version\n", "--help\n--version\n"},
    {"command_options", {"cairn", "check", "-"},
     "--code-file\n--help\n--jobs\n--json\n--proxy\n--quiet\n--sources\n--threads\n--timeout\n--verbose\n-h\n-j\n-q\n-v\n",
     "--code-file\n--help\n--jobs\n--json\n--proxy\n--quiet\n--sources\n--threads\n--timeout\n--verbose\n-h\n-j\n-q\n-v\n"},
    {"long_option_prefix", {"cairn", "build", "--enc"}, "--encrypt\n", "--encrypt\n"},
    {"show_takes_cairn_files", {"cairn", "show", ""}, "a.cr\nb.cra\nsub\n", kCairnFiles},
    {"edit_takes_cairn_files", {"cairn", "edit", "--list", ""}, "a.cr\nb.cra\nsub\n", kCairnFiles},
    {"check_after_flag", {"cairn", "check", "-q", ""}, "a.cr\nb.cra\nsub\n", kCairnFiles},
    {"extract_takes_an_archive", {"cairn", "extract", ""}, "b.cra\nsub\n", "(files -g *.cra)\n"},
    {"extract_then_a_folder", {"cairn", "extract", "b.cra", ""}, "sub\n", "(files -/)\n"},
    {"code_file_is_any_file", {"cairn", "extract", "--code-file", ""}, "a.cr\nb.cra\nc.txt\nsub\n", "(files)\n"},
    {"value_after_equals", {"cairn", "check", "--code-file", "=", "c"}, "c.txt\n", std::nullopt},
    {"output_is_a_cairn", {"cairn", "build", "-o", ""}, "a.cr\nb.cra\nsub\n", kCairnFiles},
    {"build_takes_any_item", {"cairn", "build", "--name", "N", ""}, "a.cr\nb.cra\nc.txt\nsub\n", "(files)\n"},
    {"free_value_is_not_completed", {"cairn", "build", "--name", ""}, "\n", ""},
    {"accounts_actions", {"cairn", "accounts", ""}, "add\nlist\nremove\n", "add\nlist\nremove\n"},
    {"protocol_choices", {"cairn", "accounts", "add", "--protocol", ""}, "ftp\nhttp\n", "ftp\nhttp\n"},
};

// Offers dereferences zsh without a check, so rows that have none must be left out here.
std::vector<CompletionCase> ZshCases() {
  std::vector<CompletionCase> cases;
  for (const CompletionCase& c : kCases)
    if (c.zsh) cases.push_back(c);
  return cases;
}

// GoogleTest builds test names from these labels, so they must be unique and hold only letters,
// digits and underscores.
const auto kLabel = [](const auto& row) { return std::string(row.param.label); };

INSTANTIATE_TEST_SUITE_P(Package, CompletionTest, ::testing::ValuesIn(kCases), kLabel);

// The installed zsh completion, its function run by zsh with the completion
// system's compadd and _files standing in: what it offers, filtered by the word
// being completed as compadd filters.
class ZshCompletionTest : public CompletionTest {};

TEST_P(ZshCompletionTest, Offers) {
  const CompletionCase& c = GetParam();
  const std::string& prefix = InstalledPrefix();
  std::string words;
  for (const std::string& word : c.words) words += " " + Quoted(word);
  const std::string script =
      "compadd() { [[ $1 == -- ]] && shift; print -l -- ${(M)@:#$PREFIX*} }; "
      "_files() { print -- \"(files${*:+ $*})\" }; words=(" + words + "); CURRENT=${#words}; PREFIX=$words[CURRENT]; "
      "source " + Quoted(prefix + "/share/zsh/vendor-completions/_cairn") + " | LC_ALL=C sort";
  const ShellResult r = RunShell("cd " + Quoted(folder_.path()) + " && PATH=" + Quoted(prefix + "/bin") +
                                 ":$PATH zsh -f -c " + Quoted(script));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, *c.zsh);
}

INSTANTIATE_TEST_SUITE_P(Package, ZshCompletionTest, ::testing::ValuesIn(ZshCases()), kLabel);

}  // namespace
}  // namespace ltc::test
