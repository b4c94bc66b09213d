// The Japanese catalogue of cairn keeps up with the program's texts.
#include <gtest/gtest.h>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

TEST(MessageCatalogueTest, JapaneseCatalogueTranslatesEveryTextOfCairn) {
  ScopedTempDir folder;
  const std::string source = LTPK_TEST_SOURCE_DIR;
  const std::string pot = Quoted(folder / "cairn.pot");
  // msgcmp fails for any text that cairn shows (each marked N_: its own in cli/, the
  // library's English texts in json/ and sources/) that the catalogue lacks.
  std::string sources;
  for (const char* files : {"/cli/*.h", "/cli/*.cpp", "/json/*.h", "/sources/*.h"}) sources += " " + Quoted(source) + files;
  const ShellResult r = RunShell("xgettext --language=C++ --keyword=N_ --from-code=UTF-8 -o " + pot + sources +
                                 " && msgcmp " + Quoted(source + "/cli/po/ja.po") + " " + pot);
  EXPECT_EQ(r.status, 0) << r.output;
  // The library's texts are among them.
  const ShellResult found =
      RunShell("grep -q json/json_messages.h " + pot + " && grep -q sources/source_messages.h " + pot);
  EXPECT_EQ(found.status, 0) << found.output;
}

TEST(MessageCatalogueTest, InstalledCairnSpeaksJapanese) {
  const ShellResult r = RunShell("unset LC_ALL LC_MESSAGES LANGUAGE LTPK_DATA_DIR; LANG=ja_JP.UTF-8 " +
                                 Quoted(InstalledPrefix() + "/bin/cairn") + " pack");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("cairn: 不明なコマンド「pack」\n"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ltc::test
