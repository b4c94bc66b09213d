// cairn build --from: the document that the JSON of cairn show --json describes,
// written back whole, and the texts it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cairn_runner.h"
#include "fuzz/seed_documents.h"
#include "library/ltclib_tools.h"
#include "test_env.h"

namespace ltc::test {
namespace {

namespace fs = std::filesystem;

// Runs the cairn command in a folder of its own for each test and judges the result by reading the
// files it wrote. The round trips feed the output of show --json to build --from on standard
// input, then compare the new file with a reference: what the library itself saves for a plain
// document, or the original's own parts for an archive. Refusals are compared as whole error
// lines, with a check that no output file exists. The last test goes the other way, from a
// handwritten text to the library's property reads through a Library handle, where Object wraps
// one node of the loaded tree.
class BuildFromTest : public ::testing::Test {
 protected:
  // TZ is fixed to UTC so that no result depends on the time zone of the machine. The input
  // reaches the command as standard input, which the tests select with "--from -".
  CairnResult Cairn(std::vector<std::string> args, std::string input = {}) {
    CairnCall call(std::move(args), user.root());
    call.env = {{"TZ", "UTC"}};
    call.input = std::move(input);
    return RunCairn(call);
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  // Uses EXPECT because the ASSERT macros need a function that returns void. After a failed show
  // the caller still gets whatever was printed, so its own comparison may fail as well.
  std::string Shown(const std::string& path) {
    const CairnResult r = Cairn({"show", "--json", path});
    EXPECT_EQ(r.status, 0) << path << ": " << r.err;
    return r.out;
  }
  IsolatedUser user;
};

// A library handle for one test, released at the end.
struct Library {
  // The handle lives exactly as long as the struct. A Library must not be copied, since both
  // copies would destroy the same handle.
  LTCHandle handle = CreateLibrary();
  ~Library() { DestroyLibrary(handle); }
  // Asks for child 0 of the document kind below id -1, the starting point above the loaded
  // documents. The id means something only together with this handle and after a load.
  int Document() const { return GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0); }
};

// What the library writes for the plain Cairn |path| loaded and saved again as
// |out|; nothing when it does not load or cannot be saved.
std::optional<std::string> Resaved(const std::string& path, const std::string& out) {
  // Declared before the first early return, so the handle is released on each way out of the
  // function.
  Library library;
  if (LoadDocument(library.handle, path.c_str()) != 1) return std::nullopt;
  if (SaveDocument(library.handle, library.Document(), out.c_str(), 1) != 1) return std::nullopt;
  // The result is read from disk, so a file that was saved but cannot be read also counts as
  // nothing. The file stays at |out| for the caller, who shows it later.
  return ReadFileBytes(out);
}

// The .cr files among the fixtures, and the documents of the fuzz seeds written out.
std::vector<std::string> EveryDocument(const std::string& folder) {
  std::vector<std::string> paths;
  // The order in which the folder is walked is unspecified, so no check may depend on the position
  // of a fixture in the list.
  for (const auto& entry : fs::recursive_directory_iterator(LTPK_TEST_FIXTURES))
    if (entry.is_regular_file() && entry.path().extension() == ".cr") paths.push_back(entry.path().string());
  // The running number keeps the seed files apart: the first is seed0.cr, the second seed1.cr, all
  // directly in |folder|.
  int n = 0;
  for (const std::string& seed : fuzz::DocumentSeedsUtf8()) {
    const std::string path = folder + "/seed" + std::to_string(n++) + ".cr";
    // Seeds are held as UTF-8 while a document file is not, so each goes through Sjis before it is
    // written. A failed write marks the test as failed but leaves the path in the list.
    EXPECT_TRUE(WriteFileBytes(path, Sjis(seed)));
    paths.push_back(path);
  }
  return paths;
}

// For every document the tests and the fuzz seeds hold: the text shown builds
// what a load and a save of the document writes, byte for byte (so a document
// this writer wrote comes back as it was), and shows as the same tree. A document
// the writer cannot write (no task) is refused from its text too.
TEST_F(BuildFromTest, TheShownTextBuildsTheDocumentAgain) {
  const std::vector<std::string> documents = EveryDocument(user.root());
  // The list holds one path per seed plus the fixtures, so a strictly greater size proves that at
  // least one fixture was found. With a wrong fixture folder that holds no .cr file the sizes
  // would be equal and the test would stop here instead of passing on seeds alone.
  ASSERT_GT(documents.size(), fuzz::DocumentSeedsUtf8().size());
  for (const std::string& path : documents) {
    SCOPED_TRACE(path);
    const CairnResult shown = Cairn({"show", "--json", path});
    if (shown.status != 0) continue;  // not a plain Cairn (an attachment list without its archive)
    const std::string built = Path("built.cr");
    // The same output name serves each round. Without this removal the file of the previous
    // document could pass for this one's output, and the check that a refused text leaves no file
    // would fail wrongly.
    fs::remove(built);
    const CairnResult r = Cairn({"build", "--from", "-", "-o", built}, shown.out);
    // Overwrites resaved.cr in each round in which the save succeeds. The last check of the loop
    // shows that file, which is right only because rounds without a save leave through the
    // continue below.
    const std::optional<std::string> resaved = Resaved(path, Path("resaved.cr"));
    // The library's own refusal decides what is expected of the command: where it cannot load or
    // save the document, build must exit with 2 and create nothing.
    if (!resaved) {
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_FALSE(fs::exists(built));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, built + "\n");
    // Both sides are optional strings. As resaved holds a value here, a built file that cannot be
    // read compares unequal instead of matching an empty result.
    EXPECT_EQ(ReadFileBytes(built), resaved);
    if (ReadFileBytes(path) == resaved) {
      EXPECT_EQ(ReadFileBytes(built), ReadFileBytes(path));
    }
    // The trees are compared through show as well, which covers the reading side: both files must
    // print exactly the same JSON.
    EXPECT_EQ(Shown(built), Shown(Path("resaved.cr")));
  }
}

// The parts of an archive: its document section and, per record, the bytes
// from its compressed flag to the end of its data without the position check
// (which depends on the archive's seed).
struct ArchiveParts {
  std::string document;
  // Kept in the order of the archive's index, so the comparison also fails when the same records
  // come back in another order.
  std::vector<std::string> records;
  bool operator==(const ArchiveParts&) const = default;
};

// Reads four bytes in the byte order of the machine, through memcpy because |at| need not be
// aligned. A position too near the end gives 0 instead of reading past the buffer, so PartsOf can
// follow counts and offsets of a short file without a check at each read.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Finds its way by counts: the word at 20 gives the tasks, with one word each from 24, then comes
// the record count, then eight bytes of index per record. With 1 task and 2 records the count is
// at 28, the index runs from 32 to 47, the document's length is at 52 and the document starts at
// 56.
ArchiveParts PartsOf(const std::string& path) {
  ArchiveParts parts;
  // An unreadable file is treated as empty: each count reads as 0 and the result has an empty
  // document and no records.
  const std::string bytes = ReadFileBytes(path).value_or("");
  const std::size_t tasks = Word(bytes, 20);
  const std::size_t count = Word(bytes, 24 + 4 * tasks);
  const std::size_t index = 28 + 4 * tasks;
  const std::size_t length = Word(bytes, index + 8 * count + 4);
  // The start is held to the size of the file because substr throws when it begins past the end. A
  // length that runs past the end needs no such care, as substr cuts it short.
  parts.document = bytes.substr(std::min(bytes.size(), index + 8 * count + 8), length);
  for (std::size_t i = 0; i < count; ++i) {
    // The first word of an eight-byte index entry is the record's offset from the start of the
    // file. The second is not used.
    const std::size_t offset = Word(bytes, index + 8 * i);
    const std::size_t stored = Word(bytes, offset + 6);
    // A record takes 14 bytes of header plus its stored data. If one does not fit in the file, all
    // parts are dropped, so a damaged archive cannot match a whole one by its readable records.
    if (offset + 14 + stored > bytes.size()) return {};
    // Leaves out bytes 10 to 13 of the record, the position check. A record with 100 stored bytes
    // therefore contributes 110 of its 114.
    parts.records.push_back(bytes.substr(offset, 10) + bytes.substr(offset + 14, stored));
  }
  return parts;
}

// An archive shown as JSON and built from it, its records carried: the same
// document section and the same records, in clear and under a code.
TEST_F(BuildFromTest, AnArchiveComesBackWithTheSameDocumentAndRecords) {
  ASSERT_TRUE(WriteFileBytes(Path("a.txt"), "first attachment\n"));
  ASSERT_TRUE(WriteFileBytes(Path("b.bin"), std::string(5000, '\x5c')));
  ASSERT_TRUE(WriteFileBytes(Path("code"), "secret\n"));
  struct Case {
    const char* label;
    std::vector<std::string> codeOptions;
  };
  // The order matters: both rounds write original.cra, and the check after the loop needs the
  // encrypted one, so that case has to stay last.
  for (const Case& c : {Case{"in clear", {}}, Case{"encrypted", {"--code-file", Path("code")}}}) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> build = {"build", "-q", "-o", Path("original.cra"), "--name", "arc", Path("a.txt"),
                                      Path("b.bin")};
    build.insert(build.end(), c.codeOptions.begin(), c.codeOptions.end());
    ASSERT_EQ(Cairn(build).status, 0);
    // No code is passed here in either round: show must succeed on the encrypted archive without
    // it.
    const std::string text = Shown(Path("original.cra"));
    // Attachments for which the text gives no path are taken from the archive named by
    // --carry-from. The code options are added to this command too, since carrying encrypted
    // records needs the code.
    std::vector<std::string> from = {"build", "-q", "--from", "-", "--carry-from", Path("original.cra"), "-o",
                                     Path("copy.cra")};
    from.insert(from.end(), c.codeOptions.begin(), c.codeOptions.end());
    const CairnResult r = Cairn(from, text);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PartsOf(Path("copy.cra")), PartsOf(Path("original.cra")));
    // Guards the comparison above: two archives that could not be parsed would both give empty
    // parts and compare equal. The two records are a.txt and b.bin.
    EXPECT_EQ(PartsOf(Path("copy.cra")).records.size(), 2u);
    EXPECT_EQ(Shown(Path("copy.cra")), text);
  }
  // The records of an encrypted archive are not copied without their code.
  const CairnResult r = Cairn({"build", "-q", "--from", "-", "--carry-from", Path("original.cra"), "-o", Path("no.cra")},
                              Shown(Path("original.cra")));
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(Path("no.cra")));
}

// One text per refusal; each names the value by its JSON pointer, exits 2 and writes nothing.
TEST_F(BuildFromTest, RefusedTextsNameTheValueAndWriteNothing) {
  // The inside of a valid task without its braces, so that a case can append more keys to it.
  const std::string task = R"("folder": "d", "sources": [{"protocol": "http", "fileLists": [{}]}])";
  // Each extra brings its own comma: one for the task starts with it, one for the document ends
  // with it. An extra of "name": 5 followed by a comma gives an object with that name first and
  // the valid task after it.
  auto document = [&](const std::string& taskExtra, const std::string& documentExtra = "") {
    return "{" + documentExtra + R"("tasks": [{)" + task + taskExtra + "}]}";
  };
  struct Case {
    std::string text;
    std::string pointer;  // "" for the text as a whole
    std::string message;
  };
  // Lines and columns count from 1, and a text that ends early is reported one past its last
  // character: the 11 characters of {"tasks": [ give column 12. Faults in well-formed JSON carry a
  // pointer instead, in which a ~ inside a key becomes ~0 and a / becomes ~1, so the key a/b~c is
  // reported as /a~1b~0c. Limits are tried just outside their range: 260 characters where 259 fit,
  // and 29 February in 2023, which is not a leap year.
  const std::vector<Case> cases = {
      // Malformed JSON: where the reader stopped and what it wanted there.
      {"{\n  \"tasks\": [\n    {\"folder\": \"d\",]\n}", "", "line 3, column 20: a key in double quotes is expected"},
      {R"({"tasks": [)", "", "line 1, column 12: the text ends before its value does"},
      {R"({"tasks": []} [])", "", "line 1, column 15: the text goes on after its value ends"},
      {R"({"tasks": ,})", "", "line 1, column 11: a value is expected"},
      {R"({"tasks" []})", "", "line 1, column 10: a colon is expected after the key"},
      {R"({"tasks": [{} {}]})", "", "line 1, column 15: a comma or the ] that closes the array is expected"},
      {R"({"tasks": [] "name": ""})", "", "line 1, column 19: a comma or the } that closes the object is expected"},
      {"{\"name\": \"open", "", "line 1, column 15: a string has no closing quote"},
      {"{\"name\": \"a\tb\"}", "", "line 1, column 12: a string holds a control character; write it as an escape "
                                       "(\\n, \\u0007)"},
      {R"({"name": "a\qb"})", "", "line 1, column 13: a string holds an escape that is not valid"},
      {"{\"name\": \"\xff\"}", "", "line 1, column 11: a byte that is not UTF-8"},
      {"{\"tasks\": [] /* open", "", "line 1, column 21: a comment is not closed by */, or a / is followed by "
                                      "neither / nor *"},
      {R"({"tasks": -})", "", "line 1, column 12: a number is not complete"},
      {R"({"tasks": yes})", "", "line 1, column 11: a value must be a string, number, object, array, true, false or "
                                "null"},
      {R"({"tasks": 1E5555555555})", "", "1E5555555555 is out of range"},
      {document("", R"("colour": "red", )"), "/colour", "\"colour\" is not a key here"},
      {document("", R"("a/b~c": 1, )"), "/a~1b~0c", "\"a/b~c\" is not a key here"},
      {"{}", "/tasks", "is missing"},
      {R"({"tasks": []})", "/tasks", "a document needs a task"},
      {R"({"tasks": {}})", "/tasks", "must be an array"},
      {document("", R"("name": 5, )"), "/name", "must be a text"},
      {document(R"(, "open": "yes")"), "/tasks/0/open", "must be true or false"},
      {document(R"(, "destination": "copy")"), "/tasks/0/destination", "\"copy\" is not one of: save, zip"},
      {document(R"(, "update": "always")"), "/tasks/0/update", "\"always\" is not one of: force, up2date, ifnotexist"},
      {document("", R"("location": "Local", )"), "/location", "\"Local\" is not one of: remote, local"},
      {R"({"tasks": [{"folder": "d", "sources": [{"protocol": "ftp", "port": 70000, "fileLists": [{}]}]}]})",
       "/tasks/0/sources/0/port", "70000 is not a port"},
      {R"({"tasks": [{"folder": "d", "sources": [{"protocol": "ftp", "port": 2.5, "fileLists": [{}]}]}]})",
       "/tasks/0/sources/0/port", "must be an integer"},
      {R"({"tasks": [{"folder": "d", "sources": [{"fileLists": [{}]}]}]})", "/tasks/0/sources/0/protocol", "is missing"},
      {R"({"tasks": [{"folder": "d", "sources": [{"protocol": "http", "fileLists": []}]}]})",
       "/tasks/0/sources/0/fileLists", "a source needs a file list"},
      {R"({"tasks": [{"folder": "", "sources": [{"protocol": "http", "fileLists": [{}]}]}]})", "/tasks/0/folder",
       "a task needs a destination folder"},
      {R"({"tasks": [{"folder": "\\ \\", "sources": [{"protocol": "http", "fileLists": [{}]}]}]})", "/tasks/0/folder",
       "\"\\ \\\" names no folder"},
      {document("", R"("name": "😀", )"), "/name", "\"😀\" holds a character that code page 932 cannot carry"},
      {document("", "\"name\": \"" + std::string(260, 'a') + "\", "), "/name",
       "is 260 characters long; a text of the document holds at most 259"},
      {document("", R"("name": "a\u0007b", )"), "/name", "holds the control character U+0007"},
      {document("", R"("information": {"date": "2023-02-29"}, )"), "/information/date",
       "\"2023-02-29\" is not a date from 1970-01-01 to 2038-12-31 (YYYY-MM-DD)"},
      {R"({"tasks": [{"folder": "d", "sources": [{"protocol": "http", "fileLists": [{"files": [{"time": -1}]}]}]}]})",
       "/tasks/0/sources/0/fileLists/0/files/0/time", "-1 is not a file time"},
      {document(R"(, "attachments": [{"name": "x.txt", "path": "missing.txt"}])"), "/tasks/0/attachments/0/path",
       user.root() + "/missing.txt: No such file or directory"},
      {document(R"(, "attachments": [{"name": "x.txt"}])"), "/tasks/0/attachments/0",
       "has no \"path\", and there is no archive to carry it from"},
      {document(R"(, "attachments": [{"name": "../x.txt", "path": "in.json"}])"), "/tasks/0/attachments/0/name",
       "\"../x.txt\" cannot be an attachment's name in an archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The file is also the attachment named by the last case, so there the path exists and only
    // the attachment's name is wrong.
    ASSERT_TRUE(WriteFileBytes(Path("in.json"), c.text));
    const CairnResult r = Cairn({"build", "--from", Path("in.json"), "-o", Path("out.cra")});
    EXPECT_EQ(r.status, 2);
    // Faults of the text as a whole have no pointer, so the separator after it must go as well.
    const std::string where = c.pointer.empty() ? "" : c.pointer + ": ";
    EXPECT_EQ(WithoutLoadNotes(r.err), "cairn: nothing written: " + Path("in.json") + ": " + where + c.message + "\n");
    EXPECT_EQ(r.out, "");
    // Both extensions are checked because build can write either kind, .cr for a plain document
    // and .cra for an archive.
    EXPECT_FALSE(fs::exists(Path("out.cra")));
    EXPECT_FALSE(fs::exists(Path("out.cr")));
  }
}

// The library's reading of one object.
class Object {
 public:
  // Borrows the handle and releases nothing, so an Object can be copied freely but must not be
  // used after its Library is gone.
  Object(LTCHandle handle, int id) : handle_(handle), id_(id) {}
  int id() const { return id_; }
  // A failed read gives nothing rather than 0, so it cannot be mistaken for a property whose value
  // is 0.
  std::optional<int> Int(int property) const {
    int value = 0;
    return ReadIntProperty(handle_, id_, property, &value) == 1 ? std::optional<int>(value) : std::nullopt;
  }
  std::string Text(int property) const {
    // One byte larger than the size passed to the library and filled with zeros, so the text is
    // terminated even if the library fills all the bytes it was given.
    char buffer[LTC_READ_TEXT_BYTES + 1] = {};
    // A failed read or conversion gives a marker in parentheses that matches no expected value and
    // shows the cause in the failure message.
    if (ReadTextProperty(handle_, id_, property, buffer, LTC_READ_TEXT_BYTES) != 1) return "(none)";
    return ltclib::Cp932ToUtf8(buffer).value_or("(not CP932)");
  }
  Object Child(int kind, int n) const { return Object(handle_, GetChildId(handle_, id_, kind, n)); }

 private:
  LTCHandle handle_;
  int id_;
};

// A document that sets every field, built from its text and read back through the library, property by property.
TEST_F(BuildFromTest, EveryFieldReachesTheLibrary) {
  // Four bytes long, in agreement with the documentSize given in the text below.
  ASSERT_TRUE(WriteFileBytes(Path("one.txt"), "one\n"));
  // A raw string, so the backslashes belong to the JSON: data\\in stands for data\in, and the \n
  // in the comment is a line break. Some keys are left out on purpose of the defaults checked
  // below, such as the favorite of the first browse entry and the destination of the second task.
  const std::string text = R"({
  "name": "全項目", "description": "説明", "location": "local",
  "information": {"creator": "山田", "comment": "一行目\n二行目", "date": "2024-02-29", "version": "2.0",
                  "digest": {"url": "http://example.com/d", "name": "d.txt"}},
  "browse": [{"title": "Home", "target": "http://example.com/", "description": "top", "remote": true},
             {"title": "Local", "target": "index.htm", "favorite": true}],
  "tasks": [
    {"name": "first", "destination": "zip", "folder": "data\\in", "zipFile": "all.zip", "open": true,
     "synchronize": true, "update": "force",
     "sources": [{"name": "mirror", "protocol": "ftp", "server": "ftp.example.com", "port": 2121,
                  "account": "anonymous", "inputMail": true,
                  "fileLists": [{"name": "list", "method": "mget", "mode": "binary", "remoteFolder": "/pub",
                                 "localFolder": "pub\\sub",
                                 "files": [{"name": "a.zip", "remote": "/pub/a.zip", "browseId": "b1", "mode": "ascii",
                                            "synchronize": true, "time": 1036972800, "update": "up2date",
                                            "uncompress": "zip"}]}]}],
     "attachments": [{"name": "one.txt", "path": "one.txt", "documentSize": 4, "documentTime": 1700000000}]},
    {"name": "second", "folder": "out", "update": "ifnotexist",
     "sources": [{"name": "web", "protocol": "http", "server": "www.example.com",
                  "fileLists": [{"name": "pages", "synchronize": true, "update": "up2date",
                                 "files": [{"remote": "/index.htm"}]}]}]}
  ]
})";
  ASSERT_TRUE(WriteFileBytes(Path("every.json"), text));
  const CairnResult r = Cairn({"build", "-q", "--from", Path("every.json"), "-o", Path("every")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The output was named without an extension, and the attachment makes it an archive, hence .cra.
  // The path is printed even with -q.
  EXPECT_EQ(r.out, Path("every.cra") + "\n");

  Library library;
  ASSERT_EQ(LoadArchiveDocument(library.handle, Path("every.cra").c_str()), 1);
  const Object document(library.handle, library.Document());
  const Object browse0 = document.Child(LTC_KIND_BROWSE, 0), browse1 = document.Child(LTC_KIND_BROWSE, 1);
  const Object first = document.Child(LTC_KIND_TASK, 0), second = document.Child(LTC_KIND_TASK, 1);
  const Object ftp = first.Child(LTC_KIND_SOURCE, 0), http = second.Child(LTC_KIND_SOURCE, 0);
  const Object list = ftp.Child(LTC_KIND_FILE_LIST, 0), pages = http.Child(LTC_KIND_FILE_LIST, 0);
  const Object file = list.Child(LTC_KIND_FILE, 0), page = pages.Child(LTC_KIND_FILE, 0);
  struct TextCase {
    // A reference, so each row must name one of the local objects above. A temporary from Child
    // would be gone by the time the row is read.
    const Object& object;
    int property;
    std::string expected;
  };
  // Expected texts are UTF-8, as Text converts what it reads. The line break in the comment was a
  // lone \n in the JSON and comes back as \r\n.
  for (const TextCase& c : std::vector<TextCase>{
           {document, LTC_PROP_NAME, "全項目"}, {document, LTC_PROP_CREATOR, "山田"},
           {document, LTC_PROP_COMMENT, "一行目\r\n二行目"}, {document, LTC_PROP_DIGEST_URL, "http://example.com/d"},
           {document, LTC_PROP_DIGEST_NAME, "d.txt"}, {browse0, LTC_PROP_BROWSE_TITLE, "Home"},
           {browse0, LTC_PROP_BROWSE_TARGET, "http://example.com/"}, {browse0, LTC_PROP_BROWSE_DESCRIPTION, "top"},
           {browse1, LTC_PROP_BROWSE_TITLE, "Local"}, {browse1, LTC_PROP_BROWSE_TARGET, "index.htm"},
           {first, LTC_PROP_NAME, "first"}, {first, LTC_PROP_DESTINATION_FOLDER, "data\\in"},
           {first, LTC_PROP_ZIP_FILE_NAME, "all.zip"}, {ftp, LTC_PROP_NAME, "mirror"},
           {ftp, LTC_PROP_SERVER_NAME, "ftp.example.com"}, {ftp, LTC_PROP_ACCOUNT_NAME, "anonymous"},
           {list, LTC_PROP_NAME, "list"}, {list, LTC_PROP_REMOTE_FOLDER, "/pub"},
           {list, LTC_PROP_LOCAL_FOLDER, "pub\\sub"}, {file, LTC_PROP_FILE_NAME, "a.zip"},
           {file, LTC_PROP_REMOTE_NAME, "/pub/a.zip"}, {file, LTC_PROP_BROWSE_ID, "b1"},
           {second, LTC_PROP_NAME, "second"}, {second, LTC_PROP_DESTINATION_FOLDER, "out"},
           {http, LTC_PROP_NAME, "web"}, {http, LTC_PROP_SERVER_NAME, "www.example.com"},
           {pages, LTC_PROP_NAME, "pages"}, {page, LTC_PROP_REMOTE_NAME, "/index.htm"}}) {
    // The rows have no labels, so the object's id and the property number identify the one that
    // failed.
    SCOPED_TRACE(std::to_string(c.object.id()) + " " + std::to_string(c.property));
    EXPECT_EQ(c.object.Text(c.property), c.expected);
  }
  struct IntCase {
    const Object& object;
    int property;
    int expected;
  };
  // Covers left-out keys too: the first browse entry gives no favorite and reads 0, and the second
  // task gives no destination and reads as save.
  for (const IntCase& c : std::vector<IntCase>{
           {document, LTC_PROP_LOCATION, LTC_CODE_LOCAL}, {document, LTC_PROP_HAS_DIGEST, 1},
           {browse0, LTC_PROP_BROWSE_REMOTE, 1}, {browse0, LTC_PROP_BROWSE_FAVORITE, 0},
           {browse1, LTC_PROP_BROWSE_REMOTE, 0}, {browse1, LTC_PROP_BROWSE_FAVORITE, 1},
           {first, LTC_PROP_DESTINATION_TYPE, LTC_CODE_ZIP}, {first, LTC_PROP_OPEN, 1},
           {first, LTC_PROP_SYNCHRONIZE, 1}, {first, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_FORCE},
           {ftp, LTC_PROP_PROTOCOL, LTC_CODE_FTP}, {ftp, LTC_PROP_PORT, 2121}, {ftp, LTC_PROP_INPUT_MAIL, 1},
           {list, LTC_PROP_METHOD, LTC_CODE_MGET}, {list, LTC_PROP_TRANSFER_MODE, LTC_CODE_BINARY},
           {file, LTC_PROP_TRANSFER_MODE, LTC_CODE_ASCII}, {file, LTC_PROP_SYNCHRONIZE, 1},
           {file, LTC_PROP_FILE_TIME, 1036972800}, {file, LTC_PROP_HAS_TIME, 1},
           {file, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_UP2DATE}, {file, LTC_PROP_UNCOMPRESS, 1},
           {second, LTC_PROP_DESTINATION_TYPE, LTC_CODE_SAVE},
           {second, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_IFNOTEXIST}, {http, LTC_PROP_PROTOCOL, LTC_CODE_HTTP},
           {pages, LTC_PROP_SYNCHRONIZE, 1}, {pages, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_UP2DATE}}) {
    SCOPED_TRACE(std::to_string(c.object.id()) + " " + std::to_string(c.property));
    EXPECT_EQ(c.object.Int(c.property), c.expected);
  }
  // The text has no list of folders, yet the first task must have two of them once loaded.
  EXPECT_EQ(GetChildCount(library.handle, first.id(), LTC_KIND_FOLDER), 2);
  LTCDocumentFacts facts{};
  ASSERT_EQ(GetDocumentFacts(library.handle, document.id(), &facts), 1);
  // The facts hold the library's own CP932 bytes, unlike Object::Text, so the expected text is
  // converted instead.
  EXPECT_STREQ(facts.description, ltclib::Utf8ToCp932("説明")->c_str());
  EXPECT_STREQ(facts.informationVersion, "2.0");
  EXPECT_EQ(facts.hasDate, 1);
  // A leap day that exists, the counterpart of the refused 2023-02-29.
  EXPECT_EQ(std::vector<int>({facts.year, facts.month, facts.day}), std::vector<int>({2024, 2, 29}));
  LTCAttachmentFacts attachment{};
  ASSERT_EQ(GetAttachmentFacts(library.handle, first.id(), 0, &attachment), 1);
  EXPECT_STREQ(attachment.name, "one.txt");
  EXPECT_EQ(attachment.size, 4);
  // Comes from documentTime in the text. The file on disk was written during this test and has a
  // later time.
  EXPECT_EQ(attachment.time, 1700000000);
  EXPECT_EQ(attachment.carried, 1);
  // The second task has no attachment, so the lookup must fail: attachments belong to their task
  // and not to the document as a whole.
  EXPECT_EQ(GetAttachmentFacts(library.handle, second.id(), 0, &attachment), 0);
}

}  // namespace
}  // namespace ltc::test
