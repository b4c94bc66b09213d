// The manual pages: they render without warnings and cairn.1 says what every
// --help of the program says.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "installed_tree.h"

namespace ltc::test {
namespace {

// The installed page, compressed as Debian ships manual pages.
std::string ManPage(const char* name) { return InstalledPrefix() + "/share/man/man1/" + name + ".gz"; }

// |text| with each run of spaces made one space.
std::string Squeezed(const std::string& text) {
  std::string out;
  // Only spaces are joined, so "a   b" becomes "a b" and a leading run keeps one space. Line ends
  // stay, because the tests search for text that ends a line.
  for (const char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// The page as plain text on long lines, unhyphenated, spaces squeezed.
std::string Rendered(const char* name) {
  const std::string page = Quoted(ManPage(name));
  // A pipeline's status is that of its last command, so gzip -t runs first to make a damaged page
  // fail. The grotty options switch off escape sequences and overstriking, which would split the
  // words searched for; the long line keeps a sentence or an example from being broken in two.
  const ShellResult r = RunShell("gzip -t " + page + " && gzip -dc " + page + " | groff -man -Tascii -P-cbou -rLL=250n -rHY=0");
  EXPECT_EQ(r.status, 0) << r.output;
  return Squeezed(r.output);
}

// An empty |command| asks for the program's own help. LC_ALL=C keeps the text English, which the
// search for "Commands:" and the comparison with the page rely on.
std::string Help(const std::string& command) {
  const ShellResult r =
      RunShell("LC_ALL=C " + Quoted(InstalledPrefix() + "/bin/cairn") + " " + command + " --help");
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

// The commands that "cairn --help" lists.
std::vector<std::string> Commands() {
  std::vector<std::string> commands;
  bool inList = false;
  for (const std::string& line : Lines(Help(""))) {
    // The list runs from this heading to the next empty line. In "  build  Make" the name starts
    // at 2 and the next space is at 7, so 5 characters are taken; without a space after the name,
    // the rest of the line is.
    if (line == "Commands:") inList = true;
    else if (line.empty()) inList = false;
    else if (inList && line.starts_with("  ")) commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return commands;
}

// Every option that an option line of |help| names ("  -o, --output OUT  ...").
std::set<std::string> Options(const std::string& help) {
  // Each group is optional: "  -o, --output OUT" sets groups 1 and 3, "      --quiet" only group
  // 3. An indented line of plain words matches too, but with neither group set, so it adds
  // nothing.
  static const std::regex kOptionLine(R"(^ +(-[A-Za-z])?(, )?(--[A-Za-z][A-Za-z-]*)?)");
  std::set<std::string> options;
  for (const std::string& line : Lines(help)) {
    std::smatch m;
    if (!std::regex_search(line, m, kOptionLine)) continue;
    if (m[1].matched) options.insert(m[1]);
    if (m[3].matched) options.insert(m[3]);
  }
  return options;
}

TEST(ManualTest, PagesRenderWithoutWarnings) {
  for (const char* page : {"cairn.1", "ltpk.1"}) {
    // -z drops the formatted page and -ww turns on every warning. RunShell joins standard error to
    // the output, so an empty output means that there was no warning.
    const ShellResult r = RunShell("gzip -dc " + Quoted(ManPage(page)) + " | groff -man -ww -z");
    EXPECT_EQ(r.status, 0) << page;
    EXPECT_EQ(r.output, "") << page;
  }
}

TEST(ManualTest, CairnPageHasEveryCommandAndOption) {
  const std::string page = Rendered("cairn.1");
  const std::vector<std::string> commands = Commands();
  // Without this, a help text in which Commands finds nothing would let the loop below pass
  // unchecked.
  ASSERT_GE(commands.size(), 5u);
  for (const std::string& command : commands) {
    // The line end makes the name close its line, as a subsection heading does; "cairn build -o"
    // in an example is not enough.
    EXPECT_NE(page.find("cairn " + command + "\n"), std::string::npos) << "no subsection for " << command;
    const std::string help = Help(command);
    // The first line of each command's description (after the usage), as its help words it.
    const std::vector<std::string> lines = Lines(help);
    const auto blank = std::find(lines.begin(), lines.end(), "");
    // An empty line that ends the help has nothing after it, and blank[1] below would then read
    // past the vector.
    ASSERT_LT(blank + 1, lines.end()) << command;
    // The page was squeezed by Rendered, so the help line must be squeezed as well or its padding
    // would prevent a match.
    EXPECT_NE(page.find(Squeezed(blank[1])), std::string::npos) << command << ": " << blank[1];
    for (const std::string& option : Options(help))
      EXPECT_NE(page.find(option), std::string::npos) << command << " " << option;
  }
  for (const std::string& option : Options(Help(""))) EXPECT_NE(page.find(option), std::string::npos) << option;
}

TEST(ManualTest, CairnPageHasEnvironmentExitStatusAndFiles) {
  const std::string page = Rendered("cairn.1");
  for (const char* text : {"\nENVIRONMENT\n", "LTPK_CODE", "LTPK_DATA_DIR", "\nEXIT STATUS\n", "\nFILES\n",
                           "Harbourline/Lattice.conf", "Harbourline/Lattice/ant", "\nEXAMPLES\n"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
}

// |text| between the heading |section| and the next heading of the rendered page.
std::string Section(const std::string& page, const std::string& section) {
  // The line ends on both sides keep a mention of the word in running text from passing as the
  // heading. They are also the 2 added to the size below: for FILES the section's text starts 7
  // characters after |start|.
  const std::size_t start = page.find("\n" + section + "\n");
  if (start == std::string::npos) return {};
  static const std::regex kHeading("\n[A-Z][A-Z ]+\n");
  std::smatch next;
  const std::string rest = page.substr(start + section.size() + 2);
  // The last section has no heading after it and runs to the end of the page. |rest| must be a
  // named string, since |next| holds iterators into it.
  return std::regex_search(rest, next, kHeading) ? rest.substr(0, static_cast<std::size_t>(next.position())) : rest;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search goes on behind the whole match, so matches do not overlap: "aa" is found once in
  // "aaa". |part| must not be empty, or the search would not advance.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(ManualTest, OneCopyrightWithItsYearAndTheLicence) {
  // Any year from 2000 to 2099 passes, so a new year in the pages needs no change here.
  static const std::regex kCopyright(R"(Copyright \(C\) 20[0-9][0-9] Harbourline)");
  for (const char* name : {"cairn.1", "ltpk.1"}) {
    const std::string page = Rendered(name);
    EXPECT_EQ(Count(page, "\nCOPYRIGHT\n"), 1u) << name;
    EXPECT_EQ(Count(page, "Copyright (C)"), 1u) << name;
    const std::string copyright = Section(page, "COPYRIGHT");
    EXPECT_TRUE(std::regex_search(copyright, kCopyright)) << name << ":\n" << copyright;
    EXPECT_NE(copyright.find("Apache License 2.0"), std::string::npos) << name << ":\n" << copyright;
    EXPECT_EQ(page.find("All rights reserved"), std::string::npos) << name;
    EXPECT_EQ(page.find("proprietary"), std::string::npos) << name;
  }
}

TEST(ManualTest, EnvironmentNamesTheInstalledDataFolder) {
  for (const char* name : {"cairn.1", "ltpk.1"}) {
    const std::string page = Rendered(name);
    const std::string environment = Section(page, "ENVIRONMENT");
    // The full stop after the folder rules out a longer path that merely begins with it. In FILES
    // the slash asks for something named below the folder.
    EXPECT_NE(environment.find("instead of " LTPK_TEST_DATA_FOLDER "."), std::string::npos)
        << name << ":\n" << environment;
    EXPECT_NE(Section(page, "FILES").find(LTPK_TEST_DATA_FOLDER "/"), std::string::npos) << name;
  }
}

TEST(ManualTest, ExamplesKeepOneCommandALine) {
  const std::string page = Rendered("cairn.1");
  // The examples are the help lines that start with the program's name after two spaces; those
  // without a long option are passed over. The line end added to the search fails when the page
  // runs two commands together.
  for (const std::string& line : Lines(Help("")))
    if (line.starts_with("  cairn ") && line.find("--") != std::string::npos) {
      EXPECT_NE(page.find(Squeezed(line.substr(2)) + "\n"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace ltc::test
