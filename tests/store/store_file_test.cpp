/*
 * Checks the store file as a format: tables are written and read back, hand-made lines are given
 * to the reader, and failed reads or writes must leave tables and file as they were. The fixture
 * supplies a user folder and one codec, which the writer, the reader and the hand-made lines share
 * so that the fields decode. An account record carries its password encoded and a proxy record
 * carries it plain, which is why the round trip treats the two differently. CheckStoreFile judges
 * written bytes by cutting the lines itself instead of calling the loader.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "file_size_limit.h"
#include "store_checks.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Adds whole units only, so a two-byte character is never split and the result may fall short of
// the requested size. The unit must not be empty, or the loop would not end.
std::string Repeat(const std::string& unit, std::size_t bytes) {
  std::string s;
  while (s.size() + unit.size() <= bytes) s += unit;
  return s;
}

// The mask drops the file type but keeps the permission and special bits. A failed stat gives 0,
// which no expected mode here equals.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class StoreFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return user.data() + "/ant"; }
  // Uses EXPECT because gtest's ASSERT needs a void function; after a failure the caller still
  // gets the tables, filled as far as the reader came.
  StoreTables Read() {
    StoreTables tables;
    EXPECT_EQ(ReadStoreFile(Path(), codec, tables), StoreRead::kRead);
    return tables;
  }
  AccountRecord Account(const std::string& name, const std::string& password = "pw") {
    AccountRecord a;
    a.name = name;
    a.userName = "user";
    // The record holds the encoded form, so AccountLine gets a finished field here rather than a
    // plain password.
    a.password = codec.Encode(password);
    a.serverName = "server";
    return a;
  }
  ProxyRecord Proxy(const std::string& name) {
    ProxyRecord p;
    p.name = name;
    p.serverName = "proxy";
    p.port = 8080;
    return p;
  }
  // The ASSERT ends only this helper, not the test that called it; a failed write then shows again
  // when the test reads the file.
  void WriteLines(const std::vector<std::string>& lines) {
    std::string bytes = codec.Encode(kStoreHeader) + "\r\n";
    for (const std::string& l : lines) bytes += l + "\r\n";
    ASSERT_TRUE(WriteFileBytes(Path(), bytes));
  }

  IsolatedUser user;
  const FieldCodec codec{DefaultKey()};
};

// Covers the ends of the ranges: both int limits, ports 0 and 65535, empty texts and texts of 260
// bytes. The names must differ, since the tables are keyed by name. Passwords are plain here, so a
// caller that wants to decode them later has to encode them first.
std::vector<AccountRecord> SampleAccounts() {
  std::vector<AccountRecord> accounts(4);
  accounts[0] = {Sjis("営業部サーバー"), Sjis("山田太郎"), "s3cret!", -7, "ftp.example.co.jp", Protocol::kFtp, 21,
                 INT_MAX, Sjis("備考：毎週更新")};
  accounts[1] = {"empty fields", "", "", 0, "", Protocol::kHttp, 0, INT_MIN, ""};
  accounts[2] = {"", "nameless", Sjis("パス"), 1, "s", Protocol::kAttachment, 65535, 3, "t"};
  const std::string longest = Repeat(Sjis("長"), 260);
  accounts[3] = {longest, Repeat("u", 260), Repeat(Sjis("髙①x"), 260), 5, Repeat("s", 260), Protocol::kHttp, 80, 6,
                 longest};
  return accounts;
}

std::vector<ProxyRecord> SampleProxies() {
  std::vector<ProxyRecord> proxies(4);
  proxies[0] = {Sjis("社内プロキシ"), "proxy.local", 0, 8080, Sjis("鈴木"), "pw"};
  proxies[1] = {"bare", "", 0, 0, "", ""};
  proxies[2] = {"", "nameless.proxy", 0, 3128, "", Sjis("秘密")};
  proxies[3] = {Repeat(Sjis("代"), 260), Repeat("p", 260), 0, 1, Repeat(Sjis("ユ"), 260), Repeat("w", 260)};
  return proxies;
}

TEST_F(StoreFileTest, EveryFieldSurvivesWriteAndRead) {
  StoreTables tables;
  for (AccountRecord a : SampleAccounts()) {
    // The loop variable is a copy, so the sample can be changed to the encoded form that the round
    // trip later decodes.
    a.password = codec.Encode(a.password);
    tables.accounts[a.name] = a;
  }
  for (const ProxyRecord& p : SampleProxies()) tables.proxies[p.name] = p;
  ASSERT_TRUE(WriteStoreFile(Path(), codec, tables));

  const StoreTables read = Read();
  ASSERT_EQ(read.accounts.size(), 4u);
  ASSERT_EQ(read.proxies.size(), 4u);
  for (const AccountRecord& want : SampleAccounts()) {
    SCOPED_TRACE("account " + want.name.substr(0, 20));
    ASSERT_TRUE(read.accounts.contains(want.name));
    const AccountRecord& got = read.accounts.at(want.name);
    EXPECT_EQ(got.userName, want.userName);
    EXPECT_EQ(got.number2002, want.number2002);
    EXPECT_EQ(got.serverName, want.serverName);
    EXPECT_EQ(got.protocol, want.protocol);
    EXPECT_EQ(got.port, want.port);
    EXPECT_EQ(got.number2003, want.number2003);
    EXPECT_EQ(got.text2004, want.text2004);
    const std::string password = codec.Decode(got.password);
    if (want.password.empty()) {
      // The format's filler for an empty password: 1 to 5 capitals.
      EXPECT_TRUE(password.size() >= 1 && password.size() <= 5) << password;
      EXPECT_EQ(password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXY"), std::string::npos) << password;
    } else {
      EXPECT_EQ(password, want.password);
    }
  }
  for (const ProxyRecord& want : SampleProxies()) {
    SCOPED_TRACE("proxy " + want.name.substr(0, 20));
    ASSERT_TRUE(read.proxies.contains(want.name));
    const ProxyRecord& got = read.proxies.at(want.name);
    EXPECT_EQ(got.serverName, want.serverName);
    EXPECT_EQ(got.port, want.port);
    EXPECT_EQ(got.userName, want.userName);
    // An empty proxy password comes back empty, unlike an empty account password, which comes back
    // as filler letters.
    EXPECT_EQ(got.password, want.password);
  }
}

TEST_F(StoreFileTest, WrittenFilePassesTheOutsideCheck) {
  StoreTables tables;
  for (AccountRecord a : SampleAccounts()) tables.accounts[a.name] = a;
  for (const ProxyRecord& p : SampleProxies()) tables.proxies[p.name] = p;
  ASSERT_TRUE(WriteStoreFile(Path(), codec, tables));
  // The markers leave out the header line, so the four accounts and four proxies give eight.
  const std::vector<std::string> markers = CheckStoreFile(*ReadFileBytes(Path()));
  ASSERT_EQ(markers.size(), 8u);
  for (std::size_t i = 0; i < markers.size(); ++i)
    EXPECT_EQ(markers[i][0] >= 'A' && markers[i][0] <= 'Y', i < 4) << "accounts come first: " << i;
}

TEST_F(StoreFileTest, EmptyFileHoldsTheHeaderOnly) {
  ASSERT_TRUE(WriteStoreFile(Path(), codec, StoreTables()));
  EXPECT_TRUE(CheckStoreFile(*ReadFileBytes(Path())).empty());
}

TEST_F(StoreFileTest, DamagedLinesAreSkippedAndTheRestLoaded) {
  const std::string good = AccountLine(Account("good"), codec);
  // Everything after the 18-letter marker, so the cases can pair a wrong marker with fields that
  // are in order.
  const std::string body = good.substr(18);
  struct Case { const char* label; std::string line; };
  // Had any of these been accepted, a record called good, or one without a name, would raise the
  // count above 11. The sign [ follows Z and precedes a in ASCII, so it lies in neither range.
  const std::vector<Case> damaged = {
      {"empty line", ""},
      {"sixteen letters", good.substr(0, 16)},
      {"marker cut short", good.substr(0, 17)},
      {"marker of a digit", codec.Encode("1") + body},
      {"marker between the ranges", codec.Encode("[") + body},
      {"marker after Z", codec.Encode("ZA") + body},
      {"marker after z", codec.Encode("za") + body},
      {"empty marker", codec.EncodeEmpty() + body},
      {"damaged marker", "ABCDEFGHIJKLMNOPQR" + body},
      {"not letters", std::string(40, '#')},
      {"longer than a store line", good + std::string(kStoreLineBytes, 'Q')},
  };
  std::vector<std::string> lines;
  for (const Case& c : damaged) {
    lines.push_back(c.line);
    // An intact account named after the case follows each damaged line, which shows that the
    // reader picks up again right there.
    lines.push_back(AccountLine(Account(c.label), codec));
  }
  lines.push_back(ProxyLine(Proxy("last"), codec));
  WriteLines(lines);

  const StoreTables read = Read();
  EXPECT_EQ(read.accounts.size(), damaged.size());
  for (const Case& c : damaged) EXPECT_TRUE(read.accounts.contains(c.label)) << "the line after: " << c.label;
  EXPECT_TRUE(read.proxies.contains("last"));
}

// The cases fit a range in text order: Z is the last account marker and ZA sorts after it, while
// ABCDE lies inside. Reading is wider than writing here, as CheckStoreFile admits no Z or z.
TEST_F(StoreFileTest, MarkerDecidesTheKind) {
  enum Kind { kAccount, kProxy, kSkipped };
  struct Case { std::string marker; Kind kind; };
  const AccountRecord account = Account("rec");
  const std::string accountBody = AccountLine(account, codec).substr(18);
  const std::string proxyBody = ProxyLine(Proxy("rec"), codec).substr(18);
  for (const Case& c : {Case{"A", kAccount}, Case{"Y", kAccount}, Case{"Z", kAccount}, Case{"ABCDE", kAccount},
                        Case{"a", kProxy}, Case{"y", kProxy}, Case{"z", kProxy}, Case{"yyyyy", kProxy},
                        Case{"ZA", kSkipped}, Case{"@", kSkipped}, Case{"`", kSkipped}, Case{"9Z", kSkipped},
                        Case{"{", kSkipped}}) {
    StoreTables tables;
    // Skipped markers get a sound account body, so only the marker can be the cause.
    ReadStoreLine(codec.Encode(c.marker) + (c.kind == kProxy ? proxyBody : accountBody), codec, tables);
    EXPECT_EQ(tables.accounts.size(), c.kind == kAccount ? 1u : 0u) << c.marker;
    EXPECT_EQ(tables.proxies.size(), c.kind == kProxy ? 1u : 0u) << c.marker;
  }
}

TEST_F(StoreFileTest, LineWithoutItsLastFieldsReadsThemEmpty) {
  StoreTables tables;
  ReadStoreLine(codec.Encode("A") + codec.Encode("short") + codec.Encode("user"), codec, tables);
  ASSERT_TRUE(tables.accounts.contains("short"));
  const AccountRecord& a = tables.accounts.at("short");
  EXPECT_EQ(a.userName, "user");
  EXPECT_EQ(a.password, "");
  EXPECT_EQ(a.serverName, "");
  EXPECT_EQ(a.port, 0);
}

TEST_F(StoreFileTest, PortKeepsSixteenBitsAndLaterRecordsReplaceEarlier) {
  AccountRecord first = Account("same");
  AccountRecord second = Account("same");
  second.userName = "second";
  // A port written by some other hand as 70000 is read as its low 16 bits.
  std::string line = AccountLine(second, codec);
  const std::vector<std::string> fields = FieldsAfterMarker(line);
  std::string rebuilt = line.substr(0, 18);
  // Counting from 0 after the marker, field 6 is the port; the others are copied as they were
  // encoded.
  for (std::size_t i = 0; i < fields.size(); ++i) rebuilt += i == 6 ? codec.Encode("70000") : fields[i];
  WriteLines({AccountLine(first, codec), rebuilt});

  StoreTables tables;
  // Reading merges into tables already filled: a record of the same name is replaced, and one that
  // the file lacks stays.
  tables.accounts["same"].userName = "in memory";
  tables.accounts["kept"] = Account("kept");
  ASSERT_EQ(ReadStoreFile(Path(), codec, tables), StoreRead::kRead);
  EXPECT_EQ(tables.accounts.at("same").userName, "second");
  // 70000 - 65536 = 4464.
  EXPECT_EQ(tables.accounts.at("same").port, 70000 & 0xFFFF);
  EXPECT_TRUE(tables.accounts.contains("kept"));
}

TEST_F(StoreFileTest, LfOnlyLinesAndAMissingLastLineEndAreRead) {
  const std::string bytes = codec.Encode(kStoreHeader) + "\n" + AccountLine(Account("lf"), codec) + "\n" +
                            ProxyLine(Proxy("no end"), codec);
  ASSERT_TRUE(WriteFileBytes(Path(), bytes));
  const StoreTables read = Read();
  EXPECT_TRUE(read.accounts.contains("lf"));
  EXPECT_TRUE(read.proxies.contains("no end"));
}

TEST_F(StoreFileTest, MissingOrUnreadableFileChangesNothing) {
  StoreTables tables;
  tables.accounts["kept"] = Account("kept");
  EXPECT_EQ(ReadStoreFile(Path(), codec, tables), StoreRead::kMissing);
  ASSERT_EQ(mkdir(Path().c_str(), 0700), 0);  // a folder where the file should be
  EXPECT_EQ(ReadStoreFile(Path(), codec, tables), StoreRead::kUnreadable);
  EXPECT_EQ(ReadStoreFile("", codec, tables), StoreRead::kUnreadable);
  EXPECT_EQ(tables.accounts.size(), 1u);
  // The folder still stands at the path, and a file cannot take its place.
  EXPECT_FALSE(WriteStoreFile(Path(), codec, tables));
}

TEST_F(StoreFileTest, FileIsOwnerOnlyAndReplacedWhole) {
  ASSERT_TRUE(WriteFileBytes(Path(), "old contents\r\n"));
  // Starts from a wider mode, so that 0600 has to come from the write and not from the old file.
  ASSERT_EQ(chmod(Path().c_str(), 0644), 0);
  StoreTables tables;
  tables.proxies["p"] = Proxy("p");
  ASSERT_TRUE(WriteStoreFile(Path(), codec, tables));
  EXPECT_EQ(ModeOf(Path()), 0600u);
  EXPECT_EQ(CheckStoreFile(*ReadFileBytes(Path())).size(), 1u);
  EXPECT_EQ(ListFolder(user.data()), std::vector<std::string>{"ant"});
}

TEST_F(StoreFileTest, FailedWriteLeavesTheOldFile) {
  StoreTables tables;
  tables.accounts["old"] = Account("old");
  ASSERT_TRUE(WriteStoreFile(Path(), codec, tables));
  const std::string before = *ReadFileBytes(Path());
  // An account line has a marker and nine fields of at least 18 letters, so every one of these 50
  // adds 180 letters or more, far beyond the room given below.
  for (int i = 0; i < 50; ++i) tables.accounts["new" + std::to_string(i)] = Account("new" + std::to_string(i));
  {
    // The limit lies above the old size, so part of the new contents fits before the write fails.
    ScopedFileSizeLimit full(before.size() + 100);
    EXPECT_FALSE(WriteStoreFile(Path(), codec, tables));
  }
  EXPECT_EQ(*ReadFileBytes(Path()), before);
  EXPECT_EQ(ListFolder(user.data()), std::vector<std::string>{"ant"});
}

}  // namespace
}  // namespace ltc::test
