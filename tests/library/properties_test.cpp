/*
 * Drives the integer and text properties of seven object kinds through the library's function
 * table and checks what is accepted, what is refused and what reads back. Each test starts from
 * one new object per kind, and the larger tests walk a table of cases over those objects. A
 * refusal counts as right when the call returns 0 and the last error holds the expected Japanese
 * message in code page 932. Cases of one table share their objects, so a value set by one row is
 * still there for the next and the order of rows matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "library_fixture.h"

namespace ltc::test {
namespace {

class PropertiesTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    doc = Create(LTC_KIND_DOCUMENT);
    task = Create(LTC_KIND_TASK);
    source = Create(LTC_KIND_SOURCE);
    list = Create(LTC_KIND_FILE_LIST);
    file = Create(LTC_KIND_FILE);
    attachment = Create(LTC_KIND_ATTACHMENT);
    browse = Create(LTC_KIND_BROWSE);
  }
  // Anything without a case of its own falls through to the browse object, so a new kind added to
  // the tables needs a case here or its rows would test the wrong object.
  int IdOf(int kind) const {
    switch (kind) {
      case LTC_KIND_DOCUMENT: return doc;
      case LTC_KIND_TASK: return task;
      case LTC_KIND_SOURCE: return source;
      case LTC_KIND_FILE_LIST: return list;
      case LTC_KIND_FILE: return file;
      case LTC_KIND_ATTACHMENT: return attachment;
      default: return browse;
    }
  }
  // An empty result means the getter refused, which keeps "not readable" apart from real values
  // such as 0 or -1. A getter that reported success without writing would show up as INT_MIN.
  std::optional<int> Int(int id, int property) {
    int value = INT_MIN;
    if (!ops.GetIntProperty(handle, id, property, &value)) return std::nullopt;
    return value;
  }
  int doc = 0, task = 0, source = 0, list = 0, file = 0, attachment = 0, browse = 0;
};

// Coded and flag properties: what is accepted, and what reads back.
struct IntCase {
  int kind, property, value;
  // The number is an index into kRows.
  int row;                      // 0: accepted; else the refusing row
  std::optional<int> readBack;  // after the set; a refused set leaves the earlier value
};

// Rows run top to bottom on the same objects, so a refused row reads back what the accepted row
// before it left: the document's 1101 takes 112, refuses 113 and still reads 112. A source's 1305
// keeps 16 bits, so 70000 reads back as 70000 - 65536 = 4464 and -1 as 65535. A source refuses to
// set 1205 with row 3 yet reads 161, a value no row gave it. Rows that are accepted but read
// nothing are properties without a readable integer, or a file time of -5, which is not stored.
const IntCase kIntCases[] = {
    {LTC_KIND_DOCUMENT, 1101, 111, 0, 111},
    {LTC_KIND_DOCUMENT, 1101, 112, 0, 112},
    {LTC_KIND_DOCUMENT, 1101, 113, 4, 112},
    {LTC_KIND_DOCUMENT, 1011, 1, 3, std::nullopt},
    {LTC_KIND_TASK, 1201, 122, 0, 122},
    {LTC_KIND_TASK, 1201, 123, 4, 122},
    {LTC_KIND_TASK, 1203, 1, 0, 1},
    {LTC_KIND_TASK, 1203, 2, 4, 1},
    {LTC_KIND_TASK, 1205, 164, 0, 164},
    {LTC_KIND_TASK, 1205, 160, 4, 164},
    {LTC_KIND_TASK, 1206, 1, 0, 1},
    {LTC_KIND_TASK, 1206, 2, 4, 1},
    {LTC_KIND_TASK, 1301, 131, 3, std::nullopt},
    {LTC_KIND_SOURCE, 1301, 131, 0, 131},
    {LTC_KIND_SOURCE, 1301, 133, 0, 133},
    {LTC_KIND_SOURCE, 1301, 134, 4, 133},
    {LTC_KIND_SOURCE, 1305, 21, 0, 21},
    {LTC_KIND_SOURCE, 1305, 70000, 0, 4464},
    {LTC_KIND_SOURCE, 1305, -1, 0, 65535},
    {LTC_KIND_SOURCE, 1205, 161, 3, 161},
    {LTC_KIND_FILE_LIST, 1303, 142, 0, std::nullopt},
    {LTC_KIND_FILE_LIST, 1303, 143, 4, std::nullopt},
    {LTC_KIND_FILE_LIST, 1403, 151, 0, std::nullopt},
    {LTC_KIND_FILE_LIST, 1205, 163, 0, std::nullopt},
    {LTC_KIND_FILE_LIST, 1206, 1, 0, std::nullopt},
    {LTC_KIND_FILE, 1403, 152, 0, 152},
    {LTC_KIND_FILE, 1403, 150, 4, 152},
    {LTC_KIND_FILE, 1504, 172, 0, std::nullopt},
    {LTC_KIND_FILE, 1504, 173, 4, std::nullopt},
    {LTC_KIND_FILE, 1205, 162, 0, 162},
    {LTC_KIND_FILE, 1206, 0, 0, 0},
    {LTC_KIND_FILE, 1012, -5, 0, std::nullopt},
    {LTC_KIND_ATTACHMENT, 1603, -7, 0, std::nullopt},
    {LTC_KIND_ATTACHMENT, 1604, 123456, 0, std::nullopt},
    {LTC_KIND_ATTACHMENT, 1605, 0, 3, std::nullopt},
    {LTC_KIND_BROWSE, 1804, 5, 0, std::nullopt},
    {LTC_KIND_BROWSE, 1805, -1, 0, std::nullopt},
    {LTC_KIND_BROWSE, 1801, 0, 3, std::nullopt},
};

// Indexed by the row numbers of the tables. In the cases here row 3 answers a property the object
// does not take, and row 4 a value outside the property's codes. The texts are UTF-8 and go
// through Sjis before they are compared.
const char* const kRows[] = {"", "IDが正しくありません", "データセットの対象が正しくありません",
                             "データセットするオブジェクトが正しくありません", "パラメータが正しくありません"};

TEST_F(PropertiesTest, IntegerPropertiesAcceptTheirCodesAndReadBack) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " property " << c.property << " value " << c.value);
    // The marker shows whether the call touched the last error: an accepted set must leave it
    // standing, a refused one must replace it.
    MarkLastError();
    const int id = IdOf(c.kind);
    EXPECT_EQ(ops.SetIntProperty(handle, id, c.property, c.value), c.row == 0 ? 1 : 0);
    EXPECT_EQ(LastError(), c.row == 0 ? Marker() : Sjis(kRows[c.row]));
    EXPECT_EQ(Int(id, c.property), c.readBack);
  }
}

// The two flags are independent: a document's 1707 can be read but not set, while an attachment's
// texts can be set but not read.
struct TextCase {
  int kind, property;
  bool settable;
  bool readable;
};

const TextCase kTextCases[] = {
    {LTC_KIND_DOCUMENT, 1011, true, true},   {LTC_KIND_DOCUMENT, 1701, true, true},
    {LTC_KIND_DOCUMENT, 1702, true, true},   {LTC_KIND_DOCUMENT, 1707, false, true},
    {LTC_KIND_TASK, 1011, true, true},       {LTC_KIND_TASK, 1202, true, true},
    {LTC_KIND_TASK, 1204, true, true},       {LTC_KIND_SOURCE, 1011, true, true},
    {LTC_KIND_SOURCE, 1302, true, true},     {LTC_KIND_SOURCE, 1304, true, true},
    {LTC_KIND_FILE_LIST, 1011, true, true},  {LTC_KIND_FILE_LIST, 1401, true, true},
    {LTC_KIND_FILE, 1011, false, false},     {LTC_KIND_FILE, 1501, true, true},
    {LTC_KIND_FILE, 1502, true, true},       {LTC_KIND_FILE, 1503, true, true},
    {LTC_KIND_ATTACHMENT, 1011, true, false}, {LTC_KIND_ATTACHMENT, 1601, true, false},
    {LTC_KIND_ATTACHMENT, 1602, true, false}, {LTC_KIND_BROWSE, 1801, true, false},
    {LTC_KIND_BROWSE, 1803, true, false},    {LTC_KIND_BROWSE, 1011, false, false},
};

TEST_F(PropertiesTest, TextPropertiesAreCopiedAndReadBackWhereReadable) {
  // The second byte of the first character is 0x5C in code page 932, the same as a backslash, and
  // the last two characters lie outside plain Shift_JIS. Code that looks at single bytes or uses a
  // narrower table would not bring this text back whole.
  const std::string text = Sjis("ソース①髙");
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " property " << c.property);
    const int id = IdOf(c.kind);
    std::string buffer = text;
    EXPECT_EQ(ops.SetTextProperty(handle, id, c.property, buffer.c_str()), c.settable ? 1 : 0);
    buffer.assign(buffer.size(), 'x');  // the library keeps its own copy
    if (!c.settable) {
      EXPECT_EQ(LastError(), Sjis(kRows[3]));
    }
    EXPECT_EQ(Text(id, c.property), c.readable ? (c.settable ? text : "") : "<none>");
  }
}

TEST_F(PropertiesTest, LinksAppendAndRefuseObjectsOfAnotherKind) {
  // The wrong id belongs to an existing object, so its refusal comes from the kind and not from a
  // missing object. Each link has a message of its own instead of one from kRows.
  struct Case { int parent, property, child, wrong; const char* row; };
  const Case cases[] = {
      {doc, 1102, task, source, "タスクIDが正しくありません"},
      {doc, 1103, browse, task, "ブラウズ情報IDが正しくありません"},
      {task, 1207, source, list, "ソースIDが正しくありません"},
      {task, 1208, attachment, file, "添付ファイルIDが正しくありません"},
      {source, 1306, list, file, "ファイルリストIDが正しくありません"},
      {list, 1404, file, list, "ファイルIDが正しくありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(ops.SetIntProperty(handle, c.parent, c.property, c.child), 1);
    for (int bad : {c.wrong, 0, -1, 1000}) {
      EXPECT_EQ(ops.SetIntProperty(handle, c.parent, c.property, bad), 0) << bad;
      EXPECT_EQ(LastError(), Sjis(c.row)) << bad;
    }
  }
  // A count of 1 after four refused ids per link shows that no refused call appended anything.
  EXPECT_EQ(ops.GetChildCount(handle, doc, LTC_KIND_TASK), 1);
  EXPECT_EQ(ops.GetChildCount(handle, task, LTC_KIND_SOURCE), 1);
  EXPECT_EQ(ops.GetChildCount(handle, source, LTC_KIND_FILE_LIST), 1);
  EXPECT_EQ(ops.GetChildCount(handle, list, LTC_KIND_FILE), 1);
}

TEST_F(PropertiesTest, NewObjectsReadTheirConstructionValues) {
  EXPECT_EQ(Int(doc, 1101), 111);
  EXPECT_EQ(Int(doc, 1705), 0);
  EXPECT_EQ(Int(task, 1201), 121);
  EXPECT_EQ(Int(source, 1301), 132);
  // Only an untouched source reads -1 here, since setting -1 reads back as 65535.
  EXPECT_EQ(Int(source, 1305), -1);
  EXPECT_EQ(Int(source, 1307), 0);
  EXPECT_EQ(Int(file, 1012), std::nullopt);
  EXPECT_EQ(Int(file, 1013), 0);
  EXPECT_EQ(Int(list, 1205), std::nullopt) << "file lists have no readable integers";
  EXPECT_EQ(Int(attachment, 1603), std::nullopt);
  EXPECT_EQ(Text(list, 1402), "");
}

// Sixteen bytes are the longest code taken and the seventeenth is refused. The Japanese code is
// five characters, ten bytes in code page 932, so it fits. An empty code and a null pointer are
// both accepted. Only the result is checked, because 1104 has no getter.
TEST_F(PropertiesTest, EncryptionCodeLimits) {
  struct Case { std::string code; int result; };
  const Case cases[] = {{"0123456789abcdef", 1}, {"0123456789abcdefg", 0}, {"", 1}, {Sjis("暗号コード"), 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ops.SetTextProperty(handle, doc, 1104, c.code.c_str()), c.result) << c.code;
    if (c.result == 0) {
      EXPECT_EQ(LastError(), Sjis("暗号化処理でエラーが生じました"));
    }
  }
  EXPECT_EQ(ops.SetTextProperty(handle, doc, 1104, nullptr), 1);
}

// The results follow from splitting at backslashes, stopping at the first empty part and joining
// again: a trailing backslash disappears, and "b" after a doubled one is lost. Each set replaces
// the former chain. Both characters of the last case end in byte 0x5C, so a split by bytes would
// stop after the lone first byte 0x83.
TEST_F(PropertiesTest, LocalFolderChainJoinsWithBackslashes) {
  struct Case { std::string in, out; };
  const Case cases[] = {{"data\\in", "data\\in"}, {"data\\in\\", "data\\in"}, {"a\\\\b", "a"},
                        {"", ""}, {Sjis("ソ\\表"), Sjis("ソ\\表")}};
  for (const Case& c : cases) {
    ASSERT_EQ(ops.SetTextProperty(handle, list, 1402, c.in.c_str()), 1);
    EXPECT_EQ(Text(list, 1402), c.out) << c.in;
  }
}

TEST_F(PropertiesTest, FolderTextReadsTheTaskFolder) {
  ASSERT_EQ(ops.SetTextProperty(handle, task, 1202, "c:\\dest"), 1);
  char buffer[64] = {};
  // Index -1 asks for the folder text itself, while 0 asks for the first entry of a chain.
  EXPECT_EQ(ops.GetFolderText(handle, task, 1202, -1, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "c:\\dest");
  EXPECT_EQ(ops.GetFolderText(handle, task, 1202, 0, buffer, sizeof buffer), 0) << "a built task has no chain";
  EXPECT_EQ(ops.GetFolderText(handle, task, 1204, -1, buffer, sizeof buffer), 0);
  EXPECT_EQ(ops.GetFolderText(handle, list, 1202, -1, buffer, sizeof buffer), 0);
}

TEST_F(PropertiesTest, TextIsCopiedOutAsStrncpyDoes) {
  ASSERT_EQ(ops.SetTextProperty(handle, doc, 1011, "abcdef"), 1);
  char buffer[8];
  // The fill makes every byte the getter writes, or leaves alone, visible.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(ops.GetTextProperty(handle, doc, 1011, buffer, 3), 1);
  // With room for three bytes the call still returns 1 but writes no terminator, so the buffer
  // must be compared by length. With room for eight, the rest is filled with zeros.
  EXPECT_EQ(std::string(buffer, 8), "abc#####");
  EXPECT_EQ(ops.GetTextProperty(handle, doc, 1011, buffer, 8), 1);
  EXPECT_EQ(std::string(buffer, 8), std::string("abcdef\0\0", 8));
}

// Which property numbers each kind sets and reads back, across every number of
// the groups: a number outside its kind's lists is refused with row 3 and reads nothing.
struct KindMatrix {
  int kind;
  std::set<int> setInt, setText, getInt, getText;
  // These list only what the tool readers add. A file list's 1205, for example, is refused by
  // GetIntProperty but read by ReadIntProperty.
  std::set<int> toolInt, toolText;  // read by ReadIntProperty / ReadTextProperty beside the get lists
};

const KindMatrix kMatrix[] = {
    {LTC_KIND_DOCUMENT, {1101, 1102, 1103}, {1011, 1104, 1701, 1702}, {1101, 1705}, {1011, 1701, 1702, 1707, 1708},
     {}, {}},
    {LTC_KIND_TASK, {1201, 1203, 1205, 1206, 1207, 1208}, {1011, 1202, 1204}, {1201, 1203, 1205, 1206},
     {1011, 1202, 1204}, {}, {}},
    {LTC_KIND_SOURCE, {1301, 1305, 1306}, {1011, 1302, 1304}, {1205, 1206, 1301, 1305, 1307}, {1011, 1302, 1304},
     {}, {}},
    {LTC_KIND_FILE_LIST, {1205, 1206, 1303, 1403, 1404}, {1011, 1401, 1402}, {}, {1011, 1401, 1402},
     {1205, 1206, 1303, 1403}, {}},
    {LTC_KIND_FILE, {1012, 1205, 1206, 1403, 1504}, {1501, 1502, 1503}, {1012, 1013, 1205, 1206, 1403},
     {1501, 1502, 1503}, {1504}, {}},
    {LTC_KIND_ATTACHMENT, {1603, 1604}, {1011, 1601, 1602}, {}, {}, {}, {}},
    {LTC_KIND_BROWSE, {1804, 1805}, {1801, 1802, 1803}, {}, {}, {1804, 1805}, {1801, 1802, 1803}},
};

std::vector<int> EveryPropertyNumber() {
  std::vector<int> numbers{0, 1901, 1902};
  // Both ends of a range are included. Only the first entry names std::pair: the element type is
  // deduced from it, and the bare braces after it convert to that type.
  for (const auto& [first, last] : {std::pair{1011, 1016}, {1101, 1104}, {1201, 1208}, {1301, 1307}, {1401, 1404},
                                    {1501, 1504}, {1601, 1605}, {1701, 1708}, {1801, 1805}, {2001, 2004}})
    for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

TEST_F(PropertiesTest, EachKindReachesExactlyItsPropertyNumbers) {
  for (const KindMatrix& m : kMatrix) {
    const int id = IdOf(m.kind);
    for (const int property : EveryPropertyNumber()) {
      SCOPED_TRACE(testing::Message() << "kind " << m.kind << " property " << property);
      // Without a new marker, a row 3 message left by the previous property would make a refusal
      // for another reason look like an unknown number.
      MarkLastError();
      // 0 is refused by some rules (a code, a link to the store); any refusal but row 3 shows the row is there.
      const bool intSet = ops.SetIntProperty(handle, id, property, 0) == 1 || LastError() != Sjis(kRows[3]);
      EXPECT_EQ(intSet, m.setInt.count(property) == 1);
      MarkLastError();
      // Unlike 0 for integers, "x" is valid for each settable text, so here the return value alone
      // decides.
      const bool textSet = ops.SetTextProperty(handle, id, property, "x") == 1;
      EXPECT_EQ(textSet, m.setText.count(property) == 1);
      if (!textSet) {
        EXPECT_EQ(LastError(), Sjis(kRows[3]));
      }
    }
    // Read after every set: the file's time (1012) reads back only once it was set.
    for (const int property : EveryPropertyNumber()) {
      SCOPED_TRACE(testing::Message() << "kind " << m.kind << " property " << property);
      int value = 0;
      char text[64] = {};
      const bool getInt = m.getInt.count(property) == 1, getText = m.getText.count(property) == 1;
      EXPECT_EQ(ops.GetIntProperty(handle, id, property, &value), getInt ? 1 : 0);
      EXPECT_EQ(ops.GetTextProperty(handle, id, property, text, sizeof text), getText ? 1 : 0);
      EXPECT_EQ(ReadIntProperty(handle, id, property, &value), getInt || m.toolInt.count(property) ? 1 : 0);
      EXPECT_EQ(ReadTextProperty(handle, id, property, text, sizeof text),
                getText || m.toolText.count(property) ? 1 : 0);
    }
  }
}

class FileTimeTest : public PropertiesTest {
 protected:
  // Nine hours east of UTC, without daylight saving. As a member it is in place before SetUp runs,
  // so the tzset there picks it up.
  ScopedEnv tz_{"TZ", std::string("JST-9")};
  void SetUp() override {
    tzset();
    PropertiesTest::SetUp();
  }
  void TearDown() override {
    PropertiesTest::TearDown();
    tzset();
  }
};

// A conversion to local time that was not undone on reading would be off by 32400 seconds. In this
// zone 86399 already falls on the next local day, 08:59:59 on 2 January 1970, and INT_MAX is the
// largest time the int property can carry.
TEST_F(FileTimeTest, StoredInLocalTimeAndReadBackAsSeconds) {
  for (int seconds : {0, 86399, 1700000000, INT_MAX}) {
    ASSERT_EQ(ops.SetIntProperty(handle, file, 1012, seconds), 1);
    EXPECT_EQ(Int(file, 1012), seconds);
  }
  // Reads 0 on a new file and 1 once a time is stored.
  EXPECT_EQ(Int(file, 1013), 1);
  EXPECT_EQ(Int(file, 1206), 1) << "a file time switches synchronizing on";
}

// The call reports success although nothing is stored, so a caller cannot tell from the result.
// All three values stay as on a new file, and synchronizing is not switched on.
TEST_F(FileTimeTest, NegativeTimeChangesNothing) {
  EXPECT_EQ(ops.SetIntProperty(handle, file, 1012, -5), 1);
  EXPECT_EQ(Int(file, 1012), std::nullopt);
  EXPECT_EQ(Int(file, 1013), 0);
  EXPECT_EQ(Int(file, 1206), 0);
}

}  // namespace
}  // namespace ltc::test
