// The settings file, the store and the output as files of other kinds than
// regular ones (a FIFO, a device, a folder), too large, or given by a relative
// base folder: nothing waits on them, and each is refused with its reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// A hang fails the case within this time instead of holding up the run.
constexpr std::chrono::seconds kFewSeconds{5};

// A case puts something odd where the program looks for its settings, store or output, then runs
// it. The members are public because the free function ExpectEach runs commands through the
// fixture.
class SpecialFileTest : public ::testing::Test {
 public:
  // The cases put FIFOs, links and files straight into these folders before the program has run,
  // so both must exist first.
  void SetUp() override {
    std::filesystem::create_directories(SettingsFolder());
    std::filesystem::create_directories(StoreFolder());
    ASSERT_TRUE(WriteFileBytes(Path("a.txt"), "text"));
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  std::string SettingsFolder() const { return user.config() + "/Harbourline"; }
  std::string SettingsFile() const { return SettingsFolder() + "/Lattice.conf"; }
  std::string StoreFolder() const { return user.data() + "/Harbourline/Lattice"; }
  std::string StoreFile() const { return StoreFolder() + "/ant"; }
  // Runs in the user's root, so relative names such as a.txt and x.cra are the files Path() gives.
  CairnResult Cairn(std::vector<std::string> args,
                    std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) const {
    CairnCall call(std::move(args), user.root());
    call.hangGuard = kFewSeconds;
    call.env = std::move(env);
    return RunCairn(call);
  }

  IsolatedUser user;
};

struct Expect {
  std::vector<std::string> args;
  int status;
  std::string says;  // a part of standard error
};

// Runs the rows in order in one user's folders, so a row can read what an earlier one wrote. Each
// row needs at least one argument, as front() is taken for the trace.
void ExpectEach(const SpecialFileTest& test, const std::vector<Expect>& expects) {
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.args.front() + " " + (e.args.size() > 1 ? e.args[1] : ""));
    const CairnResult r = test.Cairn(e.args);
    EXPECT_NE(r.status, -1) << "hangs";
    EXPECT_EQ(r.status, e.status) << r.err;
    EXPECT_NE(r.err.find(e.says), std::string::npos) << e.says << " in\n" << r.err;
  }
}

TEST_F(SpecialFileTest, ASettingsFileThatIsNoRegularFileIsNamedAndNotRead) {
  const std::string notRegular = "Lattice.conf: not a regular file; none of its settings is used";
  // The order counts: build writes the x.cra that check and extract read. The status is 0
  // throughout, as a refused settings file costs a warning and not the command.
  const std::vector<Expect> commands = {
      {{"build", "-q", "--name", "N", "-o", "x", "a.txt"}, 0, notRegular},
      {{"check", "x.cra"}, 0, notRegular},
      {{"extract", "x.cra", "out"}, 0, notRegular},
      {{"accounts", "list"}, 0, notRegular},
  };
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
  ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0600), 0);
  ExpectEach(*this, commands);
  std::filesystem::remove_all(Path("out"));
  ASSERT_TRUE(std::filesystem::remove(SettingsFile()));
  // /dev/zero has no end, so reading it whole would never finish.
  std::filesystem::create_symlink("/dev/zero", SettingsFile());
  ExpectEach(*this, commands);
  ASSERT_TRUE(std::filesystem::remove(SettingsFile()));
  // A regular file too large for settings.
  ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[archive]\nThreads=2\n" + std::string(5 << 20, '#')));
  // 5 << 20 is 5242880 bytes, over the limit of 4194304. The valid Threads line at the start must
  // not be used either. x.cra is still the one from the rounds above.
  ExpectEach(*this, {{{"check", "x.cra"}, 0, "Lattice.conf: larger than 4 MiB; none of its settings is used"}});
}

TEST_F(SpecialFileTest, AThreadsSettingThatIsNoCountIsNamedOnce) {
  ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[archive]\nThreads=lots\n"));
  const CairnResult built = Cairn({"build", "-q", "--name", "N", "-o", "x", "a.txt"});
  EXPECT_EQ(built.status, 0) << built.err;
  const std::string warning = "Lattice.conf: [archive] Threads=lots is not a thread count from 1 to 32";
  const std::size_t at = built.err.find(warning);
  EXPECT_NE(at, std::string::npos) << built.err;
  // If the warning is missing, at is npos and at + 1 wraps to 0, so this search finds nothing and
  // only the check above fails.
  EXPECT_EQ(built.err.find(warning, at + 1), std::string::npos) << "one warning:\n" << built.err;
  ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[archive]\nThreads=3\n"));
  EXPECT_EQ(Cairn({"check", "x.cra"}).err, "");
}

TEST_F(SpecialFileTest, AStoreThatCannotBeReadIsRefusedWithTheReason) {
  struct Case {
    const char* label;
    // A plain function pointer, so the lambdas capture nothing and get the path as an argument. A
    // failed ASSERT in one returns from the lambda only, not from the test.
    void (*make)(const std::string& store);
    std::string reason;
  };
  const Case cases[] = {
      {"fifo", [](const std::string& store) { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); }, "ant: not a regular file"},
      {"folder", [](const std::string& store) { std::filesystem::create_directory(store); }, "ant: not a regular file"},
      {"device", [](const std::string& store) { std::filesystem::create_symlink("/dev/zero", store); },
       "ant: not a regular file"},
      {"too_large", [](const std::string& store) { ASSERT_TRUE(WriteFileBytes(store, std::string(5 << 20, 'A'))); },
       "ant: larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(StoreFile());
    c.make(StoreFile());
    ExpectEach(*this, {{{"accounts", "list"}, 1, "the account and proxy store cannot be read"},
                       {{"accounts", "list", "--json"}, 1, c.reason},
                       {{"accounts", "add", "--server", "s", "--no-password", "acc"}, 1, c.reason},
                       {{"build", "-q", "--name", "N", "-o", "x", "a.txt"}, 0, ""}});
  }
}

TEST_F(SpecialFileTest, AStoreUnderAnotherKeyIsNotListedAsEmpty) {
  ASSERT_EQ(Cairn({"accounts", "add", "--server", "s", "--no-password", "acc"}).status, 0);
  ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[store]\nStoreKey=another key\n"));
  ExpectEach(*this, {{{"accounts", "list"}, 1, "does not open under the store key"}});
  ASSERT_TRUE(WriteFileBytes(StoreFile(), "damaged\r\n"));
  ExpectEach(*this, {{{"accounts", "list"}, 1, "does not open under the store key"}});
}

TEST_F(SpecialFileTest, AStoreThatIsALinkIsWrittenThroughIt) {
  std::filesystem::create_directories(Path("kept"));
  // The link dangles at first: the add has to create kept/store through it. A save that renamed a
  // new file over the store's path would replace the link and fail the is_symlink check.
  std::filesystem::create_symlink(Path("kept/store"), StoreFile());
  ASSERT_EQ(Cairn({"accounts", "add", "--server", "s", "--no-password", "acc"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(StoreFile()));
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("kept/store")));
  const CairnResult listed = Cairn({"accounts", "list"});
  EXPECT_NE(listed.out.find("account acc"), std::string::npos) << listed.out << listed.err;
}

TEST_F(SpecialFileTest, ABuildIntoAFifoIsRefusedWithoutWaiting) {
  // The program adds .cra to the x of -o, so the FIFO stands at the very path it is to write.
  // Opening it for writing would normally block until a reader came.
  ASSERT_EQ(mkfifo(Path("x.cra").c_str(), 0600), 0);
  ExpectEach(*this, {{{"build", "-q", "--name", "N", "-o", "x", "a.txt"}, 1, "x.cra is not a regular file"}});
}

TEST_F(SpecialFileTest, RelativeBaseFoldersAreIgnored) {
  // Relative values would put the files wherever the program happens to run.
  const CairnResult added = Cairn({"accounts", "add", "--server", "s", "--no-password", "acc"},
                                  {{"XDG_DATA_HOME", "rel/data"}, {"XDG_CONFIG_HOME", "rel/config"}});
  EXPECT_EQ(added.status, 0) << added.err;
  // The working folder is the root, so a relative value taken as given would create rel here. The
  // store goes to the default place below the home folder instead.
  EXPECT_FALSE(std::filesystem::exists(Path("rel")));
  EXPECT_TRUE(std::filesystem::exists(user.home() + "/.local/share/Harbourline/Lattice/ant"));
}

}  // namespace
}  // namespace ltc::test
