// The desktop's view of the installed package: file types told by content as well
// as by name, and a metainfo that AppStream accepts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// The first type is the beginning of the second. A search for it must therefore include the line
// end, or an archive would pass as a document.
constexpr const char* kCairnType = "application/x-lattice-cairn";
constexpr const char* kArchiveType = "application/x-lattice-cairn-archive";
constexpr const char* kCrystalType = "text/x-crystal";

// make runs after Desktop() has set F and CAIRN, in the same shell. It may create helper files
// beside $F, since each test has a folder of its own.
struct TypeCase {
  const char* label;
  const char* name;
  const char* make;  // shell commands that make the file $F; $CAIRN is the installed program
  const char* type;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.label; }

class FileTypeTest : public ::testing::TestWithParam<TypeCase> {
 protected:
  // A user's data folder with the installed types, their database made as the
  // MIME database's trigger makes it (the install leaves no database in a prefix).
  void SetUp() override {
    const std::string mime = Quoted(desktop_ / "mime");
    const ShellResult made = RunShell("mkdir -p " + mime + "/packages && cp " +
                                      Quoted(InstalledPrefix() + "/share/mime/packages/ltpk-cairn.xml") + " " + mime +
                                      "/packages && update-mime-database " + mime);
    ASSERT_EQ(made.status, 0) << made.output;
  }
  // The environment of a desktop that has the package's types and the system's own.
  std::string Desktop() const {
    return "export XDG_DATA_HOME=" + Quoted(desktop_.path()) + " XDG_DATA_DIRS=/usr/share CAIRN=" +
           Quoted(InstalledPrefix() + "/bin/cairn") + " F=" + Quoted(folder_ / GetParam().name) + "; ";
  }
  ScopedTempDir folder_;
  ScopedTempDir desktop_;
};

TEST_P(FileTypeTest, GioNamesTheType) {
  const TypeCase& c = GetParam();
  const ShellResult r = RunShell(Desktop() + c.make + " && gio info -a standard::content-type \"$F\"");
  ASSERT_EQ(r.status, 0) << r.output;
  // gio prints other lines around the attribute, so the test searches for the attribute's line up
  // to its line end.
  EXPECT_NE(r.output.find(std::string("standard::content-type: ") + c.type + "\n"), std::string::npos) << r.output;
}

TEST_P(FileTypeTest, XdgMimeNamesTheType) {
  const TypeCase& c = GetParam();
  // Naming the desktop makes xdg-mime take its GNOME way of asking, whatever session the tests run
  // in.
  const ShellResult r = RunShell(Desktop() + c.make + " && XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype \"$F\"");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, std::string(c.type) + "\n");
}

// Cairn documents and Crystal sources share the extension .cr, so only the content can tell those
// rows apart. The archive named otherwise is built as arc.bin.cra and then renamed to arc.bin,
// which leaves its name without a hint.
INSTANTIATE_TEST_SUITE_P(
    Package, FileTypeTest,
    ::testing::Values(
        TypeCase{"cairn_document", "doc.cr", "$CAIRN build -q -o \"$F\" --name Doc http://example.com/a.zip >/dev/null",
                 kCairnType},
        TypeCase{"cairn_archive", "arc.cra",
                 "echo data >\"$F.txt\" && $CAIRN build -q -o \"$F\" --name Arc \"$F.txt\" >/dev/null", kArchiveType},
        TypeCase{"archive_named_otherwise", "arc.bin",
                 "echo data >\"$F.txt\" && $CAIRN build -q -o \"$F.cra\" --name Arc \"$F.txt\" >/dev/null && "
                 "mv \"$F.cra\" \"$F\"",
                 kArchiveType},
        TypeCase{"crystal_source", "hello.cr", "printf 'puts \"hello\"\\n' >\"$F\"", kCrystalType},
        TypeCase{"crystal_class", "shape.cr", "printf 'class Shape\\n  def area\\n    0\\n  end\\nend\\n' >\"$F\"",
                 kCrystalType}),
    [](const auto& row) { return std::string(row.param.label); });

// A function and not a constant, so that the install runs inside the first test that needs it. A
// constant would run it before main, where an exception ends the whole program.
std::string InstalledEntry() { return InstalledPrefix() + "/share/applications/ltpk.desktop"; }

TEST(DesktopEntryTest, DesktopFileValidateAcceptsIt) {
  const ShellResult r = RunShell("desktop-file-validate " + Quoted(InstalledEntry()));
  EXPECT_EQ(r.status, 0) << r.output;
  // Warnings and hints can come with status 0, so the output must be empty too.
  EXPECT_EQ(r.output, "");
}

TEST(DesktopEntryTest, OpensEveryTypeThePackageDefines) {
  // The entry's database is made as the package's trigger makes it, in a copy of its folder.
  ScopedTempDir desktop;
  const std::string applications = desktop.path() + "/applications";
  // HOME and the data folder point into the temporary folder, so the associations of the user
  // running the tests play no part. The installed bin folder is in PATH because GIO passes over a
  // desktop entry whose program it cannot find.
  const std::string environment = "export HOME=" + Quoted(desktop.path()) + " PATH=" +
                                  Quoted(InstalledPrefix() + "/bin") + ":\"$PATH\" XDG_DATA_HOME=" +
                                  Quoted(desktop.path()) + " XDG_DATA_DIRS=" + Quoted(InstalledPrefix() + "/share") +
                                  ":/usr/share; ";
  ASSERT_EQ(RunShell("mkdir " + Quoted(applications) + " && cp " + Quoted(InstalledEntry()) + " " +
                     Quoted(applications) + " && update-desktop-database " + Quoted(applications))
                .status,
            0);
  // grep -o keeps the text from <mime-type up to the closing quote, and cut splits it at the
  // quotes: field 1 is <mime-type type= and field 2 the type itself.
  const ShellResult types = RunShell("grep -o '<mime-type type=\"[^\"]*\"' " +
                                     Quoted(InstalledPrefix() + "/share/mime/packages/ltpk-cairn.xml") +
                                     " | cut -d'\"' -f2");
  ASSERT_EQ(types.status, 0) << types.output;
  // The comparison covers number and order, so a type added to the XML file must be added here as
  // well. It also keeps the loop below from passing on an empty list.
  ASSERT_EQ(Lines(types.output), (std::vector<std::string>{kCairnType, kArchiveType}));
  for (const std::string& type : Lines(types.output)) {
    const ShellResult r = RunShell(environment + "gio mime " + type);
    // The line end and tab after the heading require ltpk.desktop to be the first application
    // registered for the type.
    EXPECT_NE(r.output.find("Registered applications:\n\tltpk.desktop\n"), std::string::npos) << type << ":\n" << r.output;
  }
}

// --no-net leaves out the checks that need the network, so the result does not depend on a
// connection.
TEST(MetainfoTest, AppStreamAcceptsTheInstalledTree) {
  // validate-tree checks the metainfo file together with the desktop entry it launches.
  const ShellResult r = RunShell("appstreamcli validate-tree --no-net --pedantic " + Quoted(InstalledPrefix()));
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace ltc::test
