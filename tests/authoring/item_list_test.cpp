/*
 * Drives an item list through a scripted user and checks both what the list keeps and the exact
 * sequence of messages, questions and dialogs it shows. Two table tests cover adding and editing;
 * each case refills the answer queues of the shared FakeUi, runs the list and compares results,
 * log and rows. The remaining tests check the stored fields, folder walking on the real file
 * system, the lookups for duplicate items and taken names after rows move, and the notices an
 * observer gets. Log comparisons are exact, so wording, order and number of prompts are all part
 * of the tested behaviour.
 */
#include "app/authoring/item_list.h"
#include "app/authoring/url_parser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fake_ui.h"
#include "test_env.h"

namespace ltpk::test {
namespace {

using ltc::test::Sjis;

// The exact texts, as the user sees them.
const std::string kFormat = "はURLの形式が正しくありません。正しいURLを指定してください。";
// Text only: the cases add the "M" prefix and the refused URL in parentheses. kDuplicate below is
// a complete log line instead, because it names no item.
const std::string kOnlyThree = "FTP,HTTP,FILE(添付）以外は扱うことはできません。";
const std::string kDuplicate = "M 注意 exclamation: そのURL・ファイルはすでに含まれています。";
// The messages about one item show it under the text.
std::string NotFound(const std::string& path) { return "M エラー stop: ファイルが見つかりません\n" + path; }
// The path appears just as the user gave it, so a folder dropped as "/data/dir/sub/" keeps its
// trailing slash in the question.
std::string FolderQuestion(const std::string& path) {
  return "Q Lattice Packwright Pro: フォルダがドロップされました。この中のファイルをサブフォルダを含めてすべて追加しますか？\n" +
         path;
}
// Shown before the save-name dialog first opens for a new item. A refused answer brings
// kStillConflict instead; the two differ by a few characters only, so don't merge them.
const std::string kConflict =
    "M 注意 exclamation: 保存名が空白であるか、またはすでにある保存名と重複していますので変更してください";
// Asked from the second clash within one folder onwards, before that file's kConflict message. The
// first clash in a folder goes straight to the dialog.
const std::string kStopQuestion =
    "Q Lattice Packwright Pro: このフォルダには保存名が重複するファイルがほかにもあります。残りのファイルの追加を中止しますか？";
// Starts with a space because it follows the offending text directly. The limit is tested from
// both sides: UrlWithPath(259) is "/" plus 258 letters and is accepted, UrlWithPath(260) has one
// letter more and is refused.
const std::string kTooLong =
    " は長すぎるため追加できません。ケルンに書ける長さは、サーバ名、パス、保存名のそれぞれ259文字までです。";
// 86 is the smallest count that breaks the 255-byte rule: each character takes 3 bytes in UTF-8,
// so 85 would give exactly 255 and still fit.
const std::string kKatakana86 = [] {
  std::string name;
  for (int i = 0; i < 86; ++i) name += "ｶ";
  return name;
}();
// Expected for local files only. A URL may be saved as "a:b", as one intake case shows, while the
// same kind of name is refused for a path.
std::string NotCarried(const std::string& name) {
  return "M 注意 exclamation: 保存名「" + name +
         "」は添付ファイルの名前にできません。空でなく、「.」「..」ではなく、「\\」「/」「:」を含まず、UTF-8 で 255 バイト以内の保存名に変更してください。";
}
// An HTTP URL whose path holds |units| characters.
std::string UrlWithPath(std::size_t units) { return "http://h/" + std::string(units - 1, 'p'); }
// Follows a typed name that is empty or already taken, and the dialog then opens again. Cancel at
// that point still keeps the new item with the name it had.
const std::string kStillConflict =
    "M 注意 exclamation: 保存名が空白であるか、またはすでにある保存名と重複してしまいますので変更してください";

// AddItem uses just the name from an answer, hence the default source. The typed source is still
// visible when the dialog reopens: Ok("a.zip", "edited") is refused and the next log line reads "D
// a.zip | edited". EditItem does take the source, so the edit cases pass both.
std::optional<SaveNameFields> Ok(const std::string& saveName, const std::string& source = "ignored") {
  return SaveNameFields{saveName, source};
}
// An empty optional makes FakeUi::EditSaveName return false and leave the fields untouched.
constexpr std::nullopt_t Cancel = std::nullopt;

// The two texts of an entry that a user sees, in UTF-8, so that expected rows can be written as
// plain literals.
struct Row {
  std::string saveName;
  std::string source;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this through argument-dependent lookup when a comparison fails, so it has to
// stay in the same namespace as Row. Without it a failure would print raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << "{" << row.saveName << ", " << row.source << "}"; }

// One run of AddItem calls on an empty list. There is one result per input, while log and rows
// describe the whole run. The two answer queues come last and have defaults, so cases that ask
// nothing can leave them out.
struct IntakeCase {
  const char* label;
  std::vector<std::string> inputs;
  std::vector<bool> results;
  std::vector<std::string> log;
  std::vector<Row> rows;
  std::vector<bool> questions = {};
  std::vector<std::optional<SaveNameFields>> dialogs = {};
};

// Every test gets a fresh list and a fresh scripted file tree. The paths need not exist on the
// machine, since FakeUi looks in its own map first.
class ItemListTest : public ::testing::Test {
 protected:
  ItemListTest() {
    // Several names repeat on purpose: a.txt and A.txt differ only in case, and
    // /data/dir/sub/a.txt clashes with /data/a.txt once both are added.
    for (const char* file : {"/data/a.txt", "/data/A.txt", "/data/b.txt", "/data/dir/b.txt", "/data/dir/z.txt",
                             "/data/dir/sub/a.txt", "/data/日本語.txt"})
      ui.AddFile(file);
    // Each folder needs its own entry, the ones in between included. ListFolder returns direct
    // children only, and a folder absent from the map would be looked up on the real file system.
    for (const char* folder : {"/data/dir", "/data/dir/sub", "/data/dir/sub/deeper", "/data/empty"})
      ui.AddFolder(folder);
    // Four subfolders with the same x.txt: the first file is taken without a prompt and the other
    // three can clash, enough to see the stop question come up more than once.
    for (const char* folder : {"/data/many", "/data/many/1", "/data/many/2", "/data/many/3", "/data/many/4"})
      ui.AddFolder(folder);
    for (const char* file : {"/data/many/1/x.txt", "/data/many/2/x.txt", "/data/many/3/x.txt", "/data/many/4/x.txt",
                             "/data/a:b.txt"})
      ui.AddFile(file);
    // Neither file nor folder. Given directly it is reported as not found; inside a folder it is
    // passed over silently, so expanding /data/dir yields no row and no message for sub/pipe.
    ui.files["/data/pipe"] = FileStatus::kOther;
    ui.files["/data/dir/sub/pipe"] = FileStatus::kOther;
  }

  // Converts the stored code page 932 texts back to UTF-8, in list order.
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (const ItemEntry& entry : list.entries()) rows.push_back({entry.SaveNameUtf8(), entry.SourceUtf8()});
    return rows;
  }

  // Must be declared before the list, which is constructed with a reference to it. Members are
  // built in declaration order and destroyed in reverse, so the list never outlives its user
  // interface.
  FakeUi ui;
  ItemList list{ui};
};

// The cases run in one fixture, one after another, so each starts by clearing what the previous
// one left.
TEST_F(ItemListTest, IntakeTable) {
  // How a stop works in /data/many: 1/x.txt is added, 2/x.txt clashes and Cancel keeps its name,
  // 3/x.txt is the second clash and brings kStopQuestion. OK there leaves out 3 and 4, yet AddItem
  // returns true because two rows were added. A folder that is declined or has no usable file
  // returns false.
  const IntakeCase cases[] = {
      {"not a URL", {"not a url"}, {false}, {"M エラー stop: not a url " + kFormat}, {}},
      {"relative path", {"dir/a.txt"}, {false}, {"M エラー stop: dir/a.txt " + kFormat}, {}},
      {"secure HTTP, gopher, mail address",
       {"https://h/a.zip", "gopher://h/a", "mailto:a@b.jp"},
       {false, false, false},
       {"M エラー stop: " + kOnlyThree + "(https://h/a.zip)", "M エラー stop: " + kOnlyThree + "(gopher://h/a)",
        "M エラー stop: " + kOnlyThree + "(mailto:a@b.jp)"},
       {}},
      {"same URL twice", {"http://h/a.zip", "http://h/a.zip"}, {true, false}, {kDuplicate}, {{"a.zip", "http://h/a.zip"}}},
      {"same parts in another spelling", {"http://h/a.zip", "HTTP://h:80/a.zip"}, {true, false}, {kDuplicate},
       {{"a.zip", "http://h/a.zip"}}},
      {"another port is another item; its name is changed",
       {"http://h/a.zip", "http://h:8080/a.zip"},
       {true, true},
       {kConflict, "D a.zip | http://h:8080/a.zip"},
       {{"a.zip", "http://h/a.zip"}, {"a2.zip", "http://h:8080/a.zip"}},
       {},
       {Ok("a2.zip")}},
      {"same file name on two servers, Cancel keeps the duplicate",
       {"ftp://one/x/a.zip", "http://two/a.zip"},
       {true, true},
       {kConflict, "D a.zip | http://two/a.zip"},
       {{"a.zip", "ftp://one/x/a.zip"}, {"a.zip", "http://two/a.zip"}},
       {},
       {Cancel}},
      {"a URL ending in a slash asks even in an empty list; an empty answer is refused",
       {"http://h/dir/"},
       {true},
       {kConflict, "D  | http://h/dir/", kStillConflict, "D  | http://h/dir/"},
       {{"", "http://h/dir/"}},
       {},
       {Ok("", "http://h/dir/"), Cancel}},
      {"an answer that is taken is refused, then a free one accepted; the file-name field is ignored",
       {"http://h/a.zip", "http://g/a.zip"},
       {true, true},
       {kConflict, "D a.zip | http://g/a.zip", kStillConflict, "D a.zip | edited"},
       {{"a.zip", "http://h/a.zip"}, {"b.zip", "http://g/a.zip"}},
       {},
       {Ok("a.zip", "edited"), Ok("b.zip")}},
      {"letter case makes names differ", {"/data/a.txt", "/data/A.txt"}, {true, true}, {},
       {{"a.txt", "/data/a.txt"}, {"A.txt", "/data/A.txt"}}},
      {"three files, the second missing", {"/data/a.txt", "/data/missing.txt", "/data/b.txt"}, {true, false, true},
       {NotFound("/data/missing.txt")}, {{"a.txt", "/data/a.txt"}, {"b.txt", "/data/b.txt"}}},
      {"something that is neither file nor folder", {"/data/pipe"}, {false}, {NotFound("/data/pipe")}, {}},
      {"a file URL is decoded to its path", {"file:///data/%E6%97%A5%E6%9C%AC%E8%AA%9E.txt"}, {true}, {},
       {{"日本語.txt", "file:///data/%E6%97%A5%E6%9C%AC%E8%AA%9E.txt"}}},
      {"same file as path and as file URL", {"/data/a.txt", "file:///data/a.txt"}, {true, false}, {kDuplicate},
       {{"a.txt", "/data/a.txt"}}},
      {"folder, Cancel", {"/data/dir"}, {false}, {FolderQuestion("/data/dir")}, {}, {false}},
      {"folder, OK: every regular file below it in name order, each with its own checks",
       {"/data/a.txt", "/data/dir"},
       {true, true},
       {FolderQuestion("/data/dir"), kConflict, "D a.txt | /data/dir/sub/a.txt"},
       {{"a.txt", "/data/a.txt"}, {"b.txt", "/data/dir/b.txt"}, {"sub-a.txt", "/data/dir/sub/a.txt"},
        {"z.txt", "/data/dir/z.txt"}},
       {true},
       {Ok("sub-a.txt")}},
      {"folder given with a trailing slash", {"/data/dir/sub/"}, {true}, {FolderQuestion("/data/dir/sub/")},
       {{"a.txt", "/data/dir/sub/a.txt"}}, {true}},
      {"folder without files", {"/data/empty"}, {false},
       {FolderQuestion("/data/empty"), "M 注意 exclamation: /data/empty には追加できるファイルがありません。"}, {}, {true}},
      {"text outside code page 932", {"/data/\xF0\x9F\x98\x80.txt"}, {false},
       {"M エラー stop: /data/\xF0\x9F\x98\x80.txt "
        "には、Shift-JIS（コードページ932）で表せない文字が含まれているため追加できません。"},
       {}},
      {"a typed save name outside code page 932 is refused",
       {"http://h/"},
       {true},
       {kConflict, "D  | http://h/",
        "M エラー stop: 保存名またはファイル名・ＵＲＬに、Shift-JIS（コードページ932）で表せない文字が含まれています。",
        "D \xF0\x9F\x98\x80 | http://h/"},
       {{"ok", "http://h/"}},
       {},
       {Ok("\xF0\x9F\x98\x80", "http://h/"), Ok("ok")}},
      {"a path longer than a document text is refused by name", {UrlWithPath(260)}, {false},
       {"M エラー stop: " + UrlWithPath(260) + kTooLong}, {}},
      {"a path of 259 characters fits (its name is too long to propose)", {UrlWithPath(259)}, {true},
       {kConflict, "D  | " + UrlWithPath(259)}, {{"p.bin", UrlWithPath(259)}}, {}, {Ok("p.bin")}},
      {"a typed save name longer than a document text is refused", {"http://h/"}, {true},
       {kConflict, "D  | http://h/", "M 注意 exclamation: " + std::string(260, 's') + kTooLong,
        "D " + std::string(260, 's') + " | ignored"},
       {{"s", "http://h/"}}, {}, {Ok(std::string(260, 's')), Ok("s")}},
      {"a local file whose name an archive cannot carry asks for another", {"/data/a:b.txt"}, {true},
       {NotCarried("a:b.txt"), "D a:b.txt | /data/a:b.txt", NotCarried("a/b"), "D a/b | ignored"},
       {{"a_b.txt", "/data/a:b.txt"}}, {}, {Ok("a/b"), Ok("a_b.txt")}},
      {"a URL's save name is no archive entry: a colon is taken", {"http://h/"}, {true}, {kConflict, "D  | http://h/"},
       {{"a:b", "http://h/"}}, {}, {Ok("a:b")}},
      {"a folder's second clash offers to stop the rest; OK stops", {"/data/many"}, {true},
       {FolderQuestion("/data/many"), kConflict, "D x.txt | /data/many/2/x.txt", kStopQuestion},
       {{"x.txt", "/data/many/1/x.txt"}, {"x.txt", "/data/many/2/x.txt"}}, {true, true}, {Cancel}},
      {"a folder's clashes, going on after each offer", {"/data/many"}, {true},
       {FolderQuestion("/data/many"), kConflict, "D x.txt | /data/many/2/x.txt", kStopQuestion, kConflict,
        "D x.txt | /data/many/3/x.txt", kStopQuestion, kConflict, "D x.txt | /data/many/4/x.txt"},
       {{"x.txt", "/data/many/1/x.txt"}, {"x2.txt", "/data/many/2/x.txt"}, {"x3.txt", "/data/many/3/x.txt"},
        {"x4.txt", "/data/many/4/x.txt"}},
       {true, false, false},
       {Ok("x2.txt"), Ok("x3.txt"), Ok("x4.txt")}},
  };
  for (const IntakeCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Empties the list without asking. The log is cleared afterwards so that it holds only this
    // case's lines.
    list.RemoveAll();
    ui.log.clear();
    // assign replaces the whole queue, so answers left over from a failed case can't reach the
    // next one.
    ui.questionAnswers.assign(c.questions.begin(), c.questions.end());
    ui.dialogAnswers.assign(c.dialogs.begin(), c.dialogs.end());
    std::vector<bool> results;
    // All inputs of a case go into the same list; that is how duplicates and name clashes arise.
    for (const std::string& input : c.inputs) results.push_back(list.AddItem(input));
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(ui.log, c.log);
    EXPECT_EQ(Rows(), c.rows);
    // Leftover answers mean that fewer prompts appeared than scripted. The opposite, a prompt
    // without an answer, already fails inside FakeUi.
    EXPECT_TRUE(ui.questionAnswers.empty());
    EXPECT_TRUE(ui.dialogAnswers.empty());
  }
}

// Looks at fields that Rows() doesn't show. The source keeps the text as typed, user and password
// included, while the server holds the host alone with its letter case unchanged.
TEST_F(ItemListTest, EntriesHoldTheParsedParts) {
  ASSERT_TRUE(list.AddItem("ftp://user:pw@Files.Example/pub/a.zip"));
  ASSERT_TRUE(list.AddItem("file:///data/b.txt"));
  const ItemEntry& ftp = list.at(0);
  EXPECT_EQ(ftp.source, "ftp://user:pw@Files.Example/pub/a.zip");
  EXPECT_EQ(ftp.serviceType, kServiceFtp);
  EXPECT_EQ(ftp.server, "Files.Example");
  EXPECT_EQ(ftp.object, "/pub/a.zip");
  // The URL names no port, so this is the default for FTP. A file entry has no server and gets
  // port 0.
  EXPECT_EQ(ftp.port, 21);
  EXPECT_EQ(ftp.isFolder, 0);
  const ItemEntry& local = list.at(1);
  EXPECT_EQ(local.serviceType, kServiceFile);
  EXPECT_EQ(local.server, "");
  EXPECT_EQ(local.object, "/data/b.txt");
  EXPECT_EQ(local.port, 0);
  EXPECT_EQ(local.saveName, "b.txt");
}

// Rows() converts to UTF-8 and would hide a wrong stored encoding, so this test compares the
// stored bytes themselves.
TEST_F(ItemListTest, TextsAreKeptInCodePage932) {
  ASSERT_TRUE(list.AddItem("/data/日本語.txt"));
  EXPECT_EQ(list.at(0).source, Sjis("/data/日本語.txt"));
  EXPECT_EQ(list.at(0).saveName, Sjis("日本語.txt"));
}

// The temporary folder isn't in the scripted map, so FakeUi falls back to the real file system
// here.
TEST_F(ItemListTest, RealFolderIsExpandedAndLinkedFoldersAreNotFollowed) {
  ltc::test::ScopedTempDir dir;
  ASSERT_TRUE(ltc::test::WriteFileBytes(dir / "b.txt", "b"));
  ASSERT_EQ(::mkdir((dir / "a").c_str(), 0700), 0);
  ASSERT_TRUE(ltc::test::WriteFileBytes(dir / "a/c.txt", "c"));
  // Points back to the top folder. Following it would walk the same tree again and again; it must
  // yield no row at all.
  ASSERT_EQ(::symlink(dir.path().c_str(), (dir / "a/loop").c_str()), 0);
  // A link to a regular file is taken, under the link's own name and path rather than its
  // target's.
  ASSERT_EQ(::symlink((dir / "b.txt").c_str(), (dir / "a/link.txt").c_str()), 0);
  // A single answer is enough: the question covers the subfolders too and isn't repeated for "a".
  ui.questionAnswers = {true};
  ASSERT_TRUE(list.AddItem(dir.path()));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"c.txt", dir / "a/c.txt"},
                                      {"link.txt", dir / "a/link.txt"},
                                      {"b.txt", dir / "b.txt"}}));
}

// The index names the entry to leave out of the comparison. An index past the end leaves out
// nothing, so "b.zip" is unique for row 1 but not for 5; later tests pass 99 for the same effect.
TEST_F(ItemListTest, IsSaveNameUniqueIgnoresTheEntryItself) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  ASSERT_TRUE(list.AddItem("http://h/b.zip"));
  struct Case { const char* name; std::size_t index; bool unique; };
  for (const Case c : {Case{"a.zip", 0, true}, Case{"a.zip", 1, false}, Case{"b.zip", 1, true},
                       Case{"A.zip", 1, true}, Case{"c.zip", 5, true}, Case{"b.zip", 5, false}})
    EXPECT_EQ(list.IsSaveNameUnique(c.name, c.index), c.unique) << c.name << " " << c.index;
}

struct EditCase {
  const char* label;
  std::vector<std::optional<SaveNameFields>> answers;
  bool changed;
  std::vector<std::string> log;
  Row row;  // entry 0 afterwards
  std::uint32_t type;
};

TEST_F(ItemListTest, EditTable) {
  const std::string opened = "D a.zip | http://h/a.zip";
  // A refused answer gives a message and then a dialog that shows the refused texts again, not the
  // stored ones: Ok("c.zip", "no url") leads to "D c.zip | no url". The entry changes only when an
  // answer is accepted, so a Cancel after refusals leaves it as it was.
  const EditCase cases[] = {
      {"Cancel", {Cancel}, false, {opened}, {"a.zip", "http://h/a.zip"}, kServiceHttp},
      {"own name kept, new URL", {Ok("a.zip", "ftp://f/a.zip")}, true, {opened}, {"a.zip", "ftp://f/a.zip"},
       kServiceFtp},
      {"empty name, then Cancel", {Ok("", "http://h/a.zip"), Cancel}, false,
       {opened, "M 注意 exclamation: 保存名はかならず入力してください。", "D  | http://h/a.zip"},
       {"a.zip", "http://h/a.zip"}, kServiceHttp},
      {"another entry's name, then a free one", {Ok("b.zip", "http://h/a.zip"), Ok("c.zip", "http://h/a.zip")}, true,
       {opened,
        "M 注意 exclamation: このファイルの保存名はすでにある保存名と重複してしまいますので変更してください。",
        "D b.zip | http://h/a.zip"},
       {"c.zip", "http://h/a.zip"}, kServiceHttp},
      {"unparsable text, then Cancel: unchanged", {Ok("c.zip", "no url"), Cancel}, false,
       {opened, "M エラー stop: URLの形式が正しくありません。正しいURLを指定してください。", "D c.zip | no url"},
       {"a.zip", "http://h/a.zip"}, kServiceHttp},
      {"no intake tests: a secure URL is taken", {Ok("s", "https://h/s")}, true, {opened},
       {"s", "https://h/s"}, kServiceHttps},
      {"a duplicate of the other entry is taken", {Ok("x", "http://h/b.zip")}, true, {opened},
       {"x", "http://h/b.zip"}, kServiceHttp},
      {"a path longer than a document text, then Cancel: unchanged", {Ok("l", UrlWithPath(260)), Cancel}, false,
       {opened, "M エラー stop: " + UrlWithPath(260) + kTooLong, "D l | " + UrlWithPath(260)},
       {"a.zip", "http://h/a.zip"}, kServiceHttp},
      {"a local file under a name an archive cannot carry, then a good one",
       {Ok("a:b", "/data/a.txt"), Ok("a_b", "/data/a.txt")}, true,
       {opened, NotCarried("a:b"), "D a:b | /data/a.txt"}, {"a_b", "/data/a.txt"}, kServiceFile},
      // 86 half-width katakana: 86 CP932 bytes, but 258 in UTF-8, longer than a file name may be.
      {"a local file under a name too long for a file name, then a good one",
       {Ok(kKatakana86, "/data/a.txt"), Ok("k", "/data/a.txt")}, true,
       {opened, NotCarried(kKatakana86), "D " + kKatakana86 + " | /data/a.txt"}, {"k", "/data/a.txt"}, kServiceFile},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.label);
    list.RemoveAll();
    ASSERT_TRUE(list.AddItem("http://h/a.zip"));
    ASSERT_TRUE(list.AddItem("http://h/b.zip"));
    // A copy, because the entry itself may be changed by the edit that follows.
    const ItemEntry before = list.at(0);
    ui.log.clear();
    ui.dialogAnswers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(list.EditItem(0), c.changed);
    EXPECT_EQ(ui.log, c.log);
    EXPECT_EQ(Rows().at(0), c.row);
    EXPECT_EQ(list.at(0).serviceType, c.type);
    // Rows() covers name and source only, so the parsed parts are compared separately to catch an
    // edit that was cancelled after changing some of them.
    if (!c.changed) {
      EXPECT_EQ(list.at(0).server, before.server);
      EXPECT_EQ(list.at(0).object, before.object);
      EXPECT_EQ(list.at(0).port, before.port);
    }
  }
}

// Server, path and port all differ from the old entry, so a part that wasn't taken over would
// show.
TEST_F(ItemListTest, EditTakesTheParsedParts) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  ui.dialogAnswers = {Ok("a.zip", "ftp://other:2121/x/y.zip")};
  ASSERT_TRUE(list.EditItem(0));
  EXPECT_EQ(list.at(0).server, "other");
  EXPECT_EQ(list.at(0).object, "/x/y.zip");
  EXPECT_EQ(list.at(0).port, 2121);
}

// Duplicates and taken names are judged against the list as it is after every change.
TEST_F(ItemListTest, LookupsFollowRemovalsRenamesEditsAndReplacement) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  ASSERT_TRUE(list.AddItem("http://h/b.zip"));
  list.RemoveAt(0);
  EXPECT_TRUE(list.AddItem("http://h/a.zip"));  // neither a duplicate nor a taken name now
  ASSERT_TRUE(list.RenameAt(0, "c.zip"));        // b.zip -> c.zip
  EXPECT_TRUE(list.IsSaveNameUnique("b.zip", 99));
  EXPECT_FALSE(list.IsSaveNameUnique("c.zip", 99));
  // A different item that wants the name b.zip, free since the rename. If the old name still
  // counted as taken, a dialog would open and the log would not be empty.
  EXPECT_TRUE(list.AddItem("http://g/b.zip"));
  // The streamed front() is evaluated only when the check fails, and then the log has at least one
  // line.
  EXPECT_TRUE(ui.log.empty()) << ui.log.front();
  EXPECT_EQ(Rows(), (std::vector<Row>{{"c.zip", "http://h/b.zip"}, {"a.zip", "http://h/a.zip"},
                                      {"b.zip", "http://g/b.zip"}}));

  ui.dialogAnswers = {Ok("e.zip", "http://e/e.zip")};
  ASSERT_TRUE(list.EditItem(1));  // http://h/a.zip is now http://e/e.zip
  // Drops the dialog line of the edit, so the next comparison sees the duplicate message alone.
  ui.log.clear();
  EXPECT_FALSE(list.AddItem("http://e/e.zip"));
  EXPECT_EQ(ui.log, std::vector<std::string>{kDuplicate});
  ui.log.clear();
  EXPECT_TRUE(list.AddItem("http://h/a.zip"));
  EXPECT_TRUE(ui.log.empty());

  std::vector<ItemEntry> opened(1);
  opened[0].serviceType = kServiceHttp;
  opened[0].server = "o";
  opened[0].object = "/o.zip";
  opened[0].port = 80;
  opened[0].saveName = "o.zip";
  list.ReplaceAll(std::move(opened));
  // This item and its name were in the list before ReplaceAll, so the call succeeds only if the
  // old lookups were dropped.
  EXPECT_TRUE(list.AddItem("http://h/a.zip"));
  EXPECT_FALSE(list.AddItem("http://o/o.zip"));
  EXPECT_FALSE(list.IsSaveNameUnique("o.zip", 99));
  EXPECT_TRUE(list.IsSaveNameUnique("c.zip", 99));
}

// The rows after removed ones move up: their items and save names are still found,
// the removed ones no longer, and a name two entries share counts the one left.
TEST_F(ItemListTest, LookupsFollowRowsThatMoveUp) {
  std::vector<ItemEntry> opened(6);
  for (std::size_t i = 0; i < opened.size(); ++i) {
    opened[i].serviceType = kServiceHttp;
    opened[i].server = "h";
    opened[i].object = "/" + std::to_string(i) + ".zip";
    opened[i].port = 80;
    opened[i].saveName = i == 5 ? "1.zip" : std::to_string(i) + ".zip";  // rows 1 and 5 share a name
  }
  list.ReplaceAll(std::move(opened));
  // Unsorted and with a repeat on purpose. Old rows 0, 2, 4 and 5 remain and become rows 0 to 3.
  list.RemoveRows({3, 1, 3});
  const struct {
    const char* url;
    bool added;  // not listed, and its name not taken
  } cases[] = {
      {"http://h/0.zip", false}, {"http://h/2.zip", false}, {"http://h/4.zip", false},
      {"http://h/5.zip", false}, {"http://h/3.zip", true},
  };
  for (const auto& c : cases) EXPECT_EQ(list.AddItem(c.url), c.added) << c.url;
  EXPECT_FALSE(list.IsSaveNameUnique("1.zip", 99));  // row 5's, now row 3's
  // Row 3 is now the only holder of the name, and it is the row left out of the comparison.
  EXPECT_TRUE(list.IsSaveNameUnique("1.zip", 3));
  EXPECT_TRUE(list.RenameAt(3, "9.zip"));
  EXPECT_TRUE(list.IsSaveNameUnique("1.zip", 99));
  ui.log.clear();
  // The item went with old row 1 and its name became free with the rename just above, so no prompt
  // may appear.
  EXPECT_TRUE(list.AddItem("http://h/1.zip"));
  EXPECT_TRUE(ui.log.empty());
}

// An empty list returns false without asking. Otherwise the rows go only after OK: the first
// answer, Cancel, keeps the entry and the second removes it.
TEST_F(ItemListTest, DeleteAllAsksOnlyWhenThereIsSomething) {
  EXPECT_FALSE(list.ConfirmRemoveAll());
  EXPECT_TRUE(ui.log.empty());
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  ui.questionAnswers = {false, true};
  EXPECT_FALSE(list.ConfirmRemoveAll());
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(list.ConfirmRemoveAll());
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(ui.log, std::vector<std::string>(2, "Q Lattice Packwright Pro: リストをすべて削除してよろしいですか？"));
}

// Turns each notice into one text line, so that the order and the row numbers can be compared in
// one go.
class RecordingObserver : public ItemListObserver {
 public:
  void RowAppended(std::size_t i) override { events.push_back("append " + std::to_string(i)); }
  void RowChanged(std::size_t i) override { events.push_back("change " + std::to_string(i)); }
  void RowsRemoved(const std::vector<std::size_t>& rows) override {
    std::string event = "remove";
    for (const std::size_t row : rows) event += " " + std::to_string(row);
    events.push_back(event);
  }
  // Reads the size through the list pointer, which must therefore be set before the observer is
  // attached. The number also shows that the list already has its new content when the notice
  // arrives.
  void AllReplaced() override { events.push_back("reset " + std::to_string(list->size())); }
  const ItemList* list = nullptr;
  std::vector<std::string> events;
};

TEST_F(ItemListTest, ObserverFollowsEveryChange) {
  RecordingObserver observer;
  observer.list = &list;
  list.SetObserver(&observer);
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  ASSERT_TRUE(list.AddItem("http://h/b.zip"));
  // A refused duplicate changes nothing and must give no event, just like the removal of row 7
  // further down, which is past the end.
  EXPECT_FALSE(list.AddItem("http://h/b.zip"));
  ui.dialogAnswers = {Ok("c.zip", "http://h/c.zip")};
  ASSERT_TRUE(list.EditItem(1));
  list.RemoveAt(0);
  list.RemoveAt(7);
  for (const char* url : {"http://h/d.zip", "http://h/e.zip", "http://h/f.zip", "http://h/g.zip"})
    ASSERT_TRUE(list.AddItem(url));
  // Rows c d e f g: d, e and g go, told at once; repeats and rows past the end are ignored.
  list.RemoveRows({4, 1, 2, 9, 2});
  // The observer is told "remove 1 2 4": sorted, without the repeat or row 9, and numbered as the
  // rows stood before the removal.
  EXPECT_EQ(Rows(), (std::vector<Row>{{"c.zip", "http://h/c.zip"}, {"f.zip", "http://h/f.zip"}}));
  EXPECT_TRUE(list.AddItem("http://h/e.zip"));  // its name and item are free again
  list.ReplaceAll(std::vector<ItemEntry>(3));
  // Reported as a replacement by an empty list, "reset 0", and not as a removal of rows.
  list.RemoveAll();
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"append 0", "append 1", "change 1", "remove 0", "append 1", "append 2",
                                      "append 3", "append 4", "remove 1 2 4", "append 2", "reset 3", "reset 0"}));
}

}  // namespace
}  // namespace ltpk::test
