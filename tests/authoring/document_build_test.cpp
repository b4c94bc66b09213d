/*
 * Runs the build step from filled-in form fields and an item list to a saved document, and checks
 * it against two logs: what the fake user interface showed or asked, and which library operations
 * were called with which arguments. The table-driven tests share one fixture, so each row has to
 * clear those logs and rebuild the list or fields before it builds. Some tests make the save
 * operation return a fixed answer, while others let the real save run against a temporary folder
 * and look at the disk. A few read the finished objects back through the operation table, and the
 * name-composing functions are tested alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "build_fixture.h"
#include "platform/cp932.h"
#include "platform/failure_detail.h"
#include "platform/notify.h"

namespace ltpk::test {
namespace {

using ltc::test::Sjis;

// Messages are compared whole. After C++ unescaping, this text still has a backslash before each
// quote around the two dots, and six rows of ChecksTable depend on that exact wording.
const std::string kBadCharacters =
    "M 注意 exclamation: 名前、タイトルに不適切な文字が含まれています。(\\,:,/,\\\"..\\\"など）";
// The first line of a failed-save message. Later tests append the file, reason and item lines to
// it, each starting with a line break, in that order.
const std::string kSaveFailed = "M エラー stop: Cairnファイルを保存するときにエラーが発生しました";

// Matches on the start of a log line, whose first word is the operation number. The space in a
// prefix such as "17 " keeps the match to that number, whatever the handle and path after it.
bool Has(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); });
}

struct FieldCase {
  const char* label;
  // Applied to fields that were just reset to name "n" and title "t", so a row states only what
  // differs from a form that passes.
  std::function<void(DocumentFields&)> change;
  std::vector<std::string> log;  // empty: the build goes through to operation 17
};

// Each refusal must come from the form checks alone, with one exact message, and each accepted row
// must reach the save.
TEST_F(BuildTest, ChecksTable) {
  // In CP932, ソ is 83 5C and 表 is 95 5C, and 5C alone is the backslash. A check that searched
  // bytes instead of characters would refuse those names. The bad-character rule covers name and
  // title but not the subtitle, and a value whose box is off is not checked at all.
  const FieldCase cases[] = {
      {"empty name", [](auto& f) { f.name = ""; }, {"M 注意 exclamation: 名前はかならず入力してください。"}},
      {"codes differ by one letter",
       [](auto& f) { f.encrypt = true, f.code = "secret", f.confirmation = "secreT"; },
       {"M 注意 exclamation: 正式と確認の２つの暗号コードが異なっています"}},
      {"only the confirmation typed", [](auto& f) { f.encrypt = true, f.confirmation = "x"; },
       {"M 注意 exclamation: 正式と確認の２つの暗号コードが異なっています"}},
      {"a code of 17 bytes", [](auto& f) { f.encrypt = true, f.code = f.confirmation = std::string(17, 'k'); },
       {"M 注意 exclamation: 暗号コードは16バイト以内で入力してください。"}},
      {"name a/b", [](auto& f) { f.name = "a/b"; }, {kBadCharacters}},
      {"name a\\b", [](auto& f) { f.name = "a\\b"; }, {kBadCharacters}},
      {"name a:b", [](auto& f) { f.name = "a:b"; }, {kBadCharacters}},
      {"name a..b", [](auto& f) { f.name = "a..b"; }, {kBadCharacters}},
      {"title x..y", [](auto& f) { f.title = "x..y"; }, {kBadCharacters}},
      {"title x/y", [](auto& f) { f.title = "x/y"; }, {kBadCharacters}},
      {"name outside code page 932", [](auto& f) { f.name = "\xF0\x9F\x98\x80"; },
       {"M 注意 exclamation: 名前、タイトル、サブタイトル、暗号コードに、Shift-JIS（コードページ932）で表せない文字が含まれています。"}},
      // Accepted.
      {"single dots", [](auto& f) { f.name = "a.b", f.title = ".x."; }, {}},
      {"double-byte characters ending in 0x5C", [](auto& f) { f.name = "ソフト", f.title = "表示"; }, {}},
      {"subtitle a/b", [](auto& f) { f.useSubtitle = true, f.subtitle = "a/b"; }, {}},
      {"codes ignored while the box is off", [](auto& f) { f.code = "a", f.confirmation = "b"; }, {}},
      {"box on, both codes empty", [](auto& f) { f.encrypt = true; }, {}},
      {"a code of 16 bytes", [](auto& f) { f.encrypt = true, f.code = f.confirmation = std::string(16, 'k'); }, {}},
      {"unused subtitle outside code page 932", [](auto& f) { f.subtitle = "\xF0\x9F\x98\x80"; }, {}},
  };
  // One URL is needed because an empty list makes the build return false without a message, which
  // would fail the accepted rows. A URL also keeps the document a .cr, hence the final 1 in the
  // expected save line.
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  SaveAnswers(1);
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Without the reset, a row that turned encryption on would leave it on for the rows after it.
    fields = {};
    fields.name = "n";
    fields.title = "t";
    c.change(fields);
    ui.log.clear();
    oplog.calls.clear();
    // The expected log doubles as the expected result: no message means the build succeeds.
    EXPECT_EQ(Build("/out/x.cr"), c.log.empty());
    EXPECT_EQ(ui.log, c.log);
    if (c.log.empty()) {
      EXPECT_TRUE(Has(oplog.calls, "17 3 /out/x.cr 1"));
    } else {
      // The checks come before the first library call, so a refused form leaves no half-built
      // document behind.
      EXPECT_TRUE(oplog.calls.empty()) << "the library was touched";
    }
  }
}

// Unlike the refusals in ChecksTable, this false comes with no message, so a caller cannot take
// false to mean that the user was told something.
TEST_F(BuildTest, EmptyListRefusesSilently) {
  EXPECT_FALSE(Build("/out/x.cr"));
  EXPECT_TRUE(ui.log.empty());
  EXPECT_TRUE(oplog.calls.empty());
}

// Compares the full call log, so an extra, missing or reordered call fails even where the
// resulting document would be the same.
TEST_F(BuildTest, ExactOperationsInOrder) {
  ui.AddFile("/local/d.txt");
  // The order is mixed on purpose for the expected log: the sources come out as FTP, FTP on port
  // 2121, HTTP and then the local file, although the HTTP item was added second.
  for (const char* item : {"ftp://f.example/pub/a.zip", "http://w.example/c.html", "ftp://f.example:2121/b.zip",
                           "/local/d.txt"})
    ASSERT_TRUE(list.AddItem(item));
  fields.encrypt = true;
  fields.code = fields.confirmation = "key";
  fields.temporaryFolder = true;
  SaveAnswers(1);
  // The path has no extension and the list holds a local file, so the save goes to x.cra with 2 as
  // its last argument.
  ASSERT_TRUE(Build("/out/x"));
  // A line starting with 9 ends in the id of the new object, which later lines use. For example "9
  // 3 =5" makes object 5, "11 5 1011 f.example" sets a text on it, and "10 4 1207 5" ties it to
  // object 4. A source gets its own settings first, is tied to the task, and then receives its
  // file list and files.
  const std::vector<std::string> expected = {
      "6",
      "9 1 =3", "11 3 1011 n - t", "10 3 1101 111", "11 3 1701 n",
      "11 3 1702 LatticePackwrightProで作成したケルンです。", "11 3 1104 key",
      "9 2 =4", "11 4 1011 タスク", "10 4 1201 121", "11 4 1202 __tmp___\\n\\t", "10 4 1203 1", "10 3 1102 4",
      "9 3 =5", "11 5 1011 f.example", "11 5 1302 f.example", "10 5 1301 131", "10 4 1207 5",
      "9 4 =6", "11 6 1011 ファイルリスト", "10 6 1303 141", "10 5 1306 6",
      "9 5 =7", "11 7 1501 a.zip", "11 7 1502 /pub/a.zip", "10 6 1404 7",
      // Another port on the same server is a source of its own, with its port.
      "9 3 =8", "11 8 1011 f.example", "11 8 1302 f.example", "10 8 1301 131", "10 8 1305 2121", "10 4 1207 8",
      "9 4 =9", "11 9 1011 ファイルリスト", "10 9 1303 141", "10 8 1306 9",
      "9 5 =10", "11 10 1501 b.zip", "11 10 1502 /b.zip", "10 9 1404 10",
      "9 3 =11", "11 11 1011 w.example", "11 11 1302 w.example", "10 11 1301 132", "10 4 1207 11",
      "9 4 =12", "11 12 1011 ファイルリスト", "10 12 1303 141", "10 11 1306 12",
      "9 5 =13", "11 13 1501 c.html", "11 13 1502 /c.html", "10 12 1404 13",
      "9 3 =14", "11 14 1011 添付", "10 14 1301 133", "10 4 1207 14",
      "9 4 =15", "11 15 1011 添付ファイルリスト", "10 15 1303 141", "10 14 1306 15",
      "9 5 =16", "11 16 1501 d.txt", "11 16 1502 d.txt", "10 15 1404 16",
      "9 6 =17", "11 17 1011 d.txt", "11 17 1601 /local/d.txt", "11 17 1602 /local/d.txt", "10 4 1208 17",
      "17 3 /out/x.cra 2",
  };
  EXPECT_EQ(oplog.calls, expected);
  EXPECT_TRUE(ui.log.empty());
}

// Checks the result rather than the calls: the finished objects are asked for their properties,
// parents and children.
TEST_F(BuildTest, DocumentReadBackThroughTheTable) {
  ui.AddFile("/local/日本語.txt");
  for (const char* item : {"ftp://same.host/a", "http://same.host/b", "http://other/c", "/local/日本語.txt"})
    ASSERT_TRUE(list.AddItem(item));
  fields.useSubtitle = true;
  fields.subtitle = "s";
  SaveAnswers(1);
  ASSERT_TRUE(Build("/out/x.cra"));
  const int doc = Ids(LTC_KIND_DOCUMENT).at(0);
  const int task = Ids(LTC_KIND_TASK).at(0);
  // The checks below pair sources, lists and files by index. That works because each source here
  // has one file list with one file, and the ids are expected in the order the objects were made.
  const std::vector<int> sources = Ids(LTC_KIND_SOURCE);
  const std::vector<int> lists = Ids(LTC_KIND_FILE_LIST);
  const std::vector<int> files = Ids(LTC_KIND_FILE);

  EXPECT_EQ(Text(handle, doc, LTC_PROP_NAME), "n - t - s");
  EXPECT_EQ(Int(handle, doc, LTC_PROP_LOCATION), LTC_CODE_LOCAL);
  EXPECT_EQ(Text(handle, doc, LTC_PROP_CREATOR), "n");
  // The folder joins the same three parts as the display name, with a backslash where the name has
  // " - ".
  EXPECT_EQ(Text(handle, task, LTC_PROP_DESTINATION_FOLDER), "n\\t\\s");
  EXPECT_EQ(Int(handle, task, LTC_PROP_OPEN), 1);
  EXPECT_EQ(ops.GetChildCount(handle, doc, LTC_KIND_TASK), 1);
  ASSERT_EQ(ops.GetChildCount(handle, task, LTC_KIND_SOURCE), 4);
  // The same host as FTP and as HTTP: two sources, each with its own entries.
  ASSERT_EQ(sources.size(), 4u);
  const int protocols[] = {LTC_CODE_FTP, LTC_CODE_HTTP, LTC_CODE_HTTP, LTC_CODE_ATTACHMENT};
  const char* servers[] = {"same.host", "same.host", "other", "<none>"};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(Int(handle, sources[i], LTC_PROP_PROTOCOL), protocols[i]) << i;
    EXPECT_EQ(ops.GetChildCount(handle, sources[i], LTC_KIND_FILE_LIST), 1) << i;
    EXPECT_EQ(ops.GetChildCount(handle, lists[i], LTC_KIND_FILE), 1) << i;
    EXPECT_EQ(Text(handle, lists[i], LTC_PROP_NAME),
              protocols[i] == LTC_CODE_ATTACHMENT ? "添付ファイルリスト" : "ファイルリスト") << i;
    if (protocols[i] != LTC_CODE_ATTACHMENT) {
      EXPECT_EQ(Text(handle, sources[i], LTC_PROP_SERVER_NAME), servers[i]);
    }
  }
  EXPECT_EQ(Text(handle, files[0], LTC_PROP_REMOTE_NAME), "/a");
  EXPECT_EQ(Text(handle, files[1], LTC_PROP_REMOTE_NAME), "/b");
  // An attachment has no path on a server, so its remote name is the same text as its file name.
  EXPECT_EQ(Text(handle, files[3], LTC_PROP_FILE_NAME), "日本語.txt");
  EXPECT_EQ(Text(handle, files[3], LTC_PROP_REMOTE_NAME), "日本語.txt");
  // Attachments are not readable through the table; the archive tests read them back.
  EXPECT_EQ(Ids(LTC_KIND_ATTACHMENT).size(), 1u);
}

TEST_F(BuildTest, EmptySaveNameOfAUrlFallsBackToTheNameInItsObject) {
  // Both kept with an empty save name (Cancel): a URL ending in "/", and one too long
  // for a proposal whose object is short enough to give a name.
  const std::string longUrl = "http://h/" + std::string(252, 'a');
  // One answer per AddItem below. The empty answer stands for Cancel, which keeps the item in the
  // list with an empty save name.
  ui.dialogAnswers = {std::nullopt, std::nullopt};
  ASSERT_TRUE(list.AddItem("http://h/dir/"));
  ASSERT_TRUE(list.AddItem(longUrl));
  ASSERT_EQ(list.at(1).saveName, "");
  SaveAnswers(1);
  ASSERT_TRUE(Build("/out/x.cr"));
  const std::vector<int> files = Ids(LTC_KIND_FILE);
  ASSERT_EQ(files.size(), 2u);
  // The object "/dir/" has nothing after its last slash, so there is no name to fall back to and
  // the property stays empty.
  EXPECT_EQ(Text(handle, files[0], LTC_PROP_FILE_NAME), "");
  EXPECT_EQ(Text(handle, files[0], LTC_PROP_REMOTE_NAME), "/dir/");
  // The list entry still has an empty save name. The 252 letters are taken from the object
  // "/aaa..." while the document is built.
  EXPECT_EQ(Text(handle, files[1], LTC_PROP_FILE_NAME), std::string(252, 'a'));
}

// An https address is neither FTP nor HTTP, so HasAttachments counts the entry and the document
// becomes an archive, yet no file object is made for it. The source object is still created.
TEST_F(BuildTest, EntryOfAnotherTypeMakesAnArchiveWithoutAFile) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  // Editing the entry is how the test gets an https address into the list: the dialog's answer
  // replaces both the save name and the URL.
  ui.dialogAnswers = {SaveNameFields{"a.zip", "https://h/a.zip"}};
  ASSERT_TRUE(list.EditItem(0));
  SaveAnswers(1);
  ASSERT_TRUE(Build("/out/x"));
  EXPECT_EQ(oplog.calls.back(), "17 3 /out/x.cra 2");
  EXPECT_TRUE(Ids(LTC_KIND_FILE).empty());
  EXPECT_EQ(Ids(LTC_KIND_SOURCE).size(), 1u);
}

// One set of fields with the three texts composed from it, which follow different rules for empty
// and unused parts.
struct NameCase {
  const char* name;
  const char* title;
  bool useSubtitle;
  const char* subtitle;
  bool temporaryFolder;
  bool attachments;
  const char* display;
  const char* folder;
  const char* mail;
};

// The display name and the folder leave out an empty title and an unused or empty subtitle. The
// mail name always keeps the title's place and adds any subtitle that is not empty, even with the
// box off: name "n", no title and subtitle "s" give "n - s" but "n -  - s.cra", and an unused "s"
// still appears in "n - t - s.cr".
TEST(ComposedNamesTest, Table) {
  const NameCase cases[] = {
      {"n", "t", false, "", false, false, "n - t", "n\\t", "n - t.cr"},
      {"n", "", false, "", true, false, "n", "__tmp___\\n", "n - .cr"},
      {"n", "", true, "s", false, true, "n - s", "n\\s", "n -  - s.cra"},
      {"n", "t", true, "s", true, true, "n - t - s", "__tmp___\\n\\t\\s", "n - t - s.cra"},
      {"n", "t", false, "s", false, false, "n - t", "n\\t", "n - t - s.cr"},
      {"n", "t", true, "", false, false, "n - t", "n\\t", "n - t.cr"},
  };
  for (const NameCase& c : cases) {
    DocumentFields f;
    f.name = c.name;
    f.title = c.title;
    f.useSubtitle = c.useSubtitle;
    f.subtitle = c.subtitle;
    f.temporaryFolder = c.temporaryFolder;
    EXPECT_EQ(DisplayName(f), c.display);
    EXPECT_EQ(FolderPath(f), c.folder);
    EXPECT_EQ(MailName(f, c.attachments), c.mail);
  }
}

TEST(HasAttachmentsTest, AnythingButFtpAndHttp) {
  // Sets nothing but the type on each entry, so the result can depend on the type alone.
  const auto with = [](std::initializer_list<std::uint32_t> types) {
    std::vector<ItemEntry> items;
    for (std::uint32_t type : types) {
      ItemEntry entry;
      entry.serviceType = type;
      items.push_back(entry);
    }
    return HasAttachments(items);
  };
  EXPECT_FALSE(with({}));
  EXPECT_FALSE(with({kServiceFtp, kServiceHttp}));
  EXPECT_TRUE(with({kServiceFtp, kServiceFile}));
  // A type that is neither of the two web services nor the local-file type still counts as an
  // attachment.
  EXPECT_TRUE(with({0x100B}));
}

struct ChooserCase {
  const char* label;
  std::vector<const char*> items;
  const char* title;
  const char* answer;  // "" cancels
  std::vector<std::string> log;
  const char* save;  // the operation 17 line, or nothing
};

// With no path given, the build asks the chooser, logged as filter, extension and proposed name in
// brackets. An extension other than the filter's is kept and the filter's is added after it:
// "v1.0" becomes "v1.0.cr" and "a.cr" becomes "a.cr.cra". The comparison ignores case, and a dot
// in a folder name does not count.
TEST_F(BuildTest, ChooserTable) {
  ui.AddFile("/local/d.txt");
  const ChooserCase cases[] = {
      {"URLs only: a Cairn", {"http://h/a.zip"}, "t", "/o/a.cr", {"C Cairn (*.cr) .cr [n - t]"}, "17 3 /o/a.cr 1"},
      {"a local file: an archive", {"http://h/a.zip", "/local/d.txt"}, "t", "/o/a.cra",
       {"C Cairn アーカイブ (*.cra) .cra [n - t]"}, "17 3 /o/a.cra 2"},
      {"empty title: nothing proposed", {"http://h/a.zip"}, "", "/o/a.cr", {"C Cairn (*.cr) .cr []"},
       "17 3 /o/a.cr 1"},
      {"cancel: nothing written, nothing shown", {"http://h/a.zip"}, "t", "", {"C Cairn (*.cr) .cr [n - t]"}, nullptr},
      {"a chosen path outside code page 932", {"http://h/a.zip"}, "t", "/o/\xF0\x9F\x98\x80.cr",
       {"C Cairn (*.cr) .cr [n - t]",
        "M エラー stop: /o/\xF0\x9F\x98\x80.cr には、Shift-JIS（コードページ932）で表せない文字が含まれているため保存できません。"},
       nullptr},
      {"a name that seems to have an extension gets the filter's", {"http://h/a.zip"}, "v1.0", "/o/sample - v1.0",
       {"C Cairn (*.cr) .cr [n - v1.0]"}, "17 3 /o/sample - v1.0.cr 1"},
      {"the filter's extension in capitals is kept", {"http://h/a.zip"}, "t", "/o/A.CR",
       {"C Cairn (*.cr) .cr [n - t]"}, "17 3 /o/A.CR 1"},
      {"another extension gets the filter's", {"/local/d.txt"}, "t", "/o.cra/a.cr",
       {"C Cairn アーカイブ (*.cra) .cra [n - t]"}, "17 3 /o.cra/a.cr.cra 2"},
  };
  SaveAnswers(1);
  for (const ChooserCase& c : cases) {
    SCOPED_TRACE(c.label);
    list.RemoveAll();
    for (const char* item : c.items) ASSERT_TRUE(list.AddItem(item));
    fields.title = c.title;
    ui.log.clear();
    oplog.calls.clear();
    ui.chooserAnswers = {c.answer};
    // Cancelling counts as success, because the user got what they asked for. Of these rows, only
    // the one whose path CP932 cannot hold returns false.
    EXPECT_EQ(Build(), c.save != nullptr || *c.answer == '\0');
    EXPECT_EQ(ui.log, c.log);
    if (c.save) {
      EXPECT_EQ(oplog.calls.back(), c.save);
    } else {
      // Asks only that nothing was saved. Other library calls may be in the log at this point.
      EXPECT_FALSE(Has(oplog.calls, "17 "));
    }
  }
}

// The name alone is 260 bytes in CP932. A plain cut at 259 would split the last two-byte
// character, so the cut moves back to 258.
TEST_F(BuildTest, ProposedNameIsCutAt259BytesOnACharacterBoundary) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  std::string name = "aa";
  for (int i = 0; i < 129; ++i) name += "あ";  // 2 + 258 CP932 bytes
  fields.name = name;
  ui.chooserAnswers = {""};
  ASSERT_TRUE(Build());
  ASSERT_EQ(ui.log.size(), 1u);
  // Takes the text between the brackets: the count leaves out everything up to "[" and the closing
  // "]", which is why 2 is subtracted.
  const std::string proposed = ui.log[0].substr(ui.log[0].find('[') + 1, ui.log[0].size() - ui.log[0].find('[') - 2);
  EXPECT_EQ(Sjis(proposed).size(), 258u);
  // One character less in CP932 is three bytes less here, since the test's strings are UTF-8.
  EXPECT_EQ(proposed, name.substr(0, name.size() - std::string("あ").size()));
}

// A path passed in by the caller follows a looser rule than one from the chooser: any dot in the
// last part, even a leading one as in ".x", means the path is used as it stands. The dot in the
// folder "/o.d" does not count.
TEST_F(BuildTest, GivenPathGetsAnExtensionOnlyWhenItsNameHasNoDot) {
  struct Case { const char* path; bool archive; const char* saved; };
  ui.AddFile("/local/d.txt");
  SaveAnswers(1);
  for (const Case c : {Case{"/o.d/out", false, "/o.d/out.cr"}, Case{"/o.d/out", true, "/o.d/out.cra"},
                       Case{"/o/out.bin", true, "/o/out.bin"}, Case{"/o/.x", false, "/o/.x"}}) {
    list.RemoveAll();
    ASSERT_TRUE(list.AddItem(c.archive ? "/local/d.txt" : "http://h/a.zip"));
    oplog.calls.clear();
    ASSERT_TRUE(Build(c.path));
    // The last argument follows from the items and not from the extension, so "out.bin" with a
    // local file is still saved as 2.
    EXPECT_EQ(oplog.calls.back(), std::string("17 3 ") + c.saved + (c.archive ? " 2" : " 1"));
  }
}

// The path chosen is /o/v1.0, but the file at risk is /o/v1.0.cr, a name that came about only
// after the choice. The build therefore has to ask about it itself.
TEST_F(BuildTest, AnAddedExtensionDoesNotReplaceAFileWithoutAsking) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  ui.AddFile("/o/v1.0.cr");
  SaveAnswers(1);
  const std::string question = "Q Lattice Packwright Pro: /o/v1.0.cr はすでに存在します。置き換えますか？";
  ui.chooserAnswers = {"/o/v1.0", "/o/v1.0"};
  ui.questionAnswers = {false, true};
  // Answering no ends like Cancel in the chooser: the result is true and nothing is saved.
  EXPECT_TRUE(Build());
  EXPECT_FALSE(Has(oplog.calls, "17 "));
  EXPECT_TRUE(Build());
  EXPECT_EQ(oplog.calls.back(), "17 3 /o/v1.0.cr 1");
  EXPECT_EQ(ui.log, (std::vector<std::string>{"C Cairn (*.cr) .cr [n - t]", question, "C Cairn (*.cr) .cr [n - t]",
                                               question}));
}

// Repeats a whole string. The std::string(count, char) constructor repeats a single byte, which
// cannot express a character of three UTF-8 bytes.
std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

struct AttachmentNameCase {
  const char* label;
  std::vector<std::string> saveNames;  // one local file each, in order
  std::string message;                 // empty: saved
};

// An archive tells its attachments apart by save name, so the names must be unique and usable as
// file names. Case matters: a.txt and A.txt may stand side by side. A name used three times is
// listed once in the message.
TEST_F(BuildTest, AttachmentsAnArchiveCannotCarryApartAreRefusedByName) {
  const AttachmentNameCase cases[] = {
      {"distinct names", {"a.txt", "A.txt", "b.txt"}, ""},
      {"two attachments of one name",
       {"x.txt", "y.txt", "x.txt"},
       "M 注意 exclamation: 添付ファイルの保存名が重複しています。保存名を変更してください。（x.txt）"},
      {"every shared name, once each",
       {"x.txt", "y.txt", "x.txt", "y.txt", "x.txt"},
       "M 注意 exclamation: 添付ファイルの保存名が重複しています。保存名を変更してください。（x.txt、y.txt）"},
      {"a name the archive cannot carry",
       {"a:b.txt"},
       "M 注意 exclamation: 保存名「a:b.txt」は添付ファイルの名前にできません。空でなく、「.」「..」ではなく、"
       "「\\」「/」「:」を含まず、UTF-8 で 255 バイト以内の保存名に変更してください。"},
      // 85 half-width katakana: 85 CP932 bytes, 255 in UTF-8, a file name's most; one more is too long.
      {"a name of 255 UTF-8 bytes", {Repeated("ｶ", 85)}, ""},
      {"a name over 255 UTF-8 bytes", {Repeated("ｶ", 86)},
       "M 注意 exclamation: 保存名「" + Repeated("ｶ", 86) +
           "」は添付ファイルの名前にできません。空でなく、「.」「..」ではなく、"
           "「\\」「/」「:」を含まず、UTF-8 で 255 バイト以内の保存名に変更してください。"},
      {"an empty name", {"x.txt", ""},
       "M 注意 exclamation: 保存名「」は添付ファイルの名前にできません。空でなく、「.」「..」ではなく、"
       "「\\」「/」「:」を含まず、UTF-8 で 255 バイト以内の保存名に変更してください。"},
  };
  SaveAnswers(1);
  for (const AttachmentNameCase& c : cases) {
    SCOPED_TRACE(c.label);
    list.RemoveAll();
    for (std::size_t i = 0; i < c.saveNames.size(); ++i) {
      // Numbered paths make every item a different file, so a clash can come only from the save
      // names set below.
      const std::string path = "/local/" + std::to_string(i) + ".txt";
      ui.AddFile(path);
      ASSERT_TRUE(list.AddItem(path));
    }
    // Names such as these stay in a list only where the user cancelled the save-name dialog.
    std::vector<ItemEntry> items = list.entries();
    // Entries hold their save name in CP932, hence the conversion. The change is made on a copy of
    // the entries, which is then passed straight to BuildAndSave instead of going through the
    // list.
    for (std::size_t i = 0; i < items.size(); ++i) items[i].saveName = Sjis(c.saveNames[i]);
    ui.log.clear();
    oplog.calls.clear();
    EXPECT_EQ(BuildAndSave(fields, items, link, ui, {.path = "/o/a.cra"}), c.message.empty());
    EXPECT_EQ(ui.log, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(Has(oplog.calls, "17 "), c.message.empty());
  }
}

// Four ways of reporting, run in sequence on one item, with the log cleared between them.
TEST_F(BuildTest, FailedSaveIsToldOnceWithoutAFileTheLibraryDidNotName) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  SaveAnswers(0);
  // Failure details outlive a single build. Clearing them first makes sure the bare message below
  // is not extended by something noted earlier.
  ltc::ResetFailureDetail();
  EXPECT_FALSE(Build("/o/a.cr"));
  // The target is not necessarily the file that failed: a failure naming none shows none.
  EXPECT_EQ(ui.log, std::vector<std::string>{kSaveFailed});

  // What the library told itself is all the user sees.
  ui.log.clear();
  // The library reports a problem itself while saving. The general failure message is then left
  // out, so the user sees one message instead of two.
  oplog.save = [](LTCHandle, int, const char*, int) {
    ltc::ShowMessage(Sjis("ファイルを作成できません"));
    return 0;
  };
  EXPECT_FALSE(Build("/o/a.cr"));
  EXPECT_EQ(ui.log, std::vector<std::string>{"M エラー stop: ファイルを作成できません"});

  // A reason without a file: the reason alone, no file line.
  ui.log.clear();
  oplog.save = [](LTCHandle, int, const char*, int) {
    // Clears what may have been noted before, including a file name, so that only the reason is
    // left to report.
    ltc::ResetFailureDetail();
    ltc::NoteFailureReason("record 1 at offset 80: the source archive changed since it was read");
    return 0;
  };
  EXPECT_FALSE(Build("/o/a.cr"));
  EXPECT_EQ(ui.log, std::vector<std::string>{kSaveFailed +
                                             "\n理由: record 1 at offset 80: the source archive changed since it was read"});

  // After the save, the library's messages no longer reach this user.
  ui.log.clear();
  // The user interface receives the library's messages for the duration of a build only. One shown
  // afterwards must not appear in its log.
  ltc::ShowMessage("after");
  EXPECT_TRUE(ui.log.empty());
}

// The answer of the save is not fixed here, so the real one runs and fails because the folder
// "missing" does not exist. Taking the reason from strerror keeps the test independent of the
// platform's wording.
TEST_F(BuildTest, AFailedSaveNamesTheFileAndTheSystemsReason) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  const std::string target = out / "missing/a.cr";
  EXPECT_FALSE(Build(target));
  ASSERT_EQ(ui.log.size(), 1u);
  EXPECT_EQ(ui.log[0], kSaveFailed + "\nファイル: " + target + "\n理由: " + std::strerror(ENOENT));
}

// Stops the save at its first report.
class StoppingSink : public SaveProgressSink {
 public:
  // Returning false asks the writer to stop.
  bool Continue(long long, long long) override {
    ++reports;
    return false;
  }
  int reports = 0;
};

TEST_F(BuildTest, AFailedSaveNamesTheItemTheWriterRefusedAndWhy) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  fields.name = std::string(200, 'n');
  // The display name joins the two as 200 + 3 + 100 = 303 characters. Both fields pass the form
  // checks, and the limit of 259 is met only when the document is written.
  fields.title = std::string(100, 't');  // the document's name: more than 259 characters
  const std::string target = out / "a.cr";
  EXPECT_FALSE(Build(target));
  ASSERT_EQ(ui.log.size(), 1u);
  // The writer refused a text, not a file: no file is named.
  EXPECT_TRUE(ui.log[0].starts_with(kSaveFailed + "\n理由: ")) << ui.log[0];
  EXPECT_EQ(ui.log[0].find("ファイル: "), std::string::npos) << ui.log[0];
  EXPECT_NE(ui.log[0].find("\n項目: " + DisplayName(fields) + "（ケルンに書ける259文字を超えています）"), std::string::npos)
      << ui.log[0];
  // A refused text must not leave an empty or partial file at the target.
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(BuildTest, ASaveTheUserStopsEndsQuietly) {
  const std::string big = out / "big.bin";
  // 3 MiB, large enough for the save to report progress at least once before it is done.
  ASSERT_TRUE(ltc::test::WriteFileBytes(big, std::string(3u << 20, 'x')));
  ASSERT_TRUE(list.AddItem(big));
  const std::string target = out / "a.cra";
  StoppingSink sink;
  EXPECT_FALSE(BuildAndSave(fields, list.entries(), link, ui, {.path = target, .progress = &sink}));
  // Shows that the sink was asked. Without this, a save that failed earlier for another reason
  // could pass as a stopped one.
  EXPECT_GT(sink.reports, 0);
  // A stopped save returns false like a failed one, but without a message, since the user already
  // knows.
  EXPECT_TRUE(ui.log.empty());
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(BuildTest, EachBuildStartsAfresh) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  SaveAnswers(1);
  ASSERT_TRUE(Build("/o/a.cr"));
  const std::vector<std::string> first = oplog.calls;
  oplog.calls.clear();
  ASSERT_TRUE(Build("/o/a.cr"));
  // The logged lines contain object ids, so they match only if the second build numbers its
  // objects from the same start and nothing of the first document is left over.
  EXPECT_EQ(oplog.calls, first);
}

}  // namespace
}  // namespace ltpk::test
