// What cairn asks on the terminal: codes and passwords without echo, and the
// progress bar on a terminal's standard error.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "cairn_runner.h"
#include "file_size_limit.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Runs cairn with a simulated terminal and checks what appears on its screen, both for secrets
// typed at prompts and for the progress bar. Typed pairs prompts with replies; the bar tests send
// standard error to the terminal instead and set TERM and sometimes a width. The captured screen
// text is the evidence: a secret must be absent from it, and BarLines cuts the drawn bars out of
// it so that their widths can be measured. ProgressWidthTest adds larger, incompressible inputs,
// which keep the work going long enough for a resize or a failure to happen while the bar is
// shown.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", std::string(5000, 'a'))); }
  // Each pair is a prompt and the text typed at it. The line break belongs to the reply, because
  // it is what ends the typed line.
  CairnResult Typed(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> script) {
    CairnCall call(std::move(args), user.root());
    call.terminal = std::move(script);
    return RunCairn(call);
  }
  IsolatedUser user;
};

TEST_F(TerminalTest, CodeAskedTwiceWithoutEcho) {
  const CairnResult built = Typed({"build", "-o", "doc", "--name", "Doc", "--encrypt", "a.txt"},
                                  {{"Encryption code: ", "sesame\n"}, {"Encryption code again: ", "sesame\n"}});
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.out, "doc.cra\n");
  // The exact comparison proves that nothing typed was echoed. The line break after each prompt
  // appears as "\r\n", the form a terminal gives it.
  EXPECT_EQ(built.screen, "Encryption code: \r\nEncryption code again: \r\n");

  // The typed code is the archive's key.
  CairnCall check({"check", "doc.cra"}, user.root());
  // LTPK_CODE supplies the code without a terminal. The wrong one, "sesam", lacks just the last
  // letter, so a near miss must fail as well.
  check.env = {{"LTPK_CODE", "sesame"}};
  EXPECT_EQ(RunCairn(check).out, "doc.cra: ok\n");
  check.env = {{"LTPK_CODE", "sesam"}};
  EXPECT_EQ(RunCairn(check).status, 1);
}

TEST_F(TerminalTest, TwoDifferentCodesAreRefused) {
  // The codes differ only in the case of the last letter, so the comparison must be exact. The
  // second prompt is given by its ending alone.
  const CairnResult r = Typed({"build", "-o", "doc", "--name", "Doc", "--encrypt", "a.txt"},
                              {{"Encryption code: ", "sesame\n"}, {"again: ", "sesamE\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cairn: The encryption code and its confirmation differ\n");
  // Besides a.txt these are the folders of the isolated user; a doc.cra here would mean that the
  // refused build had written something.
  EXPECT_EQ(ListFolder(user.root()), (std::vector<std::string>{"a.txt", "config", "data", "home", "tmp"}));
}

TEST_F(TerminalTest, ExtractAsksOnceForTheCode) {
  CairnCall build({"build", "-o", "doc", "--name", "Doc", "--encrypt", "a.txt"}, user.root());
  // The build takes its code from the environment, so the screen checked below belongs to the
  // extraction alone.
  build.env = {{"LTPK_CODE", "sesame"}};
  ASSERT_EQ(RunCairn(build).status, 0);
  const CairnResult r = Typed({"extract", "doc.cra", "out"}, {{"Encryption code: ", "sesame\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "out/a.txt\n");
  EXPECT_EQ(r.screen, "Encryption code: \r\n");
  EXPECT_EQ(ReadFileBytes(user.root() + "/out/a.txt"), std::string(5000, 'a'));
}

// "-" for a file that holds a secret, when standard input is the terminal: asked
// there without echo, not read as typed with echo on.
TEST_F(TerminalTest, SecretFromATerminalsStandardInputIsAskedWithoutEcho) {
  CairnCall build({"build", "-q", "-o", "doc", "--name", "Doc", "--encrypt", "a.txt"}, user.root());
  build.env = {{"LTPK_CODE", "sesame"}};
  ASSERT_EQ(RunCairn(build).status, 0);
  struct Asked {
    std::vector<std::string> args;
    std::string prompt, out;
  };
  // "-" and "/dev/stdin" must be treated alike. The order does no harm to doc.cra: check leaves it
  // alone, and edit, which comes last, opens it with the code in k and sets the same word again.
  for (const Asked& c : {Asked{{"check", "--code-file", "-", "doc.cra"}, "Encryption code: ", "doc.cra: ok\n"},
                         Asked{{"accounts", "add", "m", "--server", "s", "--password-file", "/dev/stdin"}, "Password for m: ", ""},
                         Asked{{"edit", "-q", "--new-code-file", "-", "--code-file", "k", "doc.cra"},
                               "New encryption code: ", "doc.cra\n"}}) {
    SCOPED_TRACE(c.prompt);
    ASSERT_TRUE(WriteFileBytes(user.root() + "/k", "sesame\n"));
    CairnCall call(c.args, user.root());
    // Makes standard input itself the terminal, the condition under which "-" leads to a prompt.
    call.inputFromTerminal = true;
    call.terminal = {{c.prompt, "sesame\n"}};
    const CairnResult r = RunCairn(call);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    // One prompt and no "again": even a new code is asked once when it comes from standard input.
    EXPECT_EQ(r.screen, c.prompt + "\r\n");
  }
}

TEST_F(TerminalTest, PasswordAskedTwiceAndNeverShown) {
  const std::vector<std::string> add = {"accounts", "add", "main", "--server", "ftp.example.com", "--user", "alice"};
  CairnResult r = Typed(add, {{"Password for main: ", "pa55word\n"}, {"Password again: ", "other\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cairn: the two passwords differ\n");

  r = Typed(add, {{"Password for main: ", "pa55word\n"}, {"Password again: ", "pa55word\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.screen, "Password for main: \r\nPassword again: \r\n");
  const CairnResult listed = RunCairn({{"accounts", "list", "--json"}, user.root()});
  // Finding the user first proves that the account is listed; without it, an empty listing would
  // pass the search for the password.
  EXPECT_NE(listed.out.find("\"user\": \"alice\""), std::string::npos);
  EXPECT_EQ(listed.out.find("pa55word"), std::string::npos);
}

TEST_F(TerminalTest, ProgressBarOnlyOnATerminalAndNotWhenQuiet) {
  for (const bool quiet : {false, true}) {
    // Separate output names keep the quiet build from meeting the other's archive.
    CairnCall call({"build", "-o", quiet ? "q" : "p", "--name", "Doc", "a.txt"}, user.root());
    if (quiet) call.args.push_back("--quiet");
    call.env = {{"TERM", "xterm"}};
    call.errorsOnTerminal = true;
    const CairnResult r = RunCairn(call);
    EXPECT_EQ(r.status, 0);
    if (quiet) {
      EXPECT_EQ(r.screen, "");
    } else {
      EXPECT_NE(r.screen.find("] 100%"), std::string::npos) << r.screen;
      // The bar is taken away again when the work is done.
      EXPECT_TRUE(r.screen.ends_with("\r\x1b[K")) << r.screen;
    }
  }
}

// A dumb terminal cannot erase a line, which redrawing the bar relies on, so nothing may be drawn
// even though standard error is a terminal.
TEST_F(TerminalTest, NoProgressBarOnADumbTerminal) {
  CairnCall call({"build", "-o", "d", "--name", "Doc", "a.txt"}, user.root());
  call.env = {{"TERM", "dumb"}};
  call.errorsOnTerminal = true;
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.screen, "");
}

// The lines the bar drew on |screen|, each without its "\r" and "\x1b[K".
std::vector<std::string> BarLines(const std::string& screen) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // A bar starts with "[" right after the carriage return. The sequence that removes it,
  // "\r\x1b[K", has an escape character there and is not taken for a bar.
  while ((at = screen.find("\r[", at)) != std::string::npos) {
    const std::size_t end = screen.find("\x1b[K", at);
    // A bar cut off before its closing sequence is dropped, as its length would mean nothing.
    if (end == std::string::npos) break;
    // For "\r[=] 5%\x1b[K" at is 0 and end is 7, so 6 characters from position 1 are kept: "[=]
    // 5%".
    lines.push_back(screen.substr(at + 1, end - at - 1));
    at = end;
  }
  return lines;
}

// Bytes that do not compress: an archive of them takes a while to write.
std::string Noise(std::size_t size) {
  // The fixed seed gives the same bytes in every run.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

constexpr std::size_t kMiB = 1 << 20;

class ProgressWidthTest : public TerminalTest {
 protected:
  CairnResult Build(unsigned short columns, std::string item = "a.txt") {
    CairnCall call({"build", "-o", "p", "--name", "Doc", std::move(item)}, user.root());
    call.env = {{"TERM", "xterm"}};
    call.errorsOnTerminal = true;
    call.columns = columns;
    return RunCairn(call);
  }
};

TEST_F(ProgressWidthTest, TheBarFillsTheTerminalsWidth) {
  ASSERT_TRUE(WriteFileBytes(user.root() + "/n.bin", Noise(3 * kMiB)));
  // 0: a terminal that does not know its width counts as 80 columns.
  for (const unsigned short columns : std::vector<unsigned short>{0, 50, 100, 160}) {
    SCOPED_TRACE(columns);
    const CairnResult r = Build(columns, "n.bin");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = BarLines(r.screen);
    ASSERT_FALSE(lines.empty()) << r.screen;
    // The bar leaves the last column free: 50 columns give 49 characters, and 0 gives 79. size()
    // counts bytes, so this holds only while the bar is plain ASCII.
    for (const std::string& line : lines) EXPECT_EQ(line.size(), (columns == 0 ? 80u : columns) - 1u) << line;
    EXPECT_TRUE(lines.back().find("] 100%  3.0 MiB / 3.0 MiB") != std::string::npos) << lines.back();
  }
}

TEST_F(ProgressWidthTest, ResizedTerminalGetsTheBarAtItsNewWidth) {
  ASSERT_TRUE(WriteFileBytes(user.root() + "/n.bin", Noise(64 * kMiB)));
  CairnCall call({"build", "-o", "p", "--name", "Doc", "n.bin"}, user.root());
  call.env = {{"TERM", "xterm"}};
  call.errorsOnTerminal = true;
  call.columns = 120;
  // The resize waits for the first "%" on the screen, so at least one bar is drawn at the old
  // width. The 64 MiB of noise leave work to do after it.
  call.resizeWhen = "%";
  call.resizeTo = 60;
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = BarLines(r.screen);
  // Needed before front() and back(), which must be two different lines for the old and the new
  // width.
  ASSERT_GE(lines.size(), 2u) << r.screen;
  EXPECT_EQ(lines.front().size(), 119u) << lines.front();
  EXPECT_EQ(lines.back().size(), 59u) << lines.back();
  for (const std::string& line : lines) EXPECT_TRUE(line.size() == 119u || line.size() == 59u) << line;
}

// A message while the bar is shown (here the save's failure, a full disk) begins a
// line of its own: the bar is taken away first.
TEST_F(ProgressWidthTest, TheBarIsTakenAwayBeforeAMessage) {
  ASSERT_TRUE(WriteFileBytes(user.root() + "/n.bin", Noise(8 * kMiB)));
  CairnResult r;
  {
    // Noise does not shrink, so an archive of 8 MiB is sure to pass this limit of 3 MiB partway
    // through, with the bar on the screen.
    const ScopedFileSizeLimit disk(3 * kMiB);
    r = Build(80, "n.bin");
  }
  EXPECT_EQ(r.status, 1);
  const std::size_t message = r.screen.find("cairn: ");
  ASSERT_NE(message, std::string::npos) << r.screen;
  // Without a bar before the message there would be nothing to take away, and the last check would
  // say nothing.
  ASSERT_FALSE(BarLines(r.screen.substr(0, message)).empty()) << r.screen;
  // The first "\x1b[K" ends the last bar drawn; "\r\x1b[K" then clears that line, so the message
  // starts at its first column.
  EXPECT_TRUE(r.screen.substr(0, message).ends_with("\x1b[K\r\x1b[K")) << r.screen.substr(0, message);
}

}  // namespace
}  // namespace ltc::test
