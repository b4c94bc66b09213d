// The store reached as a caller reaches it: through the bound operation table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>

#include "model/exceptions.h"
#include "file_size_limit.h"
#include "library_fixture.h"
#include "platform/settings.h"
#include "store_checks.h"

namespace ltc::test {
namespace {

// These ids exist in a library as soon as it is created; documents made with Create get ids of
// their own.
constexpr int kStore = 0, kAccount = 1, kProxy = 2;
constexpr int kUser = 2001, kNumber2002 = 2002, kNumber2003 = 2003, kText2004 = 2004;
// Selectors of GetStoreRecord, a separate set from the properties although the numbers overlap:
// 2004 is a text of the account object above and picks the proxy table here.
constexpr int kSelectAccount = 1304, kSelectProxy = 2004;

// A missing path gives 0, so one comparison with 0600 or 0700 checks both that the entry exists
// and what its mode is.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Drives the store through the operation table, as a caller would. The account store is a single
// instance per process and outlives the library handle, so each test has to empty it or it would
// see the records of the test before. The helpers act through the fixture's handle, which lets a
// forked child use them after swapping that handle for its own.
class StoreOperationsTest : public LibraryTest {
 protected:
  void SetUp() override {
    AccountStore::Instance().Restart();  // the tables of a new process
    LibraryTest::SetUp();
  }
  // Mirrors SetUp in reverse: the library goes first, then the shared tables are emptied.
  void TearDown() override {
    LibraryTest::TearDown();
    AccountStore::Instance().Restart();
  }

  std::string StoreFolder() const { return user.data() + "/Harbourline/Lattice"; }
  std::string StoreFile() const { return StoreFolder() + "/ant"; }
  std::string FileBytes() const { return ReadFileBytes(StoreFile()).value_or("<no file>"); }

  int SetText(int id, int property, const char* text) { return ops.SetTextProperty(handle, id, property, text); }
  int SetInt(int id, int property, int value) { return ops.SetIntProperty(handle, id, property, value); }
  // Store commands are number properties set on object 0. For add and remove the value is the id
  // of the object whose record is meant; load and discard are sent with 0.
  int Command(int property, int value = 0) { return SetInt(kStore, property, value); }
  // Keeps a refused read apart from a stored 0: refusal gives nullopt, and INT_MIN shows up if the
  // call reports success without writing a value.
  std::optional<int> Int(int id, int property) {
    int value = INT_MIN;
    if (!ops.GetIntProperty(handle, id, property, &value)) return std::nullopt;
    return value;
  }
  int Count(int kind) { return ops.GetChildCount(handle, kStore, kind); }
  static std::string Message(int index) { return CLTCException::MessageFor(index); }

  // Fills the standing account and then tells the store to take it. Property 0 empties the record
  // first, so that nothing from an earlier call, such as the number fields, slips into the new
  // one. Only the result of the final command is returned, so a refused setter shows only through
  // its effect.
  int AddAccount(const std::string& name, const std::string& password = "pw", const std::string& userName = "u") {
    SetInt(kAccount, 0, 0);
    SetText(kAccount, LTC_PROP_NAME, name.c_str());
    SetText(kAccount, kUser, userName.c_str());
    SetText(kAccount, LTC_PROP_PASSWORD, password.c_str());
    SetText(kAccount, LTC_PROP_SERVER_NAME, "ftp.example.jp");
    SetInt(kAccount, LTC_PROP_PROTOCOL, LTC_CODE_FTP);
    return Command(LTC_PROP_STORE_ADD, kAccount);
  }
  // Sets neither user name nor password, so both are empty after the reset.
  int AddProxy(const std::string& name) {
    SetInt(kProxy, 0, 0);
    SetText(kProxy, LTC_PROP_NAME, name.c_str());
    SetText(kProxy, LTC_PROP_SERVER_NAME, "proxy.example.jp");
    SetInt(kProxy, LTC_PROP_PORT, 8080);
    return Command(LTC_PROP_STORE_ADD, kProxy);
  }
  // Goes to the tables directly because the password cannot be read back as a property. Works only
  // under the default key, and at() throws when the name is not in the table.
  std::string StoredPassword(const std::string& name) {
    return DecodeField(AccountStore::Instance().tables().accounts.at(name).password, DefaultKey());
  }
};

TEST_F(StoreOperationsTest, FirstAccountMakesHeaderAndOneLineInOwnerOnlyPlaces) {
  ASSERT_EQ(AddAccount("first"), 1);
  const std::vector<std::string> markers = CheckStoreFile(FileBytes());
  ASSERT_EQ(markers.size(), 1u);
  // The header and one account line.
  EXPECT_EQ(CrLfLines(FileBytes()).size(), 2u);
  EXPECT_EQ(ModeOf(user.data() + "/Harbourline"), 0700u);
  EXPECT_EQ(ModeOf(StoreFolder()), 0700u);
  EXPECT_EQ(ModeOf(StoreFile()), 0600u);
  // The lock is a file of its own and stays after the add, so replacing the store file does not
  // disturb it.
  EXPECT_EQ(ListFolder(StoreFolder()), (std::vector<std::string>{"ant", "ant.lock"}));
  EXPECT_EQ(ModeOf(StoreFolder() + "/ant.lock"), 0600u);
}

TEST_F(StoreOperationsTest, StoredNameCannotBeAddedAgain) {
  ASSERT_EQ(AddAccount("dup"), 1);
  ASSERT_EQ(AddProxy("dup"), 1);  // the two tables have names of their own
  const std::string before = FileBytes();
  for (const bool proxy : {false, true}) {
    // Puts a known text in place of the last error, so the message checked below must come from
    // this very call.
    MarkLastError();
    EXPECT_EQ(proxy ? AddProxy("dup") : AddAccount("dup", "other"), 0) << proxy;
    // A name that is taken gives the account message for a proxy too; the separate proxy message
    // appears when the file cannot be written.
    EXPECT_EQ(LastError(), Message(ltc_error::kAccountAdd)) << proxy;
    EXPECT_EQ(FileBytes(), before) << proxy;
  }
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 1);
  EXPECT_EQ(Count(LTC_KIND_PROXY), 1);
}

TEST_F(StoreOperationsTest, RemovingTakesTheNamedRecordOutOfTheFile) {
  ASSERT_EQ(AddAccount("a"), 1);
  ASSERT_EQ(AddAccount("b"), 1);
  ASSERT_EQ(AddProxy("p"), 1);
  SetText(kAccount, LTC_PROP_NAME, "a");
  EXPECT_EQ(Command(LTC_PROP_STORE_REMOVE, kAccount), 1);
  SetText(kProxy, LTC_PROP_NAME, "p");
  EXPECT_EQ(Command(LTC_PROP_STORE_REMOVE, kProxy), 1);
  EXPECT_EQ(CheckStoreFile(FileBytes()).size(), 1u);

  struct Case { int object; int error; };
  // The standing objects still carry the names a and p, which are now gone from the store, so a
  // second removal finds nothing. Here each kind has its own message.
  for (const Case c : {Case{kAccount, ltc_error::kAccountRemove}, Case{kProxy, ltc_error::kProxyRemove}}) {
    const std::string before = FileBytes();
    EXPECT_EQ(Command(LTC_PROP_STORE_REMOVE, c.object), 0);
    EXPECT_EQ(LastError(), Message(c.error));
    EXPECT_EQ(FileBytes(), before);
  }
  // Discarding first means that the counts after the load can only come from the file.
  Command(LTC_PROP_STORE_DISCARD);
  Command(LTC_PROP_STORE_LOAD);
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 1);
  EXPECT_EQ(Count(LTC_KIND_PROXY), 0);
}

TEST_F(StoreOperationsTest, CountsComeFromTheLoadedFile) {
  const FieldCodec codec(DefaultKey());
  std::string bytes = codec.Encode(kStoreHeader) + "\r\n";
  for (const char* name : {"one", "two", "three"}) {
    AccountRecord account;
    account.name = name;
    bytes += AccountLine(account, codec) + "\r\n";
  }
  ProxyRecord proxy;
  proxy.name = "proxy";
  bytes += ProxyLine(proxy, codec) + "\r\n";
  // Written past the store, so its tables know nothing of these records until the load.
  ASSERT_TRUE(WriteFileBytes(StoreFile(), bytes));

  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 0);  // nothing is read before 1901
  EXPECT_EQ(Command(LTC_PROP_STORE_LOAD), 1);
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 3);
  EXPECT_EQ(Count(LTC_KIND_PROXY), 1);
  // Kinds that the store does not count give -1, which a caller can tell from an empty table's 0.
  for (const int kind : {int{LTC_KIND_DOCUMENT}, int{LTC_KIND_STORE}, int{LTC_KIND_FOLDER}, 0}) EXPECT_EQ(Count(kind), -1) << kind;
  EXPECT_EQ(Command(LTC_PROP_STORE_DISCARD), 1);
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 0);
  EXPECT_EQ(Count(LTC_KIND_PROXY), 0);
  EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(StoreOperationsTest, StoreRecordsAreCopiedInTableOrder) {
  // Added out of order on purpose: the table sorts by name, so index 0 is a, 1 is b and 2 is c.
  for (const char* name : {"b", "c", "a"}) ASSERT_EQ(AddAccount(name), 1);
  ASSERT_EQ(AddProxy("only"), 1);
  const int doc = Create(LTC_KIND_DOCUMENT);
  struct Case { int store, selector, n, target, result; const char* accountName; };
  // Two sorts of failure differ in their effect. An index outside the table, -1 included, returns
  // 0 but still copies the last record, so a caller must look at the result and not at the target.
  // A wrong selector, or a first id that is not the store, leaves the target untouched.
  for (const Case c : {Case{kStore, kSelectAccount, 0, kAccount, 1, "a"},
                       Case{kStore, kSelectAccount, 2, kAccount, 1, "c"},
                       Case{kStore, kSelectAccount, 1, kAccount, 1, "b"},
                       Case{kStore, kSelectAccount, 3, kAccount, 0, "c"},  // beyond the end: the last one
                       Case{kStore, kSelectAccount, -1, kAccount, 0, "c"},
                       Case{kStore, LTC_PROP_PORT, 0, kAccount, 0, "unchanged"},
                       Case{kAccount, kSelectAccount, 0, kAccount, 0, "unchanged"},
                       Case{doc, kSelectAccount, 0, kAccount, 0, "unchanged"}}) {
    // Set again for every case, so that a name left by the previous copy cannot pass for a new
    // one.
    SetText(kAccount, LTC_PROP_NAME, "unchanged");
    EXPECT_EQ(ops.GetStoreRecord(handle, c.store, c.selector, c.n, c.target), c.result) << c.n << " " << c.selector;
    EXPECT_EQ(Text(kAccount, LTC_PROP_NAME), c.accountName) << c.n << " " << c.selector;
  }
  SetText(kProxy, LTC_PROP_NAME, "unchanged");
  EXPECT_EQ(ops.GetStoreRecord(handle, kStore, kSelectProxy, 0, kProxy), 1);
  EXPECT_EQ(Text(kProxy, LTC_PROP_NAME), "only");
  EXPECT_EQ(Int(kProxy, LTC_PROP_PORT), 8080);

  // Ids outside the object table are an error with a message, for the source as well as for the
  // target.
  for (const int bad : {-1, 99}) {
    MarkLastError();
    EXPECT_EQ(ops.GetStoreRecord(handle, bad, kSelectAccount, 0, kAccount), 0);
    EXPECT_EQ(LastError(), Message(ltc_error::kBadId));
    MarkLastError();
    EXPECT_EQ(ops.GetStoreRecord(handle, kStore, kSelectAccount, 0, bad), 0);
    EXPECT_EQ(LastError(), Message(ltc_error::kBadId));
  }
}

TEST_F(StoreOperationsTest, RefusalsOfTheStandingObjects) {
  // The limit is 260 bytes, inclusive. Both strings have to outlive the case table, which keeps
  // only their c_str pointers.
  const std::string longest(260, 'x'), tooLong(261, 'x');
  const int doc = Create(LTC_KIND_DOCUMENT);
  struct Case { const char* label; int id, property; bool text; const char* textValue; int intValue, error; };
  // An error of 0 marks a call that is accepted. Some rows are easy to take for slips: the proxy
  // refuses number properties with the account's message, a protocol outside 131 to 133 is a bad
  // value and not a bad property, and adding or removing the store object or a document succeeds
  // without doing anything.
  const std::vector<Case> cases = {
      {"account longest name", kAccount, LTC_PROP_NAME, true, longest.c_str(), 0, 0},
      {"account name too long", kAccount, LTC_PROP_NAME, true, tooLong.c_str(), 0, ltc_error::kAccountSet},
      {"account null text", kAccount, kUser, true, nullptr, 0, ltc_error::kAccountSet},
      {"account text 1305", kAccount, LTC_PROP_PORT, true, "21", 0, ltc_error::kAccountSet},
      {"account text 1304", kAccount, LTC_PROP_ACCOUNT_NAME, true, "x", 0, ltc_error::kAccountSet},
      {"account protocol 131", kAccount, LTC_PROP_PROTOCOL, false, nullptr, LTC_CODE_FTP, 0},
      {"account protocol 133", kAccount, LTC_PROP_PROTOCOL, false, nullptr, LTC_CODE_ATTACHMENT, 0},
      {"account protocol 1", kAccount, LTC_PROP_PROTOCOL, false, nullptr, 1, ltc_error::kBadValue},
      {"account protocol 134", kAccount, LTC_PROP_PROTOCOL, false, nullptr, 134, ltc_error::kBadValue},
      {"account int 2004", kAccount, kText2004, false, nullptr, 1, ltc_error::kAccountSet},
      {"account int 1011", kAccount, LTC_PROP_NAME, false, nullptr, 1, ltc_error::kAccountSet},
      {"proxy longest user", kProxy, kUser, true, longest.c_str(), 0, 0},
      {"proxy user too long", kProxy, kUser, true, tooLong.c_str(), 0, ltc_error::kProxySet},
      {"proxy null text", kProxy, LTC_PROP_NAME, true, nullptr, 0, ltc_error::kProxySet},
      {"proxy text 2004", kProxy, kText2004, true, "t", 0, ltc_error::kProxySet},
      {"proxy int 1301", kProxy, LTC_PROP_PROTOCOL, false, nullptr, LTC_CODE_FTP, ltc_error::kAccountSet},
      {"proxy int 2002", kProxy, kNumber2002, false, nullptr, 1, ltc_error::kAccountSet},
      {"store text", kStore, LTC_PROP_NAME, true, "x", 0, ltc_error::kBadProperty},
      {"store text 1901", kStore, LTC_PROP_STORE_LOAD, true, "x", 0, ltc_error::kBadProperty},
      {"store int 1011", kStore, LTC_PROP_NAME, false, nullptr, 0, ltc_error::kBadProperty},
      {"store int 1903", kStore, 1903, false, nullptr, 0, ltc_error::kBadProperty},
      {"add an id outside the table", kStore, LTC_PROP_STORE_ADD, false, nullptr, 99, ltc_error::kBadId},
      {"remove a negative id", kStore, LTC_PROP_STORE_REMOVE, false, nullptr, -1, ltc_error::kBadId},
      {"add the store object", kStore, LTC_PROP_STORE_ADD, false, nullptr, kStore, 0},
      {"add a document", kStore, LTC_PROP_STORE_ADD, false, nullptr, doc, 0},
      {"remove a document", kStore, LTC_PROP_STORE_REMOVE, false, nullptr, doc, 0},
  };
  for (const Case& c : cases) {
    MarkLastError();
    const int result = c.text ? SetText(c.id, c.property, c.textValue) : SetInt(c.id, c.property, c.intValue);
    EXPECT_EQ(result, c.error ? 0 : 1) << c.label;
    // An accepted call must leave the marker in place, so success does not clear or replace the
    // last error.
    EXPECT_EQ(LastError(), c.error ? Message(c.error) : Marker()) << c.label;
  }
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 0);
  // The adds that were accepted without effect have not even created the file.
  EXPECT_EQ(ReadFileBytes(StoreFile()), std::nullopt);
}

TEST_F(StoreOperationsTest, WhatTheObjectsReadBack) {
  SetText(kAccount, LTC_PROP_NAME, "acc");
  SetText(kAccount, LTC_PROP_SERVER_NAME, "server");
  SetText(kAccount, kUser, "user");
  SetText(kAccount, kText2004, "t2004");
  SetText(kAccount, LTC_PROP_PASSWORD, "hidden");
  SetInt(kAccount, LTC_PROP_PROTOCOL, LTC_CODE_HTTP);
  // Ports keep their low 16 bits: 70000 becomes 70000 - 65536 = 4464, and the -1 given to the
  // proxy below becomes 65535.
  SetInt(kAccount, LTC_PROP_PORT, 70000);
  SetInt(kAccount, kNumber2002, -5);
  SetInt(kAccount, kNumber2003, INT_MAX);
  SetText(kProxy, LTC_PROP_NAME, "prx");
  SetText(kProxy, LTC_PROP_SERVER_NAME, "proxy");
  SetText(kProxy, kUser, "puser");
  SetText(kProxy, LTC_PROP_PASSWORD, "hidden");
  SetInt(kProxy, LTC_PROP_PORT, -1);

  // Some properties can be set but not read: both passwords and the server name of the proxy.
  struct TextCase { int id, property; const char* expected; };
  for (const TextCase c : {TextCase{kAccount, LTC_PROP_NAME, "acc"}, TextCase{kAccount, LTC_PROP_SERVER_NAME, "server"},
                           TextCase{kAccount, kUser, "user"}, TextCase{kAccount, kText2004, "t2004"},
                           TextCase{kAccount, LTC_PROP_PASSWORD, "<none>"}, TextCase{kProxy, LTC_PROP_NAME, "prx"},
                           TextCase{kProxy, kUser, "puser"}, TextCase{kProxy, LTC_PROP_SERVER_NAME, "<none>"},
                           TextCase{kProxy, LTC_PROP_PASSWORD, "<none>"}, TextCase{kStore, LTC_PROP_NAME, "<none>"}})
    EXPECT_EQ(Text(c.id, c.property), c.expected) << c.id << " " << c.property;
  // Here nullopt stands for a read that is refused, as for any number asked of the store object.
  struct IntCase { int id, property; std::optional<int> expected; };
  for (const IntCase c : {IntCase{kAccount, LTC_PROP_PROTOCOL, LTC_CODE_HTTP}, IntCase{kAccount, LTC_PROP_PORT, 4464},
                          IntCase{kAccount, kNumber2002, -5}, IntCase{kAccount, kNumber2003, INT_MAX},
                          IntCase{kAccount, LTC_PROP_PASSWORD, std::nullopt}, IntCase{kProxy, LTC_PROP_PORT, 65535},
                          IntCase{kProxy, kNumber2002, std::nullopt}, IntCase{kStore, LTC_PROP_STORE_LOAD, std::nullopt}})
    EXPECT_EQ(Int(c.id, c.property), c.expected) << c.id << " " << c.property;

  // Property 0 empties the whole record, as text or as number.
  EXPECT_EQ(SetText(kAccount, 0, ""), 1);
  EXPECT_EQ(Text(kAccount, LTC_PROP_NAME), "");
  EXPECT_EQ(Int(kAccount, LTC_PROP_PROTOCOL), LTC_CODE_HTTP);  // protocol 0 is HTTP
  EXPECT_EQ(Int(kAccount, kNumber2003), 0);
  // The value is ignored; naming property 0 is what empties the record.
  EXPECT_EQ(SetInt(kProxy, 0, 12345), 1);
  EXPECT_EQ(Text(kProxy, kUser), "");
  EXPECT_EQ(Int(kProxy, LTC_PROP_PORT), 0);
}

TEST_F(StoreOperationsTest, JapaneseStoreSurvivesDiscardAndLoad) {
  struct Account { std::string name, userName, server, text2004; int protocol, port, n2002, n2003; };
  // The character takes two bytes in Shift-JIS, so 130 of them make exactly 260, the longest text
  // a setter accepts.
  const std::string longest = [] {
    std::string s;
    while (s.size() < 260) s += Sjis("髙");
    return s;
  }();
  // Mixes ordinary Japanese records with an almost empty one, one without a name, and one with
  // every text at full length; the numbers include both int limits.
  const std::vector<Account> accounts = {
      {Sjis("本社ＦＴＰ"), Sjis("佐藤花子"), "ftp.example.co.jp", Sjis("月次"), LTC_CODE_FTP, 21, 1, -1},
      {Sjis("空欄あり"), "", "", "", LTC_CODE_HTTP, 0, 0, 0},
      {"", Sjis("名無し"), "nameless.example.jp", "x", LTC_CODE_ATTACHMENT, 65535, INT_MIN, INT_MAX},
      {longest, longest, longest, longest, LTC_CODE_HTTP, 8080, 7, 8},
  };
  for (const Account& a : accounts) {
    SetInt(kAccount, 0, 0);
    ASSERT_EQ(SetText(kAccount, LTC_PROP_NAME, a.name.c_str()), 1);
    ASSERT_EQ(SetText(kAccount, kUser, a.userName.c_str()), 1);
    ASSERT_EQ(SetText(kAccount, LTC_PROP_SERVER_NAME, a.server.c_str()), 1);
    ASSERT_EQ(SetText(kAccount, kText2004, a.text2004.c_str()), 1);
    ASSERT_EQ(SetText(kAccount, LTC_PROP_PASSWORD, Sjis("合言葉").c_str()), 1);
    ASSERT_EQ(SetInt(kAccount, LTC_PROP_PROTOCOL, a.protocol), 1);
    ASSERT_EQ(SetInt(kAccount, LTC_PROP_PORT, a.port), 1);
    ASSERT_EQ(SetInt(kAccount, kNumber2002, a.n2002), 1);
    ASSERT_EQ(SetInt(kAccount, kNumber2003, a.n2003), 1);
    ASSERT_EQ(Command(LTC_PROP_STORE_ADD, kAccount), 1);
  }
  const std::vector<std::pair<std::string, std::string>> proxies = {
      {Sjis("大阪プロキシ"), Sjis("田中")}, {Sjis("空"), ""}, {"", "nameless"}, {longest, longest}};
  for (const auto& [name, userName] : proxies) {
    SetInt(kProxy, 0, 0);
    ASSERT_EQ(SetText(kProxy, LTC_PROP_NAME, name.c_str()), 1);
    ASSERT_EQ(SetText(kProxy, kUser, userName.c_str()), 1);
    ASSERT_EQ(SetInt(kProxy, LTC_PROP_PORT, 3128), 1);
    ASSERT_EQ(Command(LTC_PROP_STORE_ADD, kProxy), 1);
  }
  CheckStoreFile(FileBytes());
  // Empties the tables, so everything compared below has been through the file.
  ASSERT_EQ(Command(LTC_PROP_STORE_DISCARD), 1);
  ASSERT_EQ(Command(LTC_PROP_STORE_LOAD), 1);
  ASSERT_EQ(Count(LTC_KIND_ACCOUNT), 4);
  ASSERT_EQ(Count(LTC_KIND_PROXY), 4);

  for (const Account& a : accounts) {
    bool found = false;
    // Looks a record up by name instead of relying on where Shift-JIS names sort. The standing
    // account is overwritten on each round, so the search stops at the match while its record is
    // still there.
    for (int n = 0; n < 4 && !found; ++n) {
      ASSERT_EQ(ops.GetStoreRecord(handle, kStore, kSelectAccount, n, kAccount), 1);
      if (Text(kAccount, LTC_PROP_NAME) != a.name) continue;
      found = true;
      EXPECT_EQ(Text(kAccount, kUser), a.userName);
      EXPECT_EQ(Text(kAccount, LTC_PROP_SERVER_NAME), a.server);
      EXPECT_EQ(Text(kAccount, kText2004), a.text2004);
      EXPECT_EQ(Int(kAccount, LTC_PROP_PROTOCOL), a.protocol);
      EXPECT_EQ(Int(kAccount, LTC_PROP_PORT), a.port);
      EXPECT_EQ(Int(kAccount, kNumber2002), a.n2002);
      EXPECT_EQ(Int(kAccount, kNumber2003), a.n2003);
      EXPECT_EQ(StoredPassword(a.name), Sjis("合言葉"));
    }
    EXPECT_TRUE(found) << a.name.substr(0, 20);
  }
  // Only the user name is compared, because a proxy's server name and password cannot be read back
  // through the operations.
  for (const auto& [name, userName] : proxies) {
    bool found = false;
    for (int n = 0; n < 4 && !found; ++n) {
      ASSERT_EQ(ops.GetStoreRecord(handle, kStore, kSelectProxy, n, kProxy), 1);
      found = Text(kProxy, LTC_PROP_NAME) == name;
      if (found) {
        EXPECT_EQ(Text(kProxy, kUser), userName);
      }
    }
    EXPECT_TRUE(found) << name.substr(0, 20);
  }
}

// The stored filler decodes to letters from A to Y, so it looks just like a real password such as
// ABC; code that reads the store cannot tell that none was set.
TEST_F(StoreOperationsTest, EmptyPasswordIsStoredAsOneToFiveCapitals) {
  ASSERT_EQ(AddAccount("open", ""), 1);
  const std::string password = StoredPassword("open");
  EXPECT_TRUE(password.size() >= 1 && password.size() <= 5) << password.size();
  EXPECT_EQ(password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXY"), std::string::npos);
}

TEST_F(StoreOperationsTest, NoPasswordReachesTheFileInClear) {
  ASSERT_EQ(AddAccount("acc", "PLAINSECRET"), 1);
  SetText(kProxy, LTC_PROP_NAME, "prx");
  SetText(kProxy, LTC_PROP_PASSWORD, "PROXYSECRET");
  ASSERT_EQ(Command(LTC_PROP_STORE_ADD, kProxy), 1);
  const std::string bytes = FileBytes();
  // Both passwords are made of capitals, so the letters-only rule of the file would not notice
  // them in clear; this search does.
  EXPECT_EQ(bytes.find("PLAINSECRET"), std::string::npos);
  EXPECT_EQ(bytes.find("PROXYSECRET"), std::string::npos);
  EXPECT_EQ(StoredPassword("acc"), "PLAINSECRET");
}

TEST_F(StoreOperationsTest, ChangeWithoutLoadKeepsTheStoredRecords) {
  ASSERT_EQ(AddAccount("kept 1"), 1);
  ASSERT_EQ(AddAccount("kept 2"), 1);
  ASSERT_EQ(AddProxy("kept proxy"), 1);
  AccountStore::Instance().Restart();  // a new process: empty tables, no 1901
  ASSERT_EQ(AddAccount("new"), 1);
  // The add read the file before saving, which brought in the two stored accounts although no load
  // was asked for. Had it saved only its own tables, the stored records would have been lost.
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 3);
  EXPECT_EQ(Count(LTC_KIND_PROXY), 1);
  EXPECT_EQ(CheckStoreFile(FileBytes()).size(), 4u);

  Command(LTC_PROP_STORE_DISCARD);  // a discard is of the tables, never of the file
  // Refused because the name is still in the file, though the tables were empty a moment ago.
  EXPECT_EQ(AddAccount("kept 1"), 0);
  SetText(kProxy, LTC_PROP_NAME, "kept proxy");
  ASSERT_EQ(Command(LTC_PROP_STORE_REMOVE, kProxy), 1);
  // Four records less the removed proxy.
  EXPECT_EQ(CheckStoreFile(FileBytes()).size(), 3u);
}

TEST_F(StoreOperationsTest, CopiedAccountAddedAgainKeepsItsPassword) {
  ASSERT_EQ(AddAccount("acc", "secret"), 1);
  // Copies the password in its encoded form along with the rest. The standing object keeps it
  // after the stored record is removed, so a caller can change one field and add the record again
  // without ever knowing the password.
  ASSERT_EQ(ops.GetStoreRecord(handle, kStore, kSelectAccount, 0, kAccount), 1);
  ASSERT_EQ(Command(LTC_PROP_STORE_REMOVE, kAccount), 1);
  SetText(kAccount, LTC_PROP_SERVER_NAME, "moved.example.jp");
  ASSERT_EQ(Command(LTC_PROP_STORE_ADD, kAccount), 1);
  EXPECT_EQ(StoredPassword("acc"), "secret");
}

TEST_F(StoreOperationsTest, ChangeWhoseFileCannotBeWrittenFailsAndIsNotKept) {
  ASSERT_EQ(AddAccount("a"), 1);
  ASSERT_EQ(AddProxy("q"), 1);
  const std::string before = FileBytes();
  struct Case {
    const char* label;
    std::function<int()> change;
    // The message expected for the change. Failed writes are told apart by kind and by action,
    // unlike a name that is already taken.
    int row;
  };
  const Case cases[] = {
      {"add account", [&] { return AddAccount("b"); }, ltc_error::kAccountAdd},
      {"add proxy", [&] { return AddProxy("p"); }, ltc_error::kProxyAdd},
      {"remove account", [&] { SetText(kAccount, LTC_PROP_NAME, "a"); return Command(LTC_PROP_STORE_REMOVE, kAccount); },
       ltc_error::kAccountRemove},
      {"remove proxy", [&] { SetText(kProxy, LTC_PROP_NAME, "q"); return Command(LTC_PROP_STORE_REMOVE, kProxy); },
       ltc_error::kProxyRemove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    {
      // The header line alone is 34 letters and CR LF, 36 bytes. The block ends the limit before
      // the checks, so they run under normal conditions.
      ScopedFileSizeLimit full(16);  // not even the header fits
      EXPECT_EQ(c.change(), 0);
    }
    EXPECT_EQ(std::string(GetLastErrorText()), Message(c.row));
    LTCFailureDetail detail{};
    ASSERT_EQ(GetFailureDetail(&detail), 1);
    EXPECT_EQ(std::string(detail.path), StoreFile());
    // The system's own error reaches the caller beside the general message: EFBIG is what a write
    // beyond the file size limit gives.
    EXPECT_EQ(detail.systemError, EFBIG);
    EXPECT_EQ(FileBytes(), before);
    // The tables are back to one account and one proxy too, so memory and file still agree after
    // each failure.
    EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 1);
    EXPECT_EQ(Count(LTC_KIND_PROXY), 1);
    EXPECT_EQ(ListFolder(StoreFolder()), (std::vector<std::string>{"ant", "ant.lock"}));
  }
  ASSERT_EQ(AddAccount("c"), 1);  // the next save that succeeds writes what was stored, and the new record
  EXPECT_EQ(CheckStoreFile(FileBytes()).size(), 3u);
  EXPECT_EQ(GetFailureDetail(nullptr), 0);
}

TEST_F(StoreOperationsTest, UnreadableFileIsNeverOverwritten) {
  // Works only on an empty folder, so it also confirms that setting up the library has made the
  // folder and put nothing in it.
  ASSERT_EQ(rmdir(StoreFolder().c_str()), 0);
  ASSERT_EQ(mkdir(StoreFolder().c_str(), 0700), 0);
  ASSERT_EQ(mkdir(StoreFile().c_str(), 0700), 0);  // unreadable as a file
  // Loading reports success even though the file cannot be read; the trouble comes to light at the
  // first change, which is refused.
  EXPECT_EQ(Command(LTC_PROP_STORE_LOAD), 1);
  EXPECT_EQ(AddAccount("a"), 0);
  EXPECT_EQ(std::string(GetLastErrorText()), Message(ltc_error::kAccountAdd));
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 0);
  EXPECT_EQ(ModeOf(StoreFile()) & 0700u, 0700u);
  // The lock file exists even though the add failed.
  EXPECT_EQ(ListFolder(StoreFolder()), (std::vector<std::string>{"ant", "ant.lock"}));
}

TEST_F(StoreOperationsTest, KeyComesFromTheSetting) {
  ASSERT_TRUE(WriteSetting(kStoreKeyGroup, kStoreKeyName, "a key of my own"));
  // Comes after the setting is written, so the store starts afresh with the new key in place.
  AccountStore::Instance().Restart();
  ASSERT_EQ(AddAccount("acc", "secret"), 1);
  const std::string header = CrLfLines(FileBytes()).at(0);
  // Under the default key the header reads as some other text, which is how a file made with a
  // different key can be recognised.
  EXPECT_NE(DecodeField(header, DefaultKey()), kStoreHeader);
  EXPECT_EQ(CheckStoreFile(FileBytes(), StoreKeyFromText("a key of my own")).size(), 1u);
}

TEST_F(StoreOperationsTest, AnotherKeysFileIsNeitherLoadedNorOverwritten) {
  ASSERT_EQ(AddAccount("a"), 1);
  ASSERT_EQ(AddProxy("q"), 1);
  const std::string before = FileBytes();
  ASSERT_TRUE(WriteSetting(kStoreKeyGroup, kStoreKeyName, "a changed key"));
  AccountStore::Instance().Restart();
  // Again a load that succeeds but brings in nothing, so a caller cannot learn of the wrong key
  // from its result.
  EXPECT_EQ(Command(LTC_PROP_STORE_LOAD), 1);
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 0);
  EXPECT_EQ(Count(LTC_KIND_PROXY), 0);
  // Saving now would replace records that the current key cannot read, so the add is refused and
  // the file stays byte for byte the same.
  EXPECT_EQ(AddAccount("b"), 0);
  EXPECT_EQ(std::string(GetLastErrorText()), Message(ltc_error::kAccountAdd));
  LTCFailureDetail detail{};
  ASSERT_EQ(GetFailureDetail(&detail), 1);
  EXPECT_EQ(std::string(detail.path), StoreFile());
  // The detail names the key as the cause, which the general message for a failed add does not do.
  EXPECT_NE(std::string(detail.reason).find("store key"), std::string::npos) << detail.reason;
  EXPECT_EQ(AddProxy("p"), 0);
  EXPECT_EQ(FileBytes(), before);

  // Under the old key again, everything is there.
  ASSERT_TRUE(WriteSetting(kStoreKeyGroup, kStoreKeyName, ""));
  AccountStore::Instance().Restart();
  EXPECT_EQ(Command(LTC_PROP_STORE_LOAD), 1);
  EXPECT_EQ(Count(LTC_KIND_ACCOUNT), 1);
  EXPECT_EQ(Count(LTC_KIND_PROXY), 1);
  // The refused adds left nothing behind, so the same name is free under the old key.
  EXPECT_EQ(AddAccount("b"), 1);
}

TEST_F(StoreOperationsTest, StoreWhoseFolderCannotBeMadeFailsTheAdd) {
  // A plain file stands where a folder is needed, so nothing can be created below it. The data
  // folder is then set one level beneath.
  ASSERT_TRUE(WriteFileBytes(user.root() + "/plain", "a file, not a folder"));
  const ScopedEnv data("XDG_DATA_HOME", user.root() + "/plain/share");
  LTCHandle fresh = ops.CreateLibrary();  // resolves the store path again
  // Calls the table directly, since the helpers would act on the fixture's own library.
  ops.SetIntProperty(fresh, kAccount, 0, 0);
  ops.SetTextProperty(fresh, kAccount, LTC_PROP_NAME, "a");
  EXPECT_EQ(ops.SetIntProperty(fresh, kStore, LTC_PROP_STORE_ADD, kAccount), 0);
  EXPECT_EQ(std::string(GetLastErrorText()), Message(ltc_error::kAccountAdd));
  LTCFailureDetail detail{};
  ASSERT_EQ(GetFailureDetail(&detail), 1);
  EXPECT_EQ(std::string(detail.path), user.root() + "/plain");  // the level that is no folder
  EXPECT_EQ(detail.systemError, ENOTDIR);
  EXPECT_EQ(ops.GetChildCount(fresh, kStore, LTC_KIND_ACCOUNT), 0);
  ops.DestroyLibrary(fresh);
}

// Processes that change the store at the same time: every change survives.
TEST_F(StoreOperationsTest, ParallelAddsAndRemovesLoseNothing) {
  constexpr int kProcesses = 24;
  // One old account for every child to remove, so each process both adds to the file and takes
  // from it.
  for (int i = 0; i < kProcesses; ++i) ASSERT_EQ(AddAccount("old" + std::to_string(i)), 1);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The fork copied the parent's tables; emptying them makes the child start as a separate
      // program would, with only the file to go by.
      AccountStore::Instance().Restart();
      LTCHandle own = ops.CreateLibrary();
      // Points the helpers at the child's library. The parent keeps its own handle, since the two
      // processes no longer share memory.
      handle = own;
      const bool ok = AddAccount("new" + std::to_string(i)) == 1 && AddProxy("proxy" + std::to_string(i)) == 1 &&
                      SetText(kAccount, LTC_PROP_NAME, ("old" + std::to_string(i)).c_str()) == 1 &&
                      Command(LTC_PROP_STORE_REMOVE, kAccount) == 1;
      // Leaves at once, without the fixture's teardown or the remaining tests, which belong to the
      // parent.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  // Waiting starts only after all children have been forked, so that their changes can overlap.
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // The parent still holds the 24 old accounts it added, and loading keeps records that the file
  // lacks, so the tables must be emptied first.
  AccountStore::Instance().Restart();
  ASSERT_EQ(Command(LTC_PROP_STORE_LOAD), 1);
  const StoreTables& tables = AccountStore::Instance().tables();
  // 24 old accounts less 24 removed, plus 24 new ones. If a child had saved from an outdated
  // reading of the file, a new name would be gone or an old one would be back.
  EXPECT_EQ(tables.accounts.size(), static_cast<std::size_t>(kProcesses));
  EXPECT_EQ(tables.proxies.size(), static_cast<std::size_t>(kProcesses));
  for (int i = 0; i < kProcesses; ++i) {
    EXPECT_TRUE(tables.accounts.contains("new" + std::to_string(i))) << i;
    EXPECT_TRUE(tables.proxies.contains("proxy" + std::to_string(i))) << i;
  }
}

}  // namespace
}  // namespace ltc::test
