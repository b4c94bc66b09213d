// cpack -G DEB on this build: the four packages' fields, their contents, lintian's
// verdict, and the programs run from unpacked packages.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Makes this build's .deb files once and examines them with dpkg-deb, readelf and lintian, without
// installing them. The constants here are beginnings of file names; Package turns one into a path,
// Field and Contents read that package's control fields and file list as text, and the tests
// search the text with Holds. Whichever test first needs a package triggers cpack through
// PackageFolder, so the tests depend on no order. kShared decides whether a library package is
// expected at all.
constexpr const char* kCommandLine = "cairn_" LTPK_TEST_VERSION "_";
constexpr const char* kWindow = "ltpk_" LTPK_TEST_VERSION "_";
constexpr const char* kLibrary = "libltclib1_" LTPK_TEST_VERSION "_";
constexpr const char* kDevelopment = "ltclib-dev_" LTPK_TEST_VERSION "_";
// The shared library has a package of its own; a static one goes into ltclib-dev.
constexpr bool kShared = LTPK_TEST_SHARED_LTCLIB;
// kLibrary is left out of a static build because Package reports a failure for a name that matches
// no file.
const std::vector<const char*> kEveryPackage =
    kShared ? std::vector<const char*>{kCommandLine, kWindow, kLibrary, kDevelopment}
            : std::vector<const char*>{kCommandLine, kWindow, kDevelopment};
// The leading "./" is how dpkg-deb lists paths, so it has to be part of the text searched for.
constexpr const char* kLibraryFolder = "./usr/" LTPK_TEST_LIBDIR "/";

// The packages, made once per test program.
const std::string& PackageFolder() {
  // Initialised on the first call and kept until the program ends. If the lambda throws, the
  // static stays uninitialised and the next call runs cpack again.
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
  // The ending is checked as well because cpack may leave other entries, such as its working
  // folder, beside the packages.
  for (const std::string& file : ListFolder(PackageFolder()))
    if (file.starts_with(name) && file.ends_with(".deb")) return PackageFolder() + "/" + file;
  // ADD_FAILURE marks the test as failed but does not leave it, so a path must still be returned;
  // it names no package, and the command given it fails in turn.
  ADD_FAILURE() << "no package " << name << "*.deb";
  return PackageFolder() + "/" + name;
}

// The value keeps dpkg-deb's final newline, which is why callers compare with "cairn\n".
std::string Field(const char* package, const char* field) {
  return RunShell("dpkg-deb -f " + Quoted(Package(package)) + " " + field).output;
}

// The sixth column of the listing is the path; a link's "-> target" falls into later columns and
// is dropped. Each path ends in a newline, which lets callers match its end.
std::string Contents(const char* package) {
  return RunShell("dpkg-deb -c " + Quoted(Package(package)) + " | awk '{print $6}'").output;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DebianPackageTest, CommandLinePackageNeedsNoQt) {
  EXPECT_EQ(Field(kCommandLine, "Package"), "cairn\n");
  const std::string depends = Field(kCommandLine, "Depends");
  // Checked both ways: a shared build must name the library at exactly this version, and a static
  // one must not name it.
  EXPECT_EQ(Holds(depends, "libltclib1 (= " LTPK_TEST_VERSION ")"), kShared) << depends;
  EXPECT_FALSE(Holds(depends, "qt")) << depends;
  EXPECT_FALSE(Holds(depends, "fonts-")) << depends;
  // Nor does the library it runs on.
  if (!kShared) return;
  const std::string library = Field(kLibrary, "Depends");
  // These are substrings, so "libcurl" also accepts a package name with a suffix, such as
  // libcurl4.
  for (const char* package : {"libxml2", "zlib1g", "libisal2", "libcurl", "libc6"})
    EXPECT_TRUE(Holds(library, package)) << package << " in " << library;
  EXPECT_FALSE(Holds(library, "qt")) << library;
}

TEST(DebianPackageTest, WindowPackageDependsOnTheCommandLinesData) {
  EXPECT_EQ(Field(kWindow, "Package"), "ltpk\n");
  const std::string depends = Field(kWindow, "Depends");
  // The exact version keeps the window in step with cairn, whose package holds the shared
  // Lattice1.xml that this one lacks.
  for (const char* package : {"cairn (= " LTPK_TEST_VERSION ")", "libqt6widgets6", "xdg-utils", "libc6"})
    EXPECT_TRUE(Holds(depends, package)) << package << " in " << depends;
  const std::string recommends = Field(kWindow, "Recommends");
  for (const char* package : {"qt6-translations-l10n", "fonts-noto-cjk"})
    EXPECT_TRUE(Holds(recommends, package)) << package << " in " << recommends;
  // The MIME and desktop databases are brought up to date by their triggers.
  const ShellResult triggers = RunShell("dpkg-deb -I " + Quoted(Package(kWindow)) + " triggers");
  EXPECT_TRUE(Holds(triggers.output, "activate-noawait /usr/share/mime/packages\n")) << triggers.output;
  EXPECT_TRUE(Holds(triggers.output, "activate-noawait /usr/share/applications\n")) << triggers.output;
}

// Both lists are searched as plain substrings of the file list. A text ending in "\n" matches the
// end of a path, while one without it also matches longer names and everything below a folder. So
// "libltclib.so\n" among the lacks rules out the bare link and still allows libltclib.so.1.
struct PackageLayout {
  const char* package;
  std::vector<std::string> holds;
  std::vector<std::string> lacks;
};

TEST(DebianPackageTest, EachPackageHoldsItsOwnFiles) {
  const std::string lib = kLibraryFolder;
  const PackageLayout staticDevelopment{
      kDevelopment,
      {"./usr/include/ltclib.h\n", "./usr/include/ltclib_tools.h\n", lib + "libltclib.a\n", lib + "libltc_platform.a\n",
       lib + "cmake/ltclib/ltclibConfig.cmake\n", lib + "pkgconfig/ltclib.pc\n"},
      {"./usr/bin", lib + "libltclib.so"}};
  std::vector<PackageLayout> layouts = {
      {kCommandLine,
       {"./usr/bin/cairn\n", "./usr/share/ltpk/Lattice1.xml\n", "./usr/share/ltpk/cairn-document.schema.json\n",
        "./usr/share/man/man1/cairn.1.gz\n",
        "./usr/share/bash-completion/completions/cairn\n", "./usr/share/zsh/vendor-completions/_cairn\n",
        "./usr/share/locale/ja/LC_MESSAGES/cairn.mo\n"},
       {"./usr/bin/ltpk", "./usr/share/applications", "./usr/share/mime", "./usr/lib", "./usr/include"}},
      {kWindow,
       {"./usr/bin/ltpk\n", "./usr/share/applications/ltpk.desktop\n", "./usr/share/mime/packages/ltpk-cairn.xml\n",
        "./usr/share/icons/hicolor/scalable/apps/ltpk.svg\n", "./usr/share/metainfo/net.harbourline.ltpk.metainfo.xml\n",
        "./usr/share/man/man1/ltpk.1.gz\n", "./usr/share/ltpk/translations/ltpk_en.qm\n",
        "./usr/share/ltpk/Help/LTpkPro/index.htm\n"},
       {"./usr/bin/cairn", "./usr/share/ltpk/Lattice1.xml", "./usr/share/ltpk/desktop", "./usr/lib", "./usr/include"}},
      {kLibrary,
       {lib + "libltclib.so.1\n", lib + "libltclib.so." LTPK_TEST_VERSION "\n"},
       {"./usr/bin", "./usr/include", lib + "libltclib.so\n", ".a\n"}},
      {kDevelopment,
       {"./usr/include/ltclib.h\n", "./usr/include/ltclib_tools.h\n", "./usr/include/ltclib_export.h\n",
        lib + "libltclib.so\n", lib + "cmake/ltclib/ltclibConfig.cmake\n", lib + "pkgconfig/ltclib.pc\n"},
       {"./usr/bin", lib + "libltclib.so.1", ".a\n"}},
  };
  // Relies on the first two rows being the command line's and the window's; the two library rows
  // give way to the single static one.
  if (!kShared) layouts = {layouts[0], layouts[1], staticDevelopment};
  for (const PackageLayout& layout : layouts) {
    const std::string contents = Contents(layout.package);
    for (const std::string& path : layout.holds) EXPECT_TRUE(Holds(contents, path)) << layout.package << ": " << path;
    for (const std::string& path : layout.lacks) EXPECT_FALSE(Holds(contents, path)) << layout.package << ": " << path;
  }
}

TEST(DebianPackageTest, EveryPackageHasItsCopyrightChangelogAndMaintainer) {
  for (const char* package : kEveryPackage) {
    const std::string name = Field(package, "Package");
    // Cuts the newline that Field leaves, so "cairn\n" gives "./usr/share/doc/cairn/".
    const std::string doc = "./usr/share/doc/" + name.substr(0, name.size() - 1) + "/";
    const std::string contents = Contents(package);
    EXPECT_TRUE(Holds(contents, doc + "copyright\n")) << package;
    EXPECT_TRUE(Holds(contents, doc + "changelog.gz\n")) << package;
    EXPECT_TRUE(Holds(Field(package, "Maintainer"), "<packaging@harbourline.net>")) << package;
  }
}

TEST(DebianPackageTest, LibraryPackageCarriesTheSonameAndItsShlibs) {
  if (!kShared) GTEST_SKIP() << "ltclib is static in this build";
  ScopedTempDir root;
  // Three commands joined by && share one output, so a failure in any of them shows in the status
  // and every check below searches the same text.
  const ShellResult r = RunShell("dpkg-deb -x " + Quoted(Package(kLibrary)) + " " + Quoted(root.path()) +
                                 " && readelf -d " + Quoted(root.path() + "/usr/" LTPK_TEST_LIBDIR "/libltclib.so.1") +
                                 " && dpkg-deb -I " + Quoted(Package(kLibrary)) + " shlibs triggers");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Holds(r.output, "Library soname: [libltclib.so.1]")) << r.output;
  // Two checks are needed because "RUNPATH" does not contain "RPATH". Either entry would add
  // search folders of the library's own to the loader's.
  EXPECT_FALSE(Holds(r.output, "RUNPATH")) << r.output;
  EXPECT_FALSE(Holds(r.output, "RPATH")) << r.output;
  // The shlibs line gives library name, soname version and dependency; dpkg-shlibdeps reads it to
  // fill in Depends for programs linked to the library.
  EXPECT_TRUE(Holds(r.output, "libltclib 1 libltclib1 (>= " LTPK_TEST_VERSION ")")) << r.output;
  EXPECT_TRUE(Holds(r.output, "activate-noawait ldconfig")) << r.output;
}

// lintian as a distribution runs it: no error, and no warning that an override does not explain.
TEST(DebianPackageTest, LintianFindsNothingToReport) {
  // The packages a distribution takes come from the shared, hardened build.
  if (!LTPK_TEST_RELEASE_BUILD) GTEST_SKIP() << "not the packages' build (shared ltclib, hardening, no sanitizer)";
  if (RunShell("command -v lintian").status != 0) GTEST_SKIP() << "lintian is not installed (Debian: lintian)";
  for (const char* package : kEveryPackage) {
    // The output goes into a variable first so that lintian's own status survives; after a pipe,
    // $? would be grep's. The filter drops the notice lintian prints when run as root.
    const ShellResult r = RunShell("out=$(lintian -E --pedantic --fail-on error,warning " + Quoted(Package(package)) +
                                   " 2>&1); status=$?; printf '%s' \"$out\" | grep -v '^running with root privileges';"
                                   " exit $status");
    EXPECT_EQ(r.status, 0) << package << ":\n" << r.output;
    // Stricter than the status, which fails only for errors and warnings: any other tag that
    // lintian prints, such as a pedantic one, fails here.
    EXPECT_EQ(r.output, "") << package;
  }
}

TEST(DebianPackageTest, UnpackedProgramsRunAndFindTheirData) {
  ScopedTempDir root;
  const std::string cairn = Quoted(root / "usr/bin/cairn");
  const std::string document = Quoted(root / "made.cr");
  // A shared cairn cannot start without the library, so its package is unpacked into the same
  // root.
  const std::string packages = Quoted(Package(kCommandLine)) + (kShared ? " " + Quoted(Package(kLibrary)) : "");
  // LTPK_DATA_DIR is unset so that cairn has to find its data by itself, and LD_LIBRARY_PATH names
  // the unpacked library folder because the loader does not search there. The exit 1 stops at the
  // first package that fails to unpack; otherwise the loop would report only the last one's
  // status.
  const ShellResult r = RunShell("for p in " + packages +
                                 "; do dpkg-deb -x \"$p\" " + Quoted(root.path()) + " || exit 1; done" +
                                 " && unset LTPK_DATA_DIR && export LD_LIBRARY_PATH=" +
                                 Quoted(root / "usr/" LTPK_TEST_LIBDIR) + " && " + cairn + " build -q -o " + document +
                                 " --name Made http://example.com/a.zip >/dev/null && " + cairn + " check " + document);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Holds(r.output, "made.cr: ok")) << r.output;
}

}  // namespace
}  // namespace ltc::test
