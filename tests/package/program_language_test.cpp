// Both programs as installed: ltpk's --help and --version print and end without a
// display, and the window and cairn read the user's locale alike, so that one
// locale gives one language in both.
#include <gtest/gtest.h>

#include <ostream>

#include "installed_tree.h"

namespace ltc::test {
namespace {

// No display: a program that opened its window would fail instead of printing.
ShellResult RunInstalled(const std::string& program, const std::string& arguments, const std::string& locale) {
  // |locale| stands unquoted before timeout, so "LANG=C LANGUAGE=ja" sets two variables for this
  // one run, after the unset has cleared those of the test's own environment. A program that hangs
  // is ended after 30 seconds with status 124, which the status checks catch. Standard error is
  // dropped here, although RunShell would join it, because the tests compare how the output begins
  // and a warning could come first.
  return RunShell("unset LC_ALL LC_MESSAGES LANG LANGUAGE LTPK_DATA_DIR DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; " +
                  locale + " timeout 30 " + Quoted(InstalledPrefix() + "/bin/" + program) + " " + arguments +
                  " 2>/dev/null");
}

struct PrintCase {
  const char* label;
  std::string arguments;
  std::string outStart;  // in English
};
// GoogleTest finds this function by the argument's type and prints the label instead of the bytes
// of the struct.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.label; }

class WindowCommandLineTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(WindowCommandLineTest, PrintsAndEndsWithoutTheWindow) {
  const PrintCase& c = GetParam();
  const ShellResult r = RunInstalled("ltpk", c.arguments, "LANG=C.UTF-8");
  EXPECT_EQ(r.status, 0) << r.output;
  // When the output is shorter than outStart, substr gives all of it and the comparison fails
  // without an exception.
  EXPECT_EQ(r.output.substr(0, c.outStart.size()), c.outStart) << r.output;
}

// Only the first line is held fixed, so the list of options below it can change freely.
const std::string kHelp = "Usage: ltpk [FILE|URL]...\n";
// The text stops at the opening bracket, so what the program prints after it is not compared.
const std::string kVersion = "ltpk (Lattice Packwright Pro) " LTPK_TEST_VERSION
                             "\nCopyright (C) 2026 Harbourline\nLicense: Apache License 2.0 <";

// The labels become part of the test names, so they must differ and hold only letters, digits and
// underscores. --he and --vers check that long options may be shortened.
INSTANTIATE_TEST_SUITE_P(Package, WindowCommandLineTest,
                         ::testing::Values(PrintCase{"help", "--help", kHelp}, PrintCase{"short_help", "-h", kHelp},
                                           PrintCase{"help_after_a_file", "a.txt --help", kHelp},
                                           PrintCase{"help_prefix", "--he", kHelp},
                                           PrintCase{"version", "--version", kVersion},
                                           PrintCase{"short_version", "-V", kVersion},
                                           PrintCase{"version_prefix", "--vers", kVersion}),
                         [](const auto& row) { return std::string(row.param.label); });

struct LocaleCase {
  const char* label;
  // One or more assignments with spaces between them, put before the command as they are.
  std::string locale;
  // Whether both programs must answer in Japanese; English is expected otherwise.
  bool japanese;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.label; }

class ProgramLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(ProgramLanguageTest, WindowAndCairnSpeakTheSameLanguage) {
  const LocaleCase& c = GetParam();
  const ShellResult window = RunInstalled("ltpk", "--help", c.locale);
  const ShellResult cairn = RunInstalled("cairn", "--help", c.locale);
  ASSERT_EQ(window.status, 0) << window.output;
  ASSERT_EQ(cairn.status, 0) << cairn.output;
  // size() counts bytes, 11 for the Japanese text in UTF-8, and both outputs are cut at the same
  // count.
  const std::string usage = c.japanese ? "使い方: " : "Usage: ";
  EXPECT_EQ(window.output.substr(0, usage.size()), usage) << window.output;
  EXPECT_EQ(cairn.output.substr(0, usage.size()), usage) << cairn.output;
  const ShellResult version = RunInstalled("ltpk", "--version", c.locale);
  // The licence is not on the first line of the version text, so it is searched for anywhere.
  EXPECT_NE(version.output.find(c.japanese ? "ライセンス: Apache License 2.0" : "License: Apache License 2.0"),
            std::string::npos)
      << version.output;
}

// Two rows differ from what gettext does by itself. It ignores LANGUAGE in the C locale, yet
// language_over_c expects Japanese; and it would go on from de to ja in the list, yet
// first_language_decides expects English.
INSTANTIATE_TEST_SUITE_P(Package, ProgramLanguageTest,
                         ::testing::Values(LocaleCase{"c", "LANG=C", false},
                                           LocaleCase{"english", "LANG=en_US.UTF-8", false},
                                           LocaleCase{"japanese", "LANG=ja_JP.UTF-8", true},
                                           LocaleCase{"german", "LANG=de_DE.UTF-8", false},
                                           LocaleCase{"language_over_c", "LANG=C LANGUAGE=ja", true},
                                           LocaleCase{"first_language_decides", "LANG=de_DE.UTF-8 LANGUAGE=de:ja",
                                                      false},
                                           LocaleCase{"lc_all_over_lang", "LANG=ja_JP.UTF-8 LC_ALL=C", false}),
                         [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
