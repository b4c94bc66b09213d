// The shared ltclib exports its face and nothing else: every library function that
// cairn calls, each under the version LTCLIB_1, and none of the floors' internals.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "installed_tree.h"

namespace ltc::test {
namespace {

const std::string kLibrary = LTPK_TEST_BUILD_DIR "/lib/libltclib.so";
const std::string kCairn = LTPK_TEST_BUILD_DIR "/bin/cairn";

// The dynamic symbols of |file| that nm lists with |options|, demangled, one per line.
std::vector<std::string> Symbols(const std::string& file, const std::string& options) {
  const ShellResult r = RunShell("nm -D -C --format=just-symbols " + options + " " + Quoted(file));
  EXPECT_EQ(r.status, 0) << r.output;
  return Lines(r.output);
}

bool IsShared() { return RunShell("test -e " + Quoted(kLibrary)).status == 0; }

// The library's functions as cairn's imports name them: versioned ones of LTCLIB_1.
std::set<std::string> ImportsFromTheLibrary() {
  std::set<std::string> imports;
  for (const std::string& symbol : Symbols(kCairn, "--undefined-only"))
    if (symbol.ends_with("@LTCLIB_1")) imports.insert(symbol.substr(0, symbol.size() - 9));
  return imports;
}

TEST(ExportTest, EveryLibraryFunctionCairnCallsIsExported) {
  if (!IsShared()) GTEST_SKIP() << "ltclib is static in this build";
  std::set<std::string> exported;
  for (const std::string& symbol : Symbols(kLibrary, "--defined-only"))
    if (symbol.ends_with("@@LTCLIB_1")) exported.insert(symbol.substr(0, symbol.size() - 10));
  const std::set<std::string> imports = ImportsFromTheLibrary();
  // cairn runs on the table, the failure detail and the C++ tools.
  for (const char* used : {"BindOperations", "GetFailureDetail", "ReadArchiveRecords", "CheckArchiveAsking"})
    EXPECT_TRUE(imports.contains(used)) << used;
  EXPECT_TRUE(std::any_of(imports.begin(), imports.end(), [](const std::string& s) { return s.starts_with("ltclib::"); }));
  for (const std::string& symbol : imports) EXPECT_TRUE(exported.contains(symbol)) << symbol;
  // Nothing that cairn needs is left to be found elsewhere at run time.
  const ShellResult bound = RunShell("LD_BIND_NOW=1 " + Quoted(kCairn) + " --version");
  EXPECT_EQ(bound.status, 0) << bound.output;
}

TEST(ExportTest, OnlyTheFaceIsExported) {
  if (!IsShared()) GTEST_SKIP() << "ltclib is static in this build";
  const std::vector<std::string> symbols = Symbols(kLibrary, "--defined-only");
  ASSERT_FALSE(symbols.empty());
  for (const std::string& symbol : symbols) {
    if (symbol == "LTCLIB_1") continue;  // the version's own entry
    EXPECT_TRUE(symbol.ends_with("@@LTCLIB_1")) << symbol;
    const bool cFunction = symbol.find_first_of(":( ") == std::string::npos;
    EXPECT_TRUE(cFunction || symbol.starts_with("ltclib::")) << symbol;
  }
  const ShellResult soname = RunShell("readelf -d " + Quoted(kLibrary));
  EXPECT_NE(soname.output.find("Library soname: [libltclib.so.1]"), std::string::npos) << soname.output;
}

}  // namespace
}  // namespace ltc::test
