// Hostile input with the refusal each must meet: archives cut, shifted, with
// impossible counts and lengths and with names that leave the extraction
// folder; XML with entities, in a foreign namespace, huge, or not code page 932;
// store files of random letters; item texts that are no URL or path. Nothing
// crashes, nothing is written where it does not belong, no temporary file stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/authoring/item_list.h"
#include "archive_image.h"
#include "attachment_document.h"
#include "fault_fixture.h"
#include "library/field_codec.h"
#include "library/store_file.h"
#include "library/store_key.h"
#include "fake_ui.h"

namespace ltc::test {
namespace {

// Declares Shift-JIS, so the cases built on it are read as code page 932 bytes. The one case that
// needs UTF-8 brings its own declaration instead.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>\n";

// Two records whose names match the attachments the document section lists. Their data differ in
// length, 5 and 17 bytes, so the offsets taken from one record do not fit the other.
ArchiveImage SoundArchive() {
  return MakeArchiveImage(CairnWithAttachments({{"one.txt"}, {"two.txt"}}),
                          {{"one.txt", "first"}, {"two.txt", "second attachment"}});
}

// Fixture that puts each input through the public operations and counts it. Both helpers return
// void, so a failed ASSERT in them leaves only the helper and the calling loop goes on with its
// next case.
class BadInputTest : public FaultTest {
 protected:
  // Loads |bytes| as an archive into an empty folder: expects |expected|, and on
  // a refusal that nothing was unpacked anywhere and no temporary file stays.
  // |damaged|: the structure itself is broken, so the record reader of the tools refuses it too.
  void ExpectArchiveLoad(const std::string& what, const std::string& bytes, int expected = 0, bool damaged = true) {
    SCOPED_TRACE(what);
    // An expected 0 is what marks an input as hostile; the sound control, expecting 1, is not
    // counted.
    if (expected == 0) ++hostile;
    const std::string path = work / "hostile.cra";
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    const std::string out = work / "out";
    // The folder is made anew for each call, since tests call this in loops and a file left by one
    // case would hide or fake a result in the next. It is emptied only at the start, so a caller
    // can still look into it afterwards.
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    // Taken after the archive is written and the empty folder made, so both belong to the expected
    // state and any difference comes from the load alone.
    const FolderSnapshot before = Snapshot(work.path());
    EXPECT_EQ(ops.LoadArchive(handle, path.c_str(), out.c_str()), expected);
    if (expected == 0) {
      ExpectUnchanged(before);
      if (damaged) {
        EXPECT_NE(ReadArchiveRecords(path.c_str(), nullptr, nullptr), LTC_ARCHIVE_READ);
      }
    }
  }

  // Counterpart for plain Cairn files. A document load has no extraction folder, so there is no
  // snapshot to compare, only the check for temporary files.
  void ExpectDocumentRefused(const std::string& what, const std::string& bytes) {
    SCOPED_TRACE(what);
    ++hostile;
    const std::string path = work / "hostile.cr";
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_EQ(ops.LoadDocument(handle, path.c_str()), 0);
    ExpectNoTemporaryFiles();
  }

  void TearDown() override {
    // Puts the count into the test report. It has to run before the base class ends the test,
    // while the property still belongs to it.
    RecordProperty("hostile_inputs", hostile);
    faults = 0;  // the unchanged checks here belong to hostile inputs
    FaultTest::TearDown();
  }

  int hostile = 0;
};

TEST_F(BadInputTest, SoundArchiveImageLoads) {
  // The control for every archive case below.
  ExpectArchiveLoad("sound", SoundArchive().bytes, 1);
  // Together the two files show that the offsets and lengths of both records are right; a mistake
  // in the image itself would otherwise make every refusal below pass for the wrong reason.
  EXPECT_EQ(ReadFileBytes(work / "out/one.txt"), "first");
  EXPECT_EQ(ReadFileBytes(work / "out/two.txt"), "second attachment");
}

TEST_F(BadInputTest, TruncatedArchives) {
  const std::string sound = SoundArchive().bytes;
  // Runs from the empty file to one byte short of the whole. The full length is left out because
  // that is the sound archive, which loads.
  for (std::size_t length = 0; length < sound.size(); ++length)
    ExpectArchiveLoad("cut to " + std::to_string(length) + " bytes", sound.substr(0, length));
}

TEST_F(BadInputTest, ShiftedArchives) {
  const ArchiveImage image = SoundArchive();
  // Puts 1 to 8 bytes in front, so both odd shifts and whole words are covered. The filler is the
  // first letter of the magic, so the file still begins with a C.
  for (std::size_t k = 1; k <= 8; ++k) ExpectArchiveLoad("shifted by " + std::to_string(k),
                                                         std::string(k, 'C') + image.bytes);
  // One byte more or less somewhere inside.
  const std::vector<std::size_t> places = {16, image.taskTableAt, image.countAt + 4, image.documentAt + 10,
                                           image.nameLengthAt[0], image.dataAt[0] + 2, image.nameLengthAt[1] + 5,
                                           image.dataAt[1] + 3, image.bytes.size() - 2};
  // The places fall in a check word, the task table field, the index, the document, a name length,
  // a name, the data of both records and the final check word. Each variant starts from a fresh
  // copy, so damage never adds up. Lengths and offsets stored in the image keep their old values,
  // and whatever follows the place is read one byte off.
  for (const std::size_t at : places) {
    std::string inserted = image.bytes;
    inserted.insert(at, 1, 'x');
    ExpectArchiveLoad("a byte inserted at " + std::to_string(at), inserted);
    std::string removed = image.bytes;
    removed.erase(at, 1);
    ExpectArchiveLoad("a byte removed at " + std::to_string(at), removed);
  }
}

TEST_F(BadInputTest, ImpossibleCountsAndLengths) {
  const ArchiveImage image = SoundArchive();
  // One word to overwrite: where it starts in the image and the value it gets.
  struct Patch {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  };
  // Values are written low byte first, so 0x58415243 becomes the letters CRAX. Of the two large
  // values, 2^31-1 is the greatest signed 32-bit number and 2^32-1 turns into -1 when read as
  // signed. The index follows the attachment count directly: at countAt + 4 the position of the
  // first record's flag byte, at countAt + 8 its size, 14 + 5 = 19 for the text "first".
  const Patch patches[] = {
      {"magic", 0, 0x58415243},  // "CRAX"
      {"version 2", 4, 2},
      {"task count 0", image.taskCountAt, 0},
      {"task count 65", image.taskCountAt, 65},
      {"task count 2^31-1", image.taskCountAt, 0x7FFFFFFF},
      {"task count 2^32-1", image.taskCountAt, 0xFFFFFFFF},
      {"task table 513", image.taskTableAt, 513},
      {"task table 2^31-1", image.taskTableAt, 0x7FFFFFFF},
      {"attachment count 2^31-1", image.countAt, 0x7FFFFFFF},
      {"attachment count 2^32-1", image.countAt, 0xFFFFFFFF},
      {"attachment count one more", image.countAt, 3},
      {"attachment count one less", image.countAt, 1},
      {"document length 2^31-1", image.documentLengthAt, 0x7FFFFFFF},
      {"document length past the end", image.documentLengthAt, static_cast<std::uint32_t>(image.bytes.size())},
      {"name length 16,384", image.nameLengthAt[0], 16384},
      {"name length 2^31-1", image.nameLengthAt[1], 0x7FFFFFFF},
      {"stored length 2^31-1", image.storedAt[0], 0x7FFFFFFF},
      {"stored length 2^32-1", image.storedAt[1], 0xFFFFFFFF},
      {"index offset 2^31-1", image.countAt + 4, 0x7FFFFFFF},
      {"record size 0", image.countAt + 8, 0},
  };
  for (const Patch& p : patches) {
    std::string bytes = image.bytes;
    // Overwrites four bytes in place, so the archive keeps its length and the other offsets of the
    // image stay valid.
    SetWord(bytes, p.at, p.value);
    ExpectArchiveLoad(p.what, bytes);
  }
  // A flag byte other than 0 or 1: the structure holds, the record does not unpack.
  for (const char flag : {'\x02', '\xFF'}) {
    std::string bytes = image.bytes;
    bytes[image.flagAt[0]] = flag;
    ExpectArchiveLoad("compressed flag " + std::to_string(static_cast<unsigned char>(flag)), bytes, 0, false);
    // Starts again from the sound bytes, so the compressed flag is back at 0 and only the
    // encrypted flag is wrong.
    bytes = image.bytes;
    // The compressed flag takes one byte and the length after it four, which puts the encrypted
    // flag five bytes further on.
    bytes[image.flagAt[0] + 5] = flag;
    ExpectArchiveLoad("encrypted flag " + std::to_string(static_cast<unsigned char>(flag)), bytes, 0, false);
  }
  // A name length of 16,383, just inside the limit, where the file ends.
  std::string cut = image.bytes.substr(0, image.nameLengthAt[1] + 4);
  // The cut falls right behind this length field, so the file promises 16,383 bytes of name and
  // holds none.
  SetWord(cut, image.nameLengthAt[1], 16383);
  ExpectArchiveLoad("name length 16,383 at the end", cut);
  // Now the name is there in full and it is the flags and lengths behind it that are missing, so
  // the reader has to fail one step later.
  std::string padded = cut + std::string(16383, 'n');
  ExpectArchiveLoad("name length 16,383 and the name, then the end", padded);
}

TEST_F(BadInputTest, EntryNamesThatLeaveTheFolder) {
  // Besides parent folders, separators, a drive letter and an absolute path, the list has an empty
  // name, one with a zero byte inside, which needs the explicit length 3, and bytes that are no
  // complete code page 932 text.
  const std::vector<std::string> names = {"../x", "..", ".", "a/b", "c:x", "/tmp/ltpk-x", "\\x", "a\\b", "x/..",
                                          "", std::string("a\0b", 3), "\x81", "\xFF\xFE"};
  for (const std::string& name : names) {
    // The hostile name second, after a sound one: nothing is unpacked at all.
    const ArchiveImage image =
        MakeArchiveImage(CairnWithAttachments({{"one.txt"}, {"two.txt"}}), {{"one.txt", "first"}, {name, "payload"}});
    // The length field matches each name, so the structure holds and the record reader is not
    // expected to refuse it; that is what the false stands for.
    ExpectArchiveLoad("entry name \"" + name + "\"", image.bytes, 0, false);
  }
  // The archive is unpacked into work/out, so "../x" would land here.
  EXPECT_FALSE(std::filesystem::exists(work / "x"));
  // The snapshot covers the work folder only, so the absolute name needs a check of its own.
  EXPECT_FALSE(std::filesystem::exists("/tmp/ltpk-x"));
}

TEST_F(BadInputTest, HostileXml) {
  // Opens the root element and leaves it open; |end| closes it. A case puts its content between
  // the two, while a document type goes in front of the root, where XML wants it.
  const std::string root = "<Lattice xmlns=\"x-schema:lattice\"><version>1</version><location>local</location>";
  const std::string end = "<tasklist/></Lattice>";
  ExpectDocumentRefused("external entity",
                        std::string(kDeclaration) + "<!DOCTYPE Lattice [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
                            root + "<name>&e;</name>" + end);
  ExpectDocumentRefused("external parameter entity",
                        std::string(kDeclaration) +
                            "<!DOCTYPE Lattice [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>" + root + end);
  ExpectDocumentRefused("external document type",
                        std::string(kDeclaration) + "<!DOCTYPE Lattice SYSTEM \"http://example.com/x.dtd\">" + root +
                            end);
  // Each entity refers ten times to the one before, so l9 stands for 10^9 copies of "lol", about 3
  // GB of text from a file of less than a kilobyte.
  std::string laughs = "<!DOCTYPE Lattice [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i)
    laughs += "<!ENTITY l" + std::to_string(i) + " \"" +
              [&] {
                std::string refs;
                for (int k = 0; k < 10; ++k) refs += "&l" + std::to_string(i - 1) + ";";
                return refs;
              }() +
              "\">";
  laughs += "]>";
  ExpectDocumentRefused("a billion laughs", std::string(kDeclaration) + laughs + root + "<name>&l9;</name>" + end);
  ExpectDocumentRefused("wrong namespace", std::string(kDeclaration) +
                                               "<Lattice xmlns=\"x-schema:other\"><version>1</version>"
                                               "<location>local</location><tasklist/></Lattice>");
  ExpectDocumentRefused("no namespace", std::string(kDeclaration) +
                                            "<Lattice><version>1</version><location>local</location><tasklist/>"
                                            "</Lattice>");
  ExpectDocumentRefused("a foreign element inside",
                        std::string(kDeclaration) + root + "<x:y xmlns:x=\"x-other\"/>" + end);
  ExpectDocumentRefused("an include", std::string(kDeclaration) + root +
                                          "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" "
                                          "href=\"file:///etc/passwd\" parse=\"text\"/>" + end);
  ExpectDocumentRefused("100 MiB in one text node",
                        std::string(kDeclaration) + root + "<name>" + std::string(100 << 20, 'a') + "</name>" + end);
  // The elements are opened and never closed, so the full depth of 100,000 comes before the first
  // end tag.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<name>";
  ExpectDocumentRefused("100,000 nested elements", std::string(kDeclaration) + root + deep + end);
  // Unassigned bytes, a lead byte with a trail byte out of range, a lead byte without one.
  for (const std::string& bytes : {std::string("\xFF"), std::string("\x81\x20"), std::string("\xA0"),
                                   std::string("\x85\x40"), std::string("\x81")})
    ExpectDocumentRefused("bytes outside code page 932: " + std::to_string(static_cast<unsigned char>(bytes[0])),
                          std::string(kDeclaration) + root + "<name>x" + bytes + "</name>" + end);
  // The four bytes are valid UTF-8 and are declared as such, so decoding them succeeds and it is
  // the missing code page 932 form that must cause the refusal.
  ExpectDocumentRefused("a character without a code page 932 form",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + root + "<name>\xF0\x9F\x98\x80</name>" + end);
  ExpectDocumentRefused("an empty file", "");
  ExpectDocumentRefused("random bytes", [] {
    // A fixed seed, and the generator's output is set by the C++ standard, so a failure comes back
    // with the same bytes on every run.
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
  }());
}

TEST_F(BadInputTest, MoreObjectsThanSixteenBitIds) {
  // 65,540 files: the ids of the last ones lie past 65,535 and must still name them.
  constexpr int kFiles = 65540;
  std::string files;
  for (int i = 0; i < kFiles; ++i) files += "<file name=\"f" + std::to_string(i) + "\"/>";
  const std::string text = std::string(kDeclaration) +
                           "<Lattice xmlns=\"x-schema:lattice\"><version>1</version><location>local</location>"
                           "<tasklist><task><name>task</name><destination><type>save</type><folder>d</folder>"
                           "</destination><sourcelist><source><protocol>http</protocol><server><name>h</name>"
                           "</server><filelist>" + files + "</filelist></source></sourcelist></task></tasklist>"
                           "</Lattice>";
  const std::string path = work / "many.cr";
  ASSERT_TRUE(WriteFileBytes(path, text));
  // Counted with the hostile inputs for its size, although this one must load.
  ++hostile;
  ASSERT_EQ(ops.LoadDocument(handle, path.c_str()), 1);
  const int loaded = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  const int task = ops.GetChildId(handle, loaded, LTC_KIND_TASK, 0);
  const int source = ops.GetChildId(handle, task, LTC_KIND_SOURCE, 0);
  const int list = ops.GetChildId(handle, source, LTC_KIND_FILE_LIST, 0);
  ASSERT_EQ(ops.GetChildCount(handle, list, LTC_KIND_FILE), kFiles);
  // The indexes are 0, 65,000, 65,535 and 65,539. The last two cannot have an id within 16 bits,
  // as the document, task, source and list hold ids as well.
  for (const int n : {0, 65000, kFiles - 5, kFiles - 1}) {
    SCOPED_TRACE("file " + std::to_string(n));
    const int file = ops.GetChildId(handle, list, LTC_KIND_FILE, n);
    // An id cut to 16 bits would wrap, 65,540 becoming 4, and could name an object above the list.
    // The name check below then shows that the id leads to the right file.
    EXPECT_GT(file, list);
    EXPECT_EQ(Text(file, LTC_PROP_FILE_NAME), "f" + std::to_string(n));
  }
}

TEST_F(BadInputTest, StoreLinesOfRandomLetters) {
  const FieldCodec codec(StoreKeyFromText(kDefaultStoreKey));
  AccountRecord good;
  good.name = "good";
  good.password = codec.Encode("secret");
  good.serverName = "ftp.example.com";
  // The header line comes first, then the good account, and all the noise follows it. The second
  // half of the test turns this round and puts the account last.
  std::string file = codec.Encode(kStoreHeader) + "\r\n" + AccountLine(good, codec) + "\r\n";
  std::mt19937 random(11);
  // Holds no capital letters, so none of these lines is expected to decode and the counts below
  // can be exact. Capitals are tried separately further down.
  const std::string others = "abcdefghijklmnopqrstuvwxyz0123456789 !#$%&'()*+,-./:;<=>?@[]^_`{|}~";
  int lines = 0;
  for (; lines < 2000; ++lines) {
    // Lengths run from 0 to 399, so empty lines occur as well.
    std::string line(random() % 400, '\0');
    for (char& c : line) c = others[random() % others.size()];
    // Odd lines end in CR LF and even ones in a bare line feed, so both endings are met in one
    // file.
    file += line + (lines % 2 ? "\r\n" : "\n");
  }
  file += std::string(1 << 20, 'A') + "\r\n";  // one line far too long
  // The explicit length keeps the zero bytes, which would otherwise end the literal at once.
  file += std::string("\0\0\0\r\n", 5);
  const std::string folder = user.data() + "/Harbourline/Lattice";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(WriteFileBytes(folder + "/ant", file));
  hostile += lines + 2;
  // The tables are the process's: empty them of what earlier tests left.
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_DISCARD, 0), 1);
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_LOAD, 0), 1);
  EXPECT_EQ(ops.GetChildCount(handle, 0, LTC_KIND_ACCOUNT), 1);
  EXPECT_EQ(ops.GetChildCount(handle, 0, LTC_KIND_PROXY), 0);
  ASSERT_EQ(ops.GetStoreRecord(handle, 0, LTC_PROP_ACCOUNT_NAME, 0, 1), 1);
  EXPECT_EQ(Text(1, LTC_PROP_NAME), "good");
  EXPECT_EQ(Text(1, LTC_PROP_SERVER_NAME), "ftp.example.com");

  // Lines of random capitals may decode to records by chance; they are read
  // without harm and the good account keeps its fields.
  std::string capitals = codec.Encode(kStoreHeader) + "\r\n";
  for (int i = 0; i < 2000; ++i) {
    std::string line(17 + random() % 300, '\0');
    for (char& c : line) c = static_cast<char>('A' + random() % 26);
    capitals += line + "\r\n";
  }
  capitals += AccountLine(good, codec) + "\r\n";
  ASSERT_TRUE(WriteFileBytes(folder + "/ant", capitals));
  hostile += 2000;
  // Without the discard, the account of the first file would still be in the tables and could pass
  // for the one read now.
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_DISCARD, 0), 1);
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_LOAD, 0), 1);
  const int accounts = ops.GetChildCount(handle, 0, LTC_KIND_ACCOUNT);
  EXPECT_GE(accounts, 1);
  // The bound is one record for each line: 2,000 random ones and the good account.
  EXPECT_LE(accounts + ops.GetChildCount(handle, 0, LTC_KIND_PROXY), 2001);
  bool found = false;
  // Walks the accounts until an index gives no record. Should several be named good, the last one
  // decides.
  for (int n = 0; ops.GetStoreRecord(handle, 0, LTC_PROP_ACCOUNT_NAME, n, 1) == 1; ++n)
    if (Text(1, LTC_PROP_NAME) == "good") found = Text(1, LTC_PROP_SERVER_NAME) == "ftp.example.com";
  EXPECT_TRUE(found);
}

TEST_F(BadInputTest, StoreNumbersBeyondTheirRange) {
  const FieldCodec codec(StoreKeyFromText(kDefaultStoreKey));
  // Does not fit in 64 bits; the negative number in the line lies below the signed 64-bit range
  // too.
  const std::string huge = codec.Encode("99999999999999999999999");
  // The fields are encoded one by one and joined without a separator. The server name stands
  // between oversized numbers, so reading it back shows that the reader found the end of the
  // number before it.
  const std::string line = codec.Encode("A") + codec.Encode("big") + codec.Encode("user") + codec.Encode("pw") + huge +
                           codec.Encode("server") + huge + huge + codec.Encode("-99999999999999999999") +
                           codec.Encode("text");
  StoreTables tables;
  ReadStoreLine(line, codec, tables);
  ++hostile;
  // The account must survive its bad numbers. What the numbers turn into is left open here.
  ASSERT_TRUE(tables.accounts.contains("big"));
  EXPECT_EQ(tables.accounts.at("big").serverName, "server");
}

TEST_F(BadInputTest, ItemTexts) {
  ltpk::test::FakeUi ui;
  ltpk::ItemList list(ui);
  // A mix of broken URLs, schemes the list does not take, https among them, bytes that are not
  // valid UTF-8, and local paths that do not exist. The length 12 keeps the zero byte inside its
  // text.
  const std::vector<std::string> texts = {
      "", "not a url", "relative/x", "ftp:x", "http:x", "http://", "http://:80/x", "http://h:99999/x",
      "http://h/a b", "http://h/a\tb", std::string("http://h/a\0b", 12), "\xFF\xFE", "http://h/\xC3",
      "\xF0\x9F\x98\x80", "file:///tmp/%00", "file:///tmp/%ZZ", "file://elsewhere/x", "https://h/x",
      "gopher://h/x", "mailto:a@b", "javascript:alert(1)", "/" + std::string(5000, 'p'), "/no/such/file/anywhere"};
  for (const std::string& text : texts) {
    // Shortened, as one of the texts is a path of 5,001 characters.
    SCOPED_TRACE(text.substr(0, 60));
    ++hostile;
    // The log grows over the whole loop, so the count is taken before each text to prove exactly
    // one new message for it.
    const std::size_t messages = ui.log.size();
    EXPECT_FALSE(list.AddItem(text));
    EXPECT_EQ(ui.log.size(), messages + 1) << "one message per refusal";
  }
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace ltc::test
