// The English translation of the window keeps up with the window's texts.
#include <gtest/gtest.h>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

TEST(WindowTranslationTest, EnglishTranslationTranslatesEveryTextOfTheWindow) {
  ScopedTempDir folder;
  const std::string ts = Quoted(LTPK_TEST_WINDOW_TS);
  const std::string fresh = Quoted(folder / "ltpk_en.ts");
  // lupdate adds a text the translation lacks and marks one the window no longer has:
  // either changes the file.
  const ShellResult r =
      RunShell("cp " + ts + " " + fresh + " && " LTPK_TEST_WINDOW_LUPDATE " -ts " + fresh + " && diff " + ts + " " + fresh);
  EXPECT_EQ(r.status, 0) << r.output;
  const ShellResult open = RunShell("grep -n 'type=\"unfinished\"\\|type=\"vanished\"\\|type=\"obsolete\"' " + ts);
  EXPECT_EQ(open.status, 1) << open.output;
}

}  // namespace
}  // namespace ltc::test
