// cpack -G DEB on this build: the packages' fields, their contents, and the
// programs run from an unpacked package.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

constexpr const char* kPrograms = "ltpk_" LTPK_TEST_VERSION "_";
constexpr const char* kDevelopment = "ltclib-dev_" LTPK_TEST_VERSION "_";

// The packages, made once per test program.
const std::string& PackageFolder() {
  static const std::unique_ptr<ScopedTempDir> folder = [] {
    auto dir = std::make_unique<ScopedTempDir>();
    const ShellResult made = RunShell("cd " + Quoted(dir->path()) + " && cpack --config " +
                                      Quoted(LTPK_TEST_BUILD_DIR "/CPackConfig.cmake") + " -G DEB -B " +
                                      Quoted(dir->path()));
    if (made.status != 0) throw std::runtime_error("cpack failed:\n" + made.output);
    return dir;
  }();
  return folder->path();
}

// The package file whose name begins with |name| ("ltpk_1.0.6_"; the machine's architecture follows).
std::string Package(const char* name) {
  for (const std::string& file : ListFolder(PackageFolder()))
    if (file.starts_with(name) && file.ends_with(".deb")) return PackageFolder() + "/" + file;
  ADD_FAILURE() << "no package " << name << "*.deb";
  return PackageFolder() + "/" + name;
}

std::string Field(const char* package, const char* field) {
  return RunShell("dpkg-deb -f " + Quoted(Package(package)) + " " + field).output;
}

std::string Contents(const char* package) {
  return RunShell("dpkg-deb -c " + Quoted(Package(package)) + " | awk '{print $6}'").output;
}

TEST(DebianPackageTest, ProgramsPackageDependsOnWhatTheProgramsUse) {
  const std::string depends = Field(kPrograms, "Depends");
  for (const char* package : {"libqt6widgets6", "libxml2", "zlib1g", "xdg-utils", "libc6"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
  EXPECT_NE(Field(kPrograms, "Recommends").find("fonts-noto-cjk"), std::string::npos);
  EXPECT_EQ(Field(kPrograms, "Package"), "ltpk\n");
}

TEST(DebianPackageTest, ProgramsPackageHoldsTheInstalledLayout) {
  const std::string contents = Contents(kPrograms);
  for (const char* path :
       {"./usr/bin/cairn\n", "./usr/bin/ltpk\n", "./usr/share/ltpk/Lattice1.xml\n",
        "./usr/share/ltpk/cairn-document.schema.json\n",
        "./usr/share/applications/ltpk.desktop\n", "./usr/share/mime/packages/ltpk-cairn.xml\n",
        "./usr/share/metainfo/net.harbourline.ltpk.metainfo.xml\n", "./usr/share/man/man1/cairn.1\n",
        "./usr/share/man/man1/ltpk.1\n", "./usr/share/bash-completion/completions/cairn\n",
        "./usr/share/zsh/vendor-completions/_cairn\n"})
    EXPECT_NE(contents.find(path), std::string::npos) << path;
  EXPECT_EQ(contents.find("./usr/share/ltpk/desktop"), std::string::npos);
  EXPECT_EQ(contents.find("./usr/include"), std::string::npos);
  // The MIME and desktop databases are brought up to date by their triggers.
  const ShellResult triggers =
      RunShell("dpkg-deb -I " + Quoted(Package(kPrograms)) + " triggers");
  EXPECT_NE(triggers.output.find("activate-noawait /usr/share/mime/packages\n"), std::string::npos) << triggers.output;
  EXPECT_NE(triggers.output.find("activate-noawait /usr/share/applications\n"), std::string::npos) << triggers.output;
}

TEST(DebianPackageTest, DevelopmentPackageHoldsTheLibrary) {
  EXPECT_EQ(Field(kDevelopment, "Package"), "ltclib-dev\n");
  const std::string contents = Contents(kDevelopment);
  for (const char* path : {"./usr/include/ltclib.h\n", "/libltclib.a\n", "/cmake/ltclib/ltclibConfig.cmake\n",
                           "/pkgconfig/ltclib.pc\n"})
    EXPECT_NE(contents.find(path), std::string::npos) << path;
  EXPECT_EQ(contents.find("./usr/bin"), std::string::npos);
}

TEST(DebianPackageTest, UnpackedProgramsRunAndFindTheirData) {
  ScopedTempDir root;
  const std::string cairn = Quoted(root / "usr/bin/cairn");
  const std::string document = Quoted(root / "made.cr");
  const ShellResult r = RunShell("dpkg-deb -x " + Quoted(Package(kPrograms)) + " " +
                                 Quoted(root.path()) + " && unset LTPK_DATA_DIR && " + cairn + " build -q -o " +
                                 document + " --name Made http://example.com/a.zip >/dev/null && " + cairn +
                                 " check " + document);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("made.cr: ok"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ltc::test
