// The program's conventions: help, version, usage errors and their exit status.
#include <gtest/gtest.h>

#include <ostream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// One run of the program and what it must answer. Standard output is matched by its beginning
// only, so a help text can grow below its first lines, but standard error is compared whole, so a
// changed word or an added line in a message fails its row.
struct UsageCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* label;
  // Without the program's name: the row with an empty list is the program run bare.
  std::vector<std::string> args;
  // 2 for a usage error, 0 for help and version texts; no row expects another status.
  int status;
  std::string outStart;  // what standard output begins with
  std::string err;       // standard error, exactly
};
// Shows the label in a failure report in place of the raw bytes GoogleTest prints for a type it
// does not know.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.label; }

class UsageTest : public ::testing::TestWithParam<UsageCase> {
 protected:
  // GoogleTest makes a new fixture for each row, so no row sees the files of another.
  IsolatedUser user;
};

// The test creates none of the files the rows name, such as f.cr and a.cra. A usage error must
// therefore be found from the arguments before files are opened, or another message would come
// out.
TEST_P(UsageTest, ExitStatusAndTexts) {
  const UsageCase& c = GetParam();
  const CairnResult r = RunCairn({c.args, user.root()});
  EXPECT_EQ(r.status, c.status);
  // substr stops at the end of a shorter output, so output that is too short compares unequal and
  // does not throw.
  EXPECT_EQ(r.out.substr(0, c.outStart.size()), c.outStart);
  // An empty beginning matches any output, so a row that expects none needs a check of its own. It
  // keeps error texts off standard output.
  if (c.outStart.empty()) {
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(r.err, c.err);
}

// A std::string and not a literal, so that the rows can append it with +; adjacent literals in a
// row are joined before that. The line break at the end counts, as standard error is compared
// exactly.
const std::string kSeeBuild = "cairn: try \"cairn build --help\"\n";

// Many rows break more than one rule, and the expected text fixes which is reported. The form of
// options and values is judged first: "build -o x --threads 0 /a" has no name either, yet only the
// thread count is named. A missing output comes before a missing name: "build --enc /a" lacks both
// and gets the message about -o. That row also proves the prefix was taken, since an unknown
// option would have been reported instead. Reordering the program's checks changes these texts,
// and so can a new option: the row for --t lists all three matches.
INSTANTIATE_TEST_SUITE_P(
    Cli, UsageTest,
    ::testing::Values(
        UsageCase{"version", {"--version"}, 0,
                  "cairn (Lattice Packwright Pro) 1.0.6\nCopyright (C) 2026 Harbourline\n"
                  "License: Apache License 2.0 <https://www.apache.org/licenses/LICENSE-2.0>\n"
                  "This is free software: you are free to change and redistribute it.\n"
                  "There is NO WARRANTY, to the extent permitted by law.\n",
                  ""},
        UsageCase{"short_version", {"-V"}, 0, "cairn (Lattice Packwright Pro) 1.0.6\n", ""},
        UsageCase{"help", {"--help"}, 0, "Usage: cairn COMMAND [OPTIONS] [ARGUMENTS]\n", ""},
        UsageCase{"short_help", {"-h"}, 0, "Usage: cairn COMMAND", ""},
        UsageCase{"build_help", {"build", "--help"}, 0, "Usage: cairn build -o OUT --name NAME", ""},
        UsageCase{"show_help", {"show", "-h"}, 0, "Usage: cairn show [--json] FILE\n", ""},
        UsageCase{"extract_help", {"extract", "--help"}, 0, "Usage: cairn extract [OPTIONS] FILE.cra DIR\n", ""},
        UsageCase{"check_help", {"check", "--help"}, 0, "Usage: cairn check [OPTIONS] FILE\n", ""},
        UsageCase{"accounts_help", {"accounts", "--help"}, 0, "Usage: cairn accounts list [--json]\n", ""},
        UsageCase{"nothing", {}, 2, "", "cairn: no command given\ncairn: try \"cairn --help\"\n"},
        UsageCase{"unknown_command", {"pack"}, 2, "", "cairn: unknown command \"pack\"\ncairn: try \"cairn --help\"\n"},
        UsageCase{"unknown_option", {"--verbose"}, 2, "", "cairn: unknown option --verbose\ncairn: try \"cairn --help\"\n"},
        UsageCase{"program_option_misspelt", {"--vresion"}, 2, "",
                  "cairn: unknown option --vresion (did you mean --version?)\ncairn: try \"cairn --help\"\n"},
        UsageCase{"program_flag_with_value", {"--help=all"}, 2, "",
                  "cairn: option --help=all takes no value\ncairn: try \"cairn --help\"\n"},
        UsageCase{"end_of_program_options", {"--", "show", "--help"}, 0, "Usage: cairn show [--json] FILE\n", ""},
        // The code is never an argument; the option that reads it from a file is named.
        UsageCase{"no_code_argument", {"build", "-o", "x", "--code", "secret", "/a"}, 2, "",
                  "cairn: unknown option --code (did you mean --code-file?)\n" + kSeeBuild},
        UsageCase{"misspelt_option", {"build", "--outptu", "x", "/a"}, 2, "",
                  "cairn: unknown option --outptu (did you mean --output?)\n" + kSeeBuild},
        // A unique beginning of a long option is that option, as getopt_long takes it.
        UsageCase{"unique_prefix_taken", {"build", "--enc", "/a"}, 2, "", "cairn: no output file: give -o OUT\n" + kSeeBuild},
        UsageCase{"prefix_with_value", {"build", "--outp=x", "--na", "N"}, 2, "",
                  "cairn: no items: give files, folders or URLs, or - for standard input\n" + kSeeBuild},
        UsageCase{"program_option_prefix", {"--vers"}, 0, "cairn (Lattice Packwright Pro) ", ""},
        UsageCase{"command_help_prefix", {"show", "--he"}, 0, "Usage: cairn show [--json] FILE\n", ""},
        UsageCase{"ambiguous_prefix", {"build", "--t", "/a"}, 2, "",
                  "cairn: option --t is ambiguous; possibilities: --title --temp-folder --threads\n" + kSeeBuild},
        UsageCase{"ambiguous_prefix_with_value", {"edit", "--re=x", "f.cr"}, 2, "",
                  "cairn: option --re is ambiguous; possibilities: --remove --rename\n"
                  "cairn: try \"cairn edit --help\"\n"},
        // A value is never read as an option, whatever it begins.
        UsageCase{"value_like_a_prefix", {"build", "-o", "x", "--title", "--t", "/a"}, 2, "",
                  "cairn: no document name: give --name NAME\n" + kSeeBuild},
        // An option that names the file of a secret is never taken from a beginning.
        UsageCase{"password_file_not_abbreviated", {"accounts", "add", "a", "--server", "s", "--pass", "x"}, 2, "",
                  "cairn: unknown option --pass (did you mean --password-file?)\ncairn: try \"cairn accounts --help\"\n"},
        UsageCase{"misspelt_command", {"biuld"}, 2, "",
                  "cairn: unknown command \"biuld\" (did you mean \"build\"?)\ncairn: try \"cairn --help\"\n"},
        UsageCase{"command_prefix", {"ext"}, 2, "",
                  "cairn: unknown command \"ext\" (did you mean \"extract\"?)\ncairn: try \"cairn --help\"\n"},
        UsageCase{"missing_name", {"build", "-o", "x", "/a"}, 2, "", "cairn: no document name: give --name NAME\n" + kSeeBuild},
        UsageCase{"empty_name", {"build", "-o", "x", "--name=", "/a"}, 2, "",
                  "cairn: no document name: give --name NAME\n" + kSeeBuild},
        UsageCase{"output_to_standard_output", {"build", "-o", "-", "--name", "N", "/a"}, 2, "",
                  "cairn: -o -: a Cairn is written to a file, not to standard output (an archive cannot be "
                  "streamed); give -o OUT\n" + kSeeBuild},
        UsageCase{"edit_output_to_standard_output", {"edit", "-o", "-", "f.cr"}, 2, "",
                  "cairn: -o -: a Cairn is written to a file, not to standard output (an archive cannot be "
                  "streamed); give -o OUT\ncairn: try \"cairn edit --help\"\n"},
        UsageCase{"unknown_letter_in_bundle", {"build", "-qz", "/a"}, 2, "", "cairn: unknown option -z\n" + kSeeBuild},
        UsageCase{"bundle_missing_value", {"build", "/a", "-qo"}, 2, "", "cairn: option -o needs a value\n" + kSeeBuild},
        UsageCase{"long_missing_value", {"build", "/a", "--name"}, 2, "",
                  "cairn: option --name needs a value\n" + kSeeBuild},
        UsageCase{"edit_list_alone", {"edit", "--list", "--name", "x", "f.cr"}, 2, "",
                  "cairn: --list changes nothing: give it only with FILE\ncairn: try \"cairn edit --help\"\n"},
        UsageCase{"edit_codes_exclude", {"edit", "--decrypt", "--new-code-file", "k", "f.cr"}, 2, "",
                  "cairn: --new-code-file and --decrypt exclude each other\ncairn: try \"cairn edit --help\"\n"},
        UsageCase{"password_options_exclude",
                  {"accounts", "add", "a", "--server", "s", "--no-password", "--password-file", "f"}, 2, "",
                  "cairn: --password-file and --no-password exclude each other\ncairn: try \"cairn accounts --help\"\n"},
        UsageCase{"no_output", {"build", "--name", "n", "/a"}, 2, "", "cairn: no output file: give -o OUT\n" + kSeeBuild},
        UsageCase{"missing_value", {"build", "/a", "-o"}, 2, "", "cairn: option -o needs a value\n" + kSeeBuild},
        UsageCase{"flag_with_value", {"build", "--encrypt=yes"}, 2, "", "cairn: option --encrypt=yes takes no value\n" + kSeeBuild},
        UsageCase{"flag_with_empty_value", {"build", "--quiet=", "-o", "x", "/a"}, 2, "",
                  "cairn: option --quiet= takes no value\n" + kSeeBuild},
        UsageCase{"no_items", {"build", "-o", "x", "--name", "n"}, 2, "",
                  "cairn: no items: give files, folders or URLs, or - for standard input\n" + kSeeBuild},
        UsageCase{"stdin_twice", {"build", "-o", "x", "-", "-"}, 2, "", "cairn: - can be given only once\n" + kSeeBuild},
        UsageCase{"bad_save_as", {"build", "-o", "x", "--save-as", "a.txt", "/a"}, 2, "",
                  "cairn: --save-as a.txt: expected ITEM=NAME\n" + kSeeBuild},
        UsageCase{"build_no_threads", {"build", "-o", "x", "--threads", "0", "/a"}, 2, "",
                  "cairn: --threads 0: expected a number from 1 to 32\n" + kSeeBuild},
        UsageCase{"build_too_many_threads", {"build", "-o", "x", "--threads", "33", "/a"}, 2, "",
                  "cairn: --threads 33: expected a number from 1 to 32\n" + kSeeBuild},
        UsageCase{"extract_threads_not_a_number", {"extract", "a.cra", "out", "--threads", "4x"}, 2, "",
                  "cairn: --threads 4x: expected a number from 1 to 32\ncairn: try \"cairn extract --help\"\n"},
        UsageCase{"check_threads_out_of_range", {"check", "--threads", "33", "a.cra"}, 2, "",
                  "cairn: --threads 33: expected a number from 1 to 32\ncairn: try \"cairn check --help\"\n"},
        UsageCase{"show_two_files", {"show", "a", "b"}, 2, "",
                  "cairn: wrong number of arguments\ncairn: try \"cairn show --help\"\n"},
        UsageCase{"extract_no_folder", {"extract", "a.cra"}, 2, "",
                  "cairn: wrong number of arguments\ncairn: try \"cairn extract --help\"\n"},
        UsageCase{"accounts_unknown", {"accounts", "rename"}, 2, "",
                  "cairn: unknown command \"rename\"\ncairn: try \"cairn accounts --help\"\n"},
        UsageCase{"accounts_bad_port", {"accounts", "add", "a", "--server", "s", "--port", "70000"}, 2, "",
                  "cairn: --port 70000: expected a number from 1 to 65535\ncairn: try \"cairn accounts --help\"\n"}),
    [](const auto& row) { return std::string(row.param.label); });

// The GNU forms of options: bundled short options, attached values, "--name=value"
// (an empty one too), options after operands, "--" before an operand that begins with "-".
struct FormCase {
  const char* label;
  std::vector<std::string> args;
  // All of standard output: the path of the file written, which is the value of -o with .cra
  // added. The rows with -q expect it too, so a quiet run still prints it.
  std::string out;
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.label; }

class OptionFormTest : public ::testing::TestWithParam<FormCase> {
 protected:
  // The file -b.txt gives the row with -- an operand that would be read as options without it. An
  // ASSERT that fails in SetUp skips the test body, so no row runs without its items.
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", "a"));
    ASSERT_TRUE(WriteFileBytes(user.root() + "/-b.txt", "b"));
  }
  IsolatedUser user;
};

// Status 0 alone would not show that the form was understood, as a build under a wrongly read
// output name could succeed too. The printed path shows which word became the value of -o, and the
// empty standard error shows that nothing was complained about.
TEST_P(OptionFormTest, BuildTakesTheForm) {
  const FormCase& c = GetParam();
  const CairnResult r = RunCairn({c.args, user.root()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, "");
}

// In a bundle the first letter that takes a value ends it: -qoout is -q and -o with "out", while
// in -qfo the o stands last and takes the next word. An option that needs a value takes the next
// word as it is: after --output, the word --force= becomes the file name, hence --force=.cra;
// after --name, --quiet=x is the document's name; after --title, - is a title and not standard
// input. The prefixes --outp, --na and --qu must stay unique among the options of build.
INSTANTIATE_TEST_SUITE_P(
    Cli, OptionFormTest,
    ::testing::Values(FormCase{"bundled", {"build", "-qo", "out", "--name", "N", "a.txt"}, "out.cra\n"},
                      FormCase{"bundled_flags", {"build", "-qfo", "out", "--name", "N", "a.txt"}, "out.cra\n"},
                      FormCase{"attached_value", {"build", "-qoout", "--name", "N", "a.txt"}, "out.cra\n"},
                      FormCase{"equals_value", {"build", "--output=out", "--name=N", "a.txt"}, "out.cra\n"},
                      FormCase{"long_prefixes", {"build", "--outp", "out", "--na=N", "--qu", "a.txt"}, "out.cra\n"},
                      FormCase{"empty_equals_value", {"build", "-o", "out", "--name", "N", "--title=", "a.txt"}, "out.cra\n"},
                      FormCase{"options_last", {"build", "a.txt", "--name", "N", "-o", "out"}, "out.cra\n"},
                      FormCase{"end_of_options", {"build", "-o", "out", "--name", "N", "--", "-b.txt"}, "out.cra\n"},
                      FormCase{"dash_value", {"build", "-qo", "out", "--name", "N", "--title", "-", "a.txt"}, "out.cra\n"},
                      // A value that looks like an option is the value still.
                      FormCase{"value_like_a_flag", {"build", "-qo", "out", "--name", "--quiet=x", "a.txt"}, "out.cra\n"},
                      FormCase{"value_like_a_flag_after_long", {"build", "--output", "--force=", "--name", "N", "a.txt"},
                               "--force=.cra\n"}),
    [](const auto& row) { return std::string(row.param.label); });

// "--title=" is an empty title, not the next word taken as one.
TEST(OptionFormTest, EmptyEqualsValueIsEmpty) {
  // TEST does not use the fixture class of the same name, so the user and a.txt are made here.
  IsolatedUser user;
  ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", "a"));
  // The title T is set first, so that the edit has something to clear.
  ASSERT_EQ(RunCairn({{"build", "-qo", "out", "--name", "N", "--title", "T", "a.txt"}, user.root()}).status, 0);
  // Were the next word taken as the title, out.cra would no longer be the file to edit and the run
  // could not end with 0.
  const CairnResult edited = RunCairn({{"edit", "--title=", "out.cra"}, user.root()});
  EXPECT_EQ(edited.status, 0) << edited.err;
  // With no -o given, the edit prints the name of the file it was given; show reads that file
  // next.
  EXPECT_EQ(edited.out, "out.cra\n");
  const CairnResult shown = RunCairn({{"show", "out.cra"}, user.root()});
  EXPECT_NE(shown.out.find("name: N\n"), std::string::npos) << shown.out;
}

}  // namespace
}  // namespace ltc::test
