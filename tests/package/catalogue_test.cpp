// The Japanese catalogue of cairn keeps up with the program's texts.
#include <gtest/gtest.h>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

TEST(MessageCatalogueTest, JapaneseCatalogueTranslatesEveryTextOfCairn) {
  ScopedTempDir folder;
  const std::string source = LTPK_TEST_SOURCE_DIR "/cli";
  const std::string pot = Quoted(folder / "cairn.pot");
  // msgcmp fails for any text of the program (each marked N_ in a source of cli/) that
  // the catalogue lacks.
  const ShellResult r = RunShell("xgettext --language=C++ --keyword=N_ --from-code=UTF-8 -o " + pot + " " +
                                 Quoted(source) + "/*.h " + Quoted(source) + "/*.cpp && msgcmp " +
                                 Quoted(source + "/po/ja.po") + " " + pot);
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(MessageCatalogueTest, InstalledCairnSpeaksJapanese) {
  const ShellResult r = RunShell("unset LC_ALL LC_MESSAGES LANGUAGE LTPK_DATA_DIR; LANG=ja_JP.UTF-8 " +
                                 Quoted(InstalledPrefix() + "/bin/cairn") + " pack");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("cairn: 不明なコマンド「pack」\n"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ltc::test
