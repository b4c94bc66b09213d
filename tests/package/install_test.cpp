// What "cmake --install" puts where, and that the installed programs run from there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// False for a missing path as well as for a folder. stat follows links, so a link to a regular
// file counts as a file.
bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The parameter is a path below the install prefix.
class InstallLayoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(InstallLayoutTest, FileIsInstalled) { EXPECT_TRUE(IsFile(InstalledPrefix() + "/" + GetParam())); }

INSTANTIATE_TEST_SUITE_P(Package, InstallLayoutTest,
                         ::testing::Values("bin/cairn", "bin/ltpk", "share/ltpk/Lattice1.xml",
                                           "share/ltpk/cairn-document.schema.json",
                                           "share/ltpk/Help/LTpkPro/index.htm", "share/applications/ltpk.desktop",
                                           "share/mime/packages/ltpk-cairn.xml",
                                           "share/icons/hicolor/scalable/apps/ltpk.svg",
                                           "share/metainfo/net.harbourline.ltpk.metainfo.xml",
                                           "share/man/man1/cairn.1.gz", "share/man/man1/ltpk.1.gz",
                                           "share/bash-completion/completions/cairn",
                                           "share/zsh/vendor-completions/_cairn",
                                           "share/locale/ja/LC_MESSAGES/cairn.mo",
                                           "share/ltpk/translations/ltpk_en.qm"));

TEST(InstallTest, DataFolderHoldsOnlyWhatTheProgramsRead) {
  // The desktop's files belong in share/applications, share/mime and share/icons only.
  EXPECT_EQ(ListFolder(InstalledPrefix() + "/share/ltpk"), (std::vector<std::string>{"Help", "Lattice1.xml", "cairn-document.schema.json", "translations"}));
}

TEST(InstallTest, EveryInstalledFileIsInTheManifest) {
  // Nothing generated beside what the install lists (and "make uninstall" removes):
  // into a prefix the desktop does not read, no MIME database is made.
  const ShellResult found = RunShell("cd " + Quoted(InstalledPrefix()) + " && find . ! -type d | cut -c3- | sort");
  ASSERT_EQ(found.status, 0) << found.output;
  std::vector<std::string> listed = InstalledFiles();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(Lines(found.output), listed);
}

// Builds a document and checks it with the same installed program, in an isolated user's folders.
// The && carries a failed build through to the status, and the search for "made.cr: ok" makes sure
// that check really reported on this document.
TEST(InstallTest, InstalledCairnFindsItsSchema) {
  IsolatedUser user;
  const std::string cairn = Quoted(InstalledPrefix() + "/bin/cairn");
  const std::string document = Quoted(user.root() + "/made.cr");
  // Without LTPK_DATA_DIR the schema comes from share/ltpk beside bin/.
  const ShellResult r = RunShell("unset LTPK_DATA_DIR; " + cairn + " build -q -o " + document +
                                 " --name Made http://example.com/a.zip >/dev/null && " + cairn + " check " + document);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("made.cr: ok"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ltc::test
