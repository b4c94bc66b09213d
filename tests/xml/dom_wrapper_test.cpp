// The DOM wrapper: declaration, conversions, opening against the schema, walks.
#include <gtest/gtest.h>

#include "model/exceptions.h"
#include "test_env.h"
#include "xml/hlxml.h"
#include "platform/failure_detail.h"
#include "platform/notify.h"
#include "xml_test_util.h"

namespace ltc::test {
namespace {

// Writes XML bytes to a temporary file, opens them through HLXML against the Cairn schema and
// examines the document through node handles. Open leaves its result in dom and top, which the
// walking tests start from; OpenRow wraps it and turns a raised CUAException into its row number,
// so that refusals can be compared as integers. LTPK_DATA_DIR points at the test data for the
// fixture's lifetime, and the schema tests replace it in a narrower scope. The conversion, empty
// handle and version tests need no file and do without the fixture.
class DomWrapperTest : public ::testing::Test {
 protected:
  // Writes |bytes| to a file and opens it as a Cairn document.
  void Open(const std::string& bytes) {
    // Each call overwrites the same file, so a test that opens several documents sees just the
    // latest one on disk.
    const std::string path = dir / "doc.cr";
    // A failed ASSERT leaves this function and not its caller: OpenRow would go on to return -1,
    // with the test already marked as failed.
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    HLXML xml;
    xml.SetPath(path);
    ASSERT_EQ(xml.Open(dom, top, kCairnDocumentKind), 1);
  }
  // The row that opening |bytes| raises, or -1 when it opens.
  int OpenRow(const std::string& bytes) {
    try {
      Open(bytes);
      // Reached when Open raised nothing. Exceptions of types other than CUAException pass through
      // and fail the test.
      return -1;
    } catch (const CUAException& e) {
      return e.index();
    }
  }

  // Members are built in this order and destroyed in reverse, so the DOM handles are released
  // before the folder and the environment.
  IsolatedUser user;
  ScopedEnv dataDir{"LTPK_DATA_DIR", std::string(LTPK_TEST_DATA_DIR)};
  ScopedTempDir dir;
  HLXMLDoc dom;
  HLXMLNode top;
};

TEST_F(DomWrapperTest, NewDocumentSavedAloneHoldsOnlyTheDeclaration) {
  HLXML xml;
  HLXMLDoc doc;
  HLXMLNode node;
  ASSERT_EQ(xml.Create(doc, node), 1);
  ASSERT_EQ(doc.Save(dir / "empty.cr"), 1);
  // The whole file is compared, so a root element or a stray line end after the declaration would
  // fail here.
  EXPECT_EQ(ReadFileBytes(dir / "empty.cr"), std::string(kDeclaration));
}

// Repeats the character in UTF-8 and converts the joined text once, so n counts characters and not
// bytes: "あ" 130 times becomes 260 bytes of CP932.
std::string Repeat(const std::string& utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += utf8;
  return Sjis(s);
}

TEST(ToWideTest, CountsUtf16UnitsOfTheCp932Text) {
  // The longest accepted text has 259 UTF-16 units, whatever its byte length: 130 double-byte
  // characters take 260 bytes and pass, while 260 single-byte ones are refused. "tab\there\r\n"
  // counts 3 + 1 + 4 + 2 = 10 units, so tab and line ends pass where the control character 0x01
  // does not. That literal is split before "b" because a hex escape would otherwise take the b as
  // another digit.
  const struct {
    const char* label;
    std::string text;
    int units;  // -1: refused with row 0
  } cases[] = {
      {"259 single-byte", std::string(259, 'a'), 259},
      {"260 single-byte", std::string(260, 'a'), -1},
      {"130 double-byte", Repeat("あ", 130), 130},
      {"259 double-byte", Repeat("漢", 259), 259},
      {"260 double-byte", Repeat("漢", 260), -1},
      {"half-width katakana", Repeat("ｱ", 259), 259},
      {"NEC and IBM rows", Sjis("ソ①髙"), 3},
      {"empty", "", 0},
      {"lead byte without trail byte", "\x81", -1},
      {"control character", "a\x01" "b", -1},
      {"tab and line ends", "tab\there\r\n", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.units < 0) {
      try {
        ToWide(c.text);
        // Returning normally is the failure here; without this line a text that should be refused
        // would pass unnoticed.
        ADD_FAILURE() << "not refused";
      } catch (const CUAException& e) {
        EXPECT_EQ(e.index(), 0);
      }
    } else {
      EXPECT_EQ(ToWide(c.text).size(), static_cast<std::size_t>(c.units));
    }
  }
}

TEST_F(DomWrapperTest, OpenRefusesAMissingFileWithRow0) {
  HLXML xml;
  xml.SetPath(dir / "none.cr");
  // OpenRow can't serve here because it writes the file before opening it. The -1 makes an Open
  // that raises nothing differ from row 0.
  int row = -1;
  try {
    xml.Open(dom, top, kCairnDocumentKind);
  } catch (const CUAException& e) {
    row = e.index();
  }
  EXPECT_EQ(row, 0);
  // A refused open must leave both output handles empty, so a caller can't walk a half-loaded
  // document.
  EXPECT_TRUE(dom.empty());
  EXPECT_TRUE(top.empty());
}

TEST_F(DomWrapperTest, WithoutASchemaFileTheBuiltInSchemaIsUsed) {
  // An empty folder stands for a data folder that has no schema file.
  const ScopedTempDir emptyData;
  const ScopedEnv env("LTPK_DATA_DIR", emptyData.path());
  EXPECT_EQ(OpenRow(CairnText("", "")), -1);
  // The built-in schema checks as the file does.
  EXPECT_EQ(OpenRow(CairnText("<unknown/>", "")), 0);
}

TEST_F(DomWrapperTest, ASchemaFileInTheDataFolderTakesPrecedence) {
  const ScopedTempDir data;
  // A valid schema of the namespace whose root element is not Lattice refuses every Cairn.
  ASSERT_TRUE(WriteFileBytes(data / "Lattice1.xml",
                             "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='x-schema:lattice'>"
                             "<xs:element name='Other'/></xs:schema>"));
  const ScopedEnv env("LTPK_DATA_DIR", data.path());
  // The replacement schema is itself valid, so the document is what gets refused, with row 0; an
  // unusable schema gives row 5 instead, as the next test shows.
  EXPECT_EQ(OpenRow(CairnText("", "")), 0);
}

TEST_F(DomWrapperTest, BrokenSchemaFileRaisesRow5AndNamesTheFile) {
  // One text serves both opens, so the schema in the data folder is what decides between row 5 and
  // success.
  const std::string valid = CairnText("", "");
  const ScopedTempDir brokenData;
  const std::string schema = brokenData / "Lattice1.xml";
  // The schema element is never closed, so the file is not even well-formed XML.
  ASSERT_TRUE(WriteFileBytes(schema, "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element/>"));
  {
    const ScopedEnv env("LTPK_DATA_DIR", brokenData.path());
    ResetFailureDetail();
    EXPECT_EQ(OpenRow(valid), 5);
    EXPECT_EQ(LastFailureDetail().path, schema);
    EXPECT_EQ(LastFailureDetail().reason, "not a valid schema");
  }
  // The block has ended and with it the override, so the test data applies again. The earlier
  // schema failure must not carry over to this open.
  EXPECT_EQ(OpenRow(valid), -1);
}

TEST_F(DomWrapperTest, OpenWritesTheSuccessLineToStandardError) {
  testing::internal::CaptureStderr();
  OpenRow(CairnText("", ""));
  // The comparison is exact, so any further output on standard error during a good open fails the
  // test as well.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "XML document loaded successfully\n");
  testing::internal::CaptureStderr();
  // This root has no namespace and is refused, and a refused open must not print the success line.
  OpenRow("<Lattice/>");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DomWrapperTest, LoadNotesCanBeTurnedOff) {
  ShowLoadNotes(false);
  testing::internal::CaptureStderr();
  const int row = OpenRow(CairnText("", ""));
  const std::string quiet = testing::internal::GetCapturedStderr();
  // Turned on again before the checks: the switch is not part of the fixture, and the rest of this
  // test and others expect the line.
  ShowLoadNotes(true);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(quiet, "");
  testing::internal::CaptureStderr();
  OpenRow(CairnText("", ""));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "XML document loaded successfully\n");
}

// Files that are not Cairn documents, or that try to reach beyond themselves.
TEST_F(DomWrapperTest, RefusesHostileAndForeignFilesWithRow0) {
  const std::string root = kRootStart;
  std::string deep = std::string(kDeclaration) + root;
  // Together with the root this puts the innermost element 5001 levels deep.
  for (int i = 0; i < 5000; ++i) deep += "<information>";
  // Every case must end in the same row 0, whatever the reason. In "billion laughs" entity a holds
  // 10 characters and each of the seven after it repeats the previous one ten times, so h would
  // expand to 100,000,000 characters. The external DTD case cuts the declaration off CairnText
  // because it brings its own. The binary case gives its length, 13, because the bytes contain
  // zeros that would end a plain literal.
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"external entity",
       "<?xml version='1.0'?><!DOCTYPE Lattice [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + root +
           "<version>1</version><location>local</location><name>&e;</name><tasklist/></Lattice>"},
      {"billion laughs",
       "<?xml version='1.0'?><!DOCTYPE Lattice [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
       "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>" +
           root + "<version>1</version><location>local</location><name>&h;</name><tasklist/></Lattice>"},
      {"external DTD", "<?xml version='1.0'?><!DOCTYPE Lattice SYSTEM \"http://127.0.0.1:1/x.dtd\">" +
                           CairnText("", "").substr(std::string(kDeclaration).size())},
      {"undeclared entity", CairnText("<name>&e;</name>", "")},
      {"wrong namespace", "<?xml version='1.0'?><Lattice xmlns=\"x-schema:other\"><version>1</version></Lattice>"},
      {"no namespace", "<?xml version='1.0'?><Lattice><version>1</version><tasklist/></Lattice>"},
      {"unknown element", CairnText("<extra/>", "")},
      {"known element in the wrong place", CairnText("<file/>", "")},
      {"unknown attribute", CairnText("", TaskText("<type>save</type><folder>f</folder>", "<filelist/>", " bogus='1'"))},
      {"element inside a text element", CairnText("<name><b/></name>", "")},
      {"text between elements", CairnText("stray", "")},
      {"XInclude", CairnText("<xi:include xmlns:xi='http://www.w3.org/2001/XInclude' href='/etc/passwd'/>", "")},
      {"not well-formed", std::string(kDeclaration) + root + "<version>1</Lattice>"},
      {"truncated", CairnText("", "").substr(0, 80)},
      {"empty file", ""},
      {"binary", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xfe\x00", 13)},
      {"bad Shift-JIS bytes", std::string(kDeclaration) + root + "<name>\x81<</name></Lattice>"},
      {"nested beyond the parser's depth", deep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(OpenRow(c.bytes), 0);
  }
}

TEST_F(DomWrapperTest, FindChildTakesElementsByExactNameOnly) {
  // A comment containing "version" and an instruction named version stand before the first version
  // element, so a lookup that took other node kinds would stop too early.
  Open(std::string(kDeclaration) + kRootStart +
       "\n  <!--version--><?version 9?><version>1</version>\n<location>x</location><version>2</version></Lattice>");
  const HLXMLNode root = FindChild(top, "Lattice");
  ASSERT_FALSE(root.empty());
  const HLXMLNode first = FindChild(root, "version");
  ASSERT_FALSE(first.empty());
  std::string text;
  first.GetText(text);
  EXPECT_EQ(text, "1");
  // The search begins after the given node and passes over location, which stands between the two
  // version elements.
  const HLXMLNode second = FindNextSibling(first, "version");
  ASSERT_FALSE(second.empty());
  second.GetText(text);
  EXPECT_EQ(text, "2");
  EXPECT_TRUE(FindNextSibling(second, "version").empty());
  EXPECT_TRUE(FindChild(root, "Version").empty());
  EXPECT_EQ(GetChildText(root, "location", text), 1);
  EXPECT_EQ(text, "x");
  // A missing child is reported by the result 0, not by an exception.
  EXPECT_EQ(GetChildText(root, "name", text), 0);
}

TEST_F(DomWrapperTest, NamesWithAPrefixAreMatchedWithIt) {
  // The prefix is bound to the Cairn namespace, so the schema accepts the document; the lookups
  // below compare the name as written, prefix included.
  Open("<?xml version='1.0'?><c:Lattice xmlns:c='x-schema:lattice'><c:version>1</c:version></c:Lattice>");
  EXPECT_TRUE(FindChild(top, "Lattice").empty());
  const HLXMLNode root = FindChild(top, "c:Lattice");
  ASSERT_FALSE(root.empty());
  EXPECT_FALSE(FindChild(root, "c:version").empty());
}

TEST_F(DomWrapperTest, GetAttrMatchesTheExactName) {
  Open(CairnText("", TaskText("<type>save</type><folder open=''>f</folder>", "<filelist/>", " update='force'")));
  const HLXMLNode task = FindChild(FindChild(FindChild(top, "Lattice"), "tasklist"), "task");
  // The old value shows what happens to the output: a missing attribute clears it instead of
  // leaving it alone.
  std::string text = "old";
  EXPECT_EQ(task.GetAttr(nullptr, "update", text), 1);
  EXPECT_EQ(text, "force");
  EXPECT_EQ(task.GetAttr(nullptr, "Update", text), 0);
  EXPECT_EQ(text, "");
  const HLXMLNode folder = FindChild(FindChild(task, "destination"), "folder");
  text = "old";
  // An attribute that is present but empty gives 1 and an empty text, while a missing one gives 0
  // and the same empty text, so the result is what tells them apart.
  EXPECT_EQ(folder.GetAttr(nullptr, "open", text), 1);
  EXPECT_EQ(text, "");
}

TEST_F(DomWrapperTest, TextsComeOutAsCp932Bytes) {
  // Both spellings of the encoding name must be understood. The second round also reuses dom and
  // top, so Open has to replace the document they held.
  for (const char* declared : {"Shift-JIS", "Shift_JIS"}) {
    SCOPED_TRACE(declared);
    Open(Sjis(std::string("<?xml version='1.0' encoding='") + declared + "'?>" + kRootStart +
              "<name>ソ①髙 &amp; &#x30BD;</name></Lattice>"));
    std::string text;
    ASSERT_EQ(GetChildText(FindChild(top, "Lattice"), "name", text), 1);
    // References are resolved before the conversion: &amp; becomes "&", and &#x30BD; yields the
    // same two bytes as the ソ typed directly.
    EXPECT_EQ(text, Sjis("ソ①髙 & ソ"));
  }
}

TEST_F(DomWrapperTest, HandlesKeepTheDocumentAlive) {
  HLXMLNode name;
  {
    Open(CairnText("<name>kept</name>", ""));
    name = FindChild(FindChild(top, "Lattice"), "name");
    // dom and top belong to the fixture and outlive this block, so they are overwritten by hand.
    // That leaves name as the one handle the test still holds on the document.
    dom = HLXMLDoc();
    top = HLXMLNode();
  }
  std::string text;
  name.GetText(text);
  EXPECT_EQ(text, "kept");

  // The same rule for a document built in memory: xml, doc and node all end with the block, and
  // the appended element must remain readable.
  HLXMLNode element;
  {
    HLXML xml;
    HLXMLDoc doc;
    HLXMLNode node;
    ASSERT_EQ(xml.Create(doc, node), 1);
    ASSERT_EQ(AppendTextElement(node, "Lattice", "built", doc, element, kCairnDocumentKind), 1);
  }
  element.GetText(text);
  EXPECT_EQ(text, "built");
}

TEST(DomNodeTest, AnEmptyHandleRefusesToBeRead) {
  const HLXMLNode none;
  std::string text;
  // Reading an empty handle is a programming error with its own exception type, not a CUAException
  // with a row.
  EXPECT_THROW(none.GetText(text), std::invalid_argument);
  EXPECT_THROW(none.GetAttr(nullptr, "a", text), std::invalid_argument);
}

TEST(LookupVersionTest, AcceptsExactlyTheKindsVersionTexts) {
  const struct {
    const char* text;
    int kind;
    int result;
    int version;
  } cases[] = {
      {"1", kCairnDocumentKind, 1, 1}, {"1.0", kCairnDocumentKind, 0, 0}, {" 1", kCairnDocumentKind, 0, 0},
      {"", kCairnDocumentKind, 0, 0},  {"1", 1, 0, 0},                    {"1", -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' kind " + std::to_string(c.kind));
    // Starts at a value no case expects, so a refused text is seen to set the version to 0 and not
    // to leave it untouched.
    int version = 7;
    EXPECT_EQ(LookupVersion(c.text, version, c.kind), c.result);
    EXPECT_EQ(version, c.version);
  }
}

}  // namespace
}  // namespace ltc::test
