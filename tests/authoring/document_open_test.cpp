// Opening what the window's Save wrote, editing the list and saving it again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/document_open.h"
#include "app/authoring/item_list.h"
#include "app/authoring/library_session.h"
#include "app/authoring/messages.h"
#include "fake_ui.h"
#include "platform/cp932.h"
#include "test_env.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ltc::test::WriteFileBytes;

// Reads four bytes, lowest first, by going from the highest index down: 01 02 00 00 gives 2 << 8 |
// 1 = 513. The cast keeps a byte such as FF from being sign-extended over the upper bits, and at()
// throws on a short file instead of reading past its end.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
  return v;
}

// An archive of one task: its document section, and each record from its compressed flag
// to its end (position checks, which follow from the seed, left out).
struct ArchiveParts {
  std::string document;
  // In the order of the archive's index, so two archives compare equal only if their records also
  // come in the same order.
  std::vector<std::string> records;
};

// Works only for an archive with one task, because the fixed offsets below count a single task
// word.
ArchiveParts PartsOf(const std::string& bytes) {
  ArchiveParts parts;
  // Header (20 bytes), T = 1 and its one word, N, the index, a position check, the length.
  const std::uint32_t n = Le32(bytes, 28);
  // The index starts at 32 with 8 bytes per record and is followed by a 4-byte check. With two
  // records, the length is at 36 + 16 = 52 and the document starts at 56.
  const std::size_t lengthAt = 36 + 8 * n;
  parts.document = bytes.substr(lengthAt + 4, Le32(bytes, lengthAt));
  for (std::uint32_t k = 0; k < n; ++k) {
    // An index entry is the record's offset followed by its size, four bytes each.
    const std::size_t offset = Le32(bytes, 32 + 8 * k), size = Le32(bytes, 36 + 8 * k);
    // Leaves out bytes 10 to 13 of the record, its position check. A record of 100 bytes is kept
    // as 10 + 86.
    parts.records.push_back(bytes.substr(offset, 10) + bytes.substr(offset + 14, size - 14));
  }
  return parts;
}

// Gives each test a real library session, with a fake user interface and temporary folders around
// it. A test fills the list, saves it, opens the result and compares, so both directions are
// checked against each other.
class DocumentOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    session = LibrarySession::Open(&failure);
    // A fatal check, since the helpers below use the session without testing it for null.
    ASSERT_NE(session, nullptr) << failure;
    fields.name = "名前";
    fields.title = "題名";
  }

  std::string LocalFile(const std::string& name, const std::string& bytes) {
    const std::string path = files / name;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }

  // The window's Save of |fields| and |items| into |name|; the written path.
  std::string Save(const DocumentFields& f, const std::vector<ItemEntry>& items, const std::string& name) {
    const std::string path = out / name;
    // The exact rule keeps the build from adding an extension, so "doc" is written as "doc" and
    // the returned path is the file's real one.
    EXPECT_TRUE(BuildAndSave(f, items, session->link(), ui, {.path = path, .rule = SavePath::kExact})) << ::testing::PrintToString(ui.log);
    return path;
  }

  // By default a code is not asked for. A test that wants the question has to pass OpenCode::kAsk
  // and queue the answers.
  std::optional<OpenedDocument> Open(const std::string& path, OpenCode code = OpenCode::kLeave) {
    return OpenCairnFile(path, session->link(), ui, code);
  }

  // Each item as "save name | shown source | type server object port".
  static std::vector<std::string> Rows(const std::vector<ItemEntry>& items) {
    // An attachment has no server and no object, so the end of its row reads "8193   0": the two
    // empty texts leave three spaces in a row.
    std::vector<std::string> rows;
    for (const ItemEntry& e : items)
      rows.push_back(e.SaveNameUtf8() + " | " + e.SourceUtf8() + " | " + std::to_string(e.serviceType) + " " +
                     e.server + " " + e.object + " " + std::to_string(e.port));
    return rows;
  }

  // A second library extracts |archive| with |code|; the unpacked files by name.
  std::map<std::string, std::string> Extracted(const std::string& archive, const std::string& code) {
    const LTCOperationTable& ops = session->ops();
    // A library of its own, so the result depends on the archive file and the code and not on what
    // the session still holds.
    const LTCHandle other = ops.CreateLibrary();
    ltc::test::ScopedTempDir folder;
    std::map<std::string, std::string> unpacked;
    // The code has to be set on a document object before the load, since the load needs it. An
    // empty code creates no such object.
    if (!code.empty()) ops.SetTextProperty(other, ops.CreateObject(other, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE, code.c_str());
    // A failed load leaves the map empty, which the tests use as the sign of a wrong code. The
    // contents are read into the map before the folder goes out of scope.
    if (ops.LoadArchive(other, archive.c_str(), folder.path().c_str()) == 1)
      for (const std::string& name : ltc::test::ListFolder(folder.path())) unpacked[name] = *ReadFileBytes(folder / name);
    ops.DestroyLibrary(other);
    return unpacked;
  }

  ltc::test::IsolatedUser user;
  // Declared before the session and therefore destroyed after it, so the session is closed while
  // its folders still exist.
  ltc::test::ScopedTempDir files, out;
  FakeUi ui;
  // Built from the user interface, which must therefore be declared above it.
  ItemList list{ui};
  std::unique_ptr<LibrarySession> session;
  DocumentFields fields;
};

// Two round trips per case: saved, opened and compared, then the opened document saved again and
// compared with the first file.
TEST_F(DocumentOpenTest, WhatTheSaveWroteReadsBackIntoTheSameFieldsAndItems) {
  struct Case {
    const char* label;
    std::string title, subtitle;
    bool useSubtitle, temporary;
    std::vector<std::string> items;
    std::vector<std::string> rows;  // expected, by Rows()
  };
  const std::string a = LocalFile("a.bin", std::string(1234, 'a')), b = LocalFile("b b.txt", "bee");
  // Rows come back in the document's order and not in the list's: FTP, HTTP, attachments. The last
  // two cases test how the folder text is split into its parts: a real backslash inside the
  // subtitle, and 表 and ソ, whose second CP932 byte is 5C and must not be taken for a separator.
  const std::vector<Case> cases = {
      {"URLs, title and subtitle", "題名", "副題", true, false,
       {"ftp://f.example/pub/a.zip", "http://w.example:8080/c.html", "ftp://f.example/b.zip"},
       {"a.zip | ftp://f.example/pub/a.zip | 1 f.example /pub/a.zip 21",
        "b.zip | ftp://f.example/b.zip | 1 f.example /b.zip 21",
        "c.html | http://w.example:8080/c.html | 3 w.example /c.html 8080"}},
      {"local files, temporary folder, no title", "", "", false, true, {a, "http://w.example/x", b},
       {"x | http://w.example/x | 3 w.example /x 80", "a.bin | (アーカイブ内) 1,234 バイト | 8193   0",
        "b b.txt | (アーカイブ内) 3 バイト | 8193   0"}},
      {"a subtitle with a backslash, no title", "", "副\\題", true, false, {"http://w.example/d/"},
       {" | http://w.example/d/ | 3 w.example /d/ 80"}},
      {"a title whose second bytes are backslashes", "表示", "ソ", true, false, {"http://w.example/e"},
       {"e | http://w.example/e | 3 w.example /e 80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DocumentFields f = fields;
    f.title = c.title;
    f.subtitle = c.subtitle;
    f.useSubtitle = c.useSubtitle;
    f.temporaryFolder = c.temporary;
    list.RemoveAll();
    // Queued for every case, although only the URL ending in "/" opens the dialog. The leftover
    // answer is cleared after the items are added, so it cannot reach a later case.
    ui.dialogAnswers.push_back(std::nullopt);  // the slash-ended URL's empty save name stays
    for (const std::string& item : c.items) ASSERT_TRUE(list.AddItem(item));
    ui.dialogAnswers.clear();
    const std::string path = Save(f, list.entries(), "doc");
    const std::optional<OpenedDocument> opened = Open(path);
    ASSERT_TRUE(opened) << ::testing::PrintToString(ui.log);
    EXPECT_EQ(Rows(opened->items), c.rows);
    // Title and subtitle are not compared one by one. No title with the subtitle "s" gives the
    // same "n - s" and "n\s" as the title "s" without a subtitle, so only the composed names are
    // sure to survive.
    EXPECT_EQ(DisplayName(opened->fields), DisplayName(f));
    EXPECT_EQ(FolderPath(opened->fields), FolderPath(f));
    EXPECT_EQ(opened->fields.name, f.name);
    EXPECT_EQ(opened->fields.temporaryFolder, c.temporary);
    EXPECT_EQ(opened->archive, HasAttachments(list.entries()));

    // Saved again unchanged: a .cr byte for byte, a .cra with the same document and records.
    const std::string again = Save(opened->fields, opened->items, "again");
    const std::string before = *ReadFileBytes(path), after = *ReadFileBytes(again);
    if (!opened->archive) {
      EXPECT_EQ(before, after);
    } else {
      // Whole archives cannot be compared, because their position checks follow from a seed.
      // PartsOf leaves those out.
      EXPECT_EQ(PartsOf(before).document, PartsOf(after).document);
      EXPECT_EQ(PartsOf(before).records, PartsOf(after).records);
    }
  }
}

// Runs the same edits on both formats. In the archive, the second save has to combine a record
// carried over from the opened file with a new file from disk.
TEST_F(DocumentOpenTest, AddRemoveAndRenameOnACairnAndAnArchive) {
  const std::string a = LocalFile("a.bin", std::string(70000, 'a')), b = LocalFile("b.txt", "bee");
  for (const bool archive : {false, true}) {
    SCOPED_TRACE(archive ? "archive" : "cairn");
    list.RemoveAll();
    for (const char* url : {"http://w.example/one.zip", "ftp://f.example/two.zip"}) ASSERT_TRUE(list.AddItem(url));
    if (archive) {
      ASSERT_TRUE(list.AddItem(a));
    }
    std::optional<OpenedDocument> opened = Open(Save(fields, list.entries(), "doc"));
    ASSERT_TRUE(opened);
    // From here on the list holds what was read from the file, in the document's order: two.zip,
    // one.zip and, in the archive, a.bin.
    list.ReplaceAll(opened->items);

    list.RemoveAt(1);  // one.zip (HTTP files come after the FTP ones)
    ASSERT_TRUE(list.RenameAt(0, "renamed.zip"));
    if (archive) {
      // Index 1 is a.bin now, because removing one.zip moved it up from 2.
      ASSERT_TRUE(list.RenameAt(1, "A.bin"));
      ASSERT_TRUE(list.AddItem(b));
    } else {
      ASSERT_TRUE(list.AddItem("http://w.example/three.zip"));
    }
    const std::string edited = Save(opened->fields, list.entries(), "edited");
    const std::optional<OpenedDocument> reopened = Open(edited);
    ASSERT_TRUE(reopened);
    std::vector<std::string> names;
    for (const ItemEntry& e : reopened->items) names.push_back(e.SaveNameUtf8());
    const std::vector<std::string> expected =
        archive ? std::vector<std::string>{"renamed.zip", "A.bin", "b.txt"}
                : std::vector<std::string>{"renamed.zip", "three.zip"};
    EXPECT_EQ(names, expected);
    if (archive) {
      const auto unpacked = Extracted(edited, "");
      // The bytes come from the opened archive under the new name, which shows that renaming an
      // entry does not cut it off from its record.
      EXPECT_EQ(unpacked.at("A.bin"), std::string(70000, 'a'));
      EXPECT_EQ(unpacked.at("b.txt"), "bee");
      // Two files and no third one: the old name a.bin must not be unpacked as well.
      EXPECT_EQ(unpacked.size(), 2u);
    }
  }
}

// The attachment is carried as a record encrypted under the archive's code. Saving under another
// code means decrypting it with the old one first, so the old code has to be known or asked for.
TEST_F(DocumentOpenTest, AnotherCodeReKeysTheCarriedRecordsAndTheOldCodeIsAskedFor) {
  ASSERT_TRUE(list.AddItem(LocalFile("a.bin", std::string(50000, 'x'))));
  fields.encrypt = true;
  fields.code = fields.confirmation = "old";
  const std::string path = Save(fields, list.entries(), "secret.cra");

  // Opening asks; a wrong answer is told and asked again.
  ui.codeAnswers = {std::string("wrong"), std::string("old")};
  std::optional<OpenedDocument> opened = Open(path, OpenCode::kAsk);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->fields.code, "old");
  EXPECT_TRUE(opened->fields.encrypt);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"M エラー stop: " + text::Tr(text::kArchiveCodeWrong)}));

  // The opened fields hold the code that was typed, and changing both copies passes the check that
  // code and confirmation agree.
  opened->fields.code = opened->fields.confirmation = "new";
  const std::string rekeyed = Save(opened->fields, opened->items, "rekeyed.cra");
  EXPECT_EQ(Extracted(rekeyed, "new").at("a.bin"), std::string(50000, 'x'));
  // The old code must no longer open the new archive. Extracted returns nothing when the load
  // fails.
  EXPECT_TRUE(Extracted(rekeyed, "old").empty());

  // Opened without the code, a save under another code asks for the old one; Cancel saves nothing.
  opened = Open(rekeyed);
  ASSERT_TRUE(opened);
  opened->fields.encrypt = true;
  opened->fields.code = opened->fields.confirmation = "third";
  ui.codeAnswers = {std::nullopt};
  // Here the question is cancelled. Without the old code the record cannot be carried over, so the
  // build ends before a file is written.
  EXPECT_FALSE(BuildAndSave(opened->fields, opened->items, session->link(), ui, {.path = out / "none.cra"}));
  EXPECT_FALSE(ReadFileBytes(out / "none.cra"));
  // The code asked for is the one of the archive being read, "new", and not the "third" it is
  // saved under. The same opened document is used again, so the cancelled save did not spoil it.
  ui.codeAnswers = {std::string("new")};
  const std::string third = Save(opened->fields, opened->items, "third.cra");
  EXPECT_EQ(Extracted(third, "third").at("a.bin"), std::string(50000, 'x'));
}

// Source and target are the same file, so the carried record must be read before the old archive
// is replaced. The second round repeats this on an archive that was itself written that way.
TEST_F(DocumentOpenTest, SavingOverTheOpenedArchiveKeepsItsAttachments) {
  ASSERT_TRUE(list.AddItem(LocalFile("a.bin", std::string(40000, 'q'))));
  const std::string path = Save(fields, list.entries(), "self.cra");
  for (const char* title : {"一", "二"}) {
    std::optional<OpenedDocument> opened = Open(path);
    ASSERT_TRUE(opened);
    opened->fields.title = title;
    Save(opened->fields, opened->items, "self.cra");
    EXPECT_EQ(Extracted(path, "").at("a.bin"), std::string(40000, 'q')) << title;
  }
}

// Hand-written documents: what the list cannot represent is refused, naming what it holds.
TEST_F(DocumentOpenTest, DocumentsTheListCannotRepresentAreRefusedAndChangeNothing) {
  // The pieces must agree with each other: the name "n - t", the creator "n" and the folder n\t
  // describe the same fields. A document whose folder does not match its names is refused, as one
  // of the cases shows.
  const std::string head = "<?xml version='1.0' encoding=\"Shift-JIS\"?><Lattice xmlns=\"x-schema:lattice\">"
                           "<version>1</version><location>local</location><name>n - t</name>"
                           "<information><creator>n</creator><comment>LatticePackwrightProで作成したケルンです。</comment>"
                           "</information>";
  const std::string task = "<task><name>タスク</name><destination><type>save</type><folder open=\"yes\">n\\t</folder>"
                           "</destination><sourcelist><source><name>h</name><protocol>http</protocol><server><name>h"
                           "</name></server><filelist><name>ファイルリスト</name><file name=\"a\"><remote>/a</remote>"
                           "</file></filelist></source></sourcelist></task>";
  struct Case {
    const char* label;
    std::string xml;
    std::string holds;  // a phrase the message must name; empty: opened
  };
  // Replaces the first occurrence in a copy. If the text is not found, replace() throws, so a
  // change to the templates cannot quietly turn a case into the unchanged document.
  auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  // The first row proves that the unchanged template opens, so each refusal below can be put down
  // to the one thing its row changes.
  std::vector<Case> cases = {
      {"what the Save writes", head + "<tasklist>" + task + "</tasklist></Lattice>", ""},
      {"two tasks", head + "<tasklist>" + task + task + "</tasklist></Lattice>", "タスク 2 個"},
      {"browse entries",
       head + "<browselist><browse><title>x</title><target>y</target><description/></browse></browselist><tasklist>" +
           task + "</tasklist></Lattice>",
       text::Tr(text::kHoldsBrowseEntries)},
      {"a zip destination",
       head + "<tasklist>" +
           replaced(task, "<type>save</type>", "<type>zip</type><filename>z.zip</filename>") + "</tasklist></Lattice>",
       text::Tr(text::kHoldsZipDestination)},
      {"an update rule", head + "<tasklist>" + replaced(task, "<task>", "<task update=\"force\">") + "</tasklist></Lattice>",
       text::Tr(text::kHoldsRules)},
      {"an mget file list",
       head + "<tasklist>" + replaced(replaced(task, "<protocol>http", "<protocol>ftp"), "<filelist>", "<filelist method=\"mget\">") +
           "</tasklist></Lattice>",
       text::Tr(text::kHoldsFileListSettings)},
      {"a folder that is not the names", head + "<tasklist>" + replaced(task, "n\\t<", "elsewhere<") + "</tasklist></Lattice>",
       text::Tr(text::kHoldsNames)},
  };
  // What one file holds beyond its name and URL.
  const struct {
    const char* label;
    const char* from;
    const char* to;
    text::Shown holds;
  } fileCases[] = {
      {"a file's transfer mode", "<file name=\"a\">", "<file name=\"a\" mode=\"binary\">", text::kHoldsFileSettings},
      {"a file's time", "<remote>/a</remote>", "<remote>/a</remote><time>86400</time>", text::kHoldsFileSettings},
      {"a file's browse id", "<file name=\"a\">", "<file name=\"a\" browseid=\"b\">", text::kHoldsFileSettings},
      {"a file's expansion", "<file name=\"a\">", "<file name=\"a\" uncompress=\"zip\">", text::kHoldsFileSettings},
      {"a file's update rule", "<file name=\"a\">", "<file name=\"a\" update=\"force\">", text::kHoldsRules},
      {"a synchronized file", "<file name=\"a\">", "<file name=\"a\" synchronize=\"yes\">", text::kHoldsRules},
      {"a file that makes no URL", "<remote>/a</remote>", "<remote>/a b</remote>", text::kHoldsBadUrl},
  };
  for (const auto& c : fileCases)
    cases.push_back({c.label, head + "<tasklist>" + replaced(task, c.from, c.to) + "</tasklist></Lattice>", text::Tr(c.holds)});
  // Something opened before, whose attachment a later refusal must not disturb.
  ASSERT_TRUE(list.AddItem(LocalFile("kept.bin", "kept")));
  // Opened before the loop and saved again after each refusal. Its attachment comes from what the
  // library carries, so a refused open that had already dropped it would show up there.
  const std::optional<OpenedDocument> kept = Open(Save(fields, list.entries(), "kept.cra"));
  ASSERT_TRUE(kept);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = out / "hand.cr";
    // The header declares Shift-JIS while the test's strings are UTF-8, so the text is converted
    // before it is written.
    ASSERT_TRUE(WriteFileBytes(path, *ltc::Utf8ToCp932(c.xml)));
    ui.log.clear();
    const std::optional<OpenedDocument> opened = OpenCairnFile(path, session->link(), ui, OpenCode::kLeave);
    if (c.holds.empty()) {
      EXPECT_TRUE(opened) << ::testing::PrintToString(ui.log);
      // An open that succeeds takes the place of the archive carried so far, so that archive is
      // opened again for the rows that follow.
      Open(out / "kept.cra");
      continue;
    }
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui.Messages().size(), 1u);
    // Only the phrase for the refused content is looked for, together with a pointer to "cairn
    // show", so the rest of the wording may change.
    EXPECT_NE(ui.Messages()[0].find(c.holds), std::string::npos) << ui.Messages()[0];
    EXPECT_NE(ui.Messages()[0].find("cairn show"), std::string::npos);
    // The library still carries the archive opened before.
    const std::string again = Save(kept->fields, kept->items, "kept-again.cra");
    EXPECT_EQ(Extracted(again, "").at("kept.bin"), "kept");
  }
}

// An archive whose document names a record it does not hold is refused as its load refuses it.
TEST_F(DocumentOpenTest, ArchiveWhoseDocumentAndRecordsDisagreeIsRefusedAsOnLoad) {
  ASSERT_TRUE(list.AddItem(LocalFile("abc.bin", "content")));
  const std::string path = Save(fields, list.entries(), "crafted.cra");
  std::string bytes = *ReadFileBytes(path);
  // The document's attachment is renamed, the record keeps its name: same length, checks intact.
  const std::size_t at = bytes.find("<attach><name>abc.bin");
  ASSERT_NE(at, std::string::npos);
  // "<attach><name>" is 14 characters long, so the seven replaced are exactly "abc.bin". The new
  // name has the same length, which keeps all offsets and sizes valid.
  bytes.replace(at + 14, 7, "abd.bin");
  ASSERT_TRUE(WriteFileBytes(path, bytes));
  const LTCOperationTable& ops = session->ops();
  ltc::test::ScopedTempDir folder;
  // The plain load must refuse the file too. This shows that the refusal belongs to the archive
  // itself and is not a rule of the opening code.
  ASSERT_EQ(ops.LoadArchive(session->handle(), path.c_str(), folder.path().c_str()), 0);

  ui.log.clear();
  EXPECT_FALSE(Open(path));
  // With what the load found.
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"M エラー stop: " + text::Format(text::kNotCairnFile, path) +
                                                     "\ndocument section is not a valid Cairn"}));
}

}  // namespace
}  // namespace ltpk::test
