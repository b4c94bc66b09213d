// The streamed parse: it takes exactly the documents the DOM open takes, and
// hands on what a DOM would hold.
#include "xml/stream_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "model/exceptions.h"
#include "test_env.h"
#include "xml/hlxml.h"
#include "xml/input_tee.h"
#include "xml_test_util.h"

namespace ltc::test {
namespace {

// The tests that loop over this expect the same verdict from both ways of checking the schema.
constexpr SchemaCheck kChecks[] = {SchemaCheck::kBeside, SchemaCheck::kWithin};

// The events as one line each: "<name" (a "p:" before a prefixed one) with
// "@attribute=value" lines after it, "text", and ">" for an end.
class Recorder : public XmlEvents {
 public:
  // Attribute values are recorded raw, with their references still escaped, unlike the texts,
  // which arrive resolved.
  void StartElement(std::string_view localName, bool prefixed, const StreamAttributes& attributes) override {
    lines.push_back("<" + std::string(prefixed ? "p:" : "") + std::string(localName));
    for (int i = 0; i < attributes.size(); ++i)
      lines.push_back("@" + std::string(attributes.LocalName(i)) + "=" + std::string(attributes.RawValue(i)));
  }
  void Text(std::string_view utf8) override {
    // A parser may deliver one text in several pieces, for instance around a comment or CDATA.
    // Pieces that follow each other are joined into one line, so the expected lines do not depend
    // on where it cuts. The leading quote marks a text line; the other kinds start with "<", "@"
    // or ">".
    if (!lines.empty() && lines.back().starts_with("'")) lines.back() += std::string(utf8);
    else lines.push_back("'" + std::string(utf8));
  }
  void EndElement() override { lines.push_back(">"); }

  std::vector<std::string> lines;
};

class StreamParseTest : public ::testing::Test {
 protected:
  // The verdict the streamed parse is measured against: the same bytes written to a file and
  // opened as a DOM. A refusal may come as a result other than 1 or as a CUAException, and the
  // exception must carry kBadCairn.
  bool DomOpens(const std::string& bytes) {
    const std::string path = dir / "doc.cr";
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    try {
      HLXML xml;
      xml.SetPath(path);
      HLXMLDoc dom;
      HLXMLNode top;
      return xml.Open(dom, top, kCairnDocumentKind) == 1;
    } catch (const CUAException& e) {
      EXPECT_EQ(e.index(), ua_error::kBadCairn);
      return false;
    }
  }
  // Feeds the bytes from memory through a callback that hands out at most |room| at a time and
  // moves |at| forward. The path goes along in the stream, but nothing is written to it here.
  bool StreamTakes(const std::string& bytes, Recorder& events, SchemaCheck check = SchemaCheck::kBeside) {
    std::size_t at = 0;
    const XmlStream stream{[&](char* out, std::size_t room) -> long {
                             // |at| grows by what was really copied, so it never passes the end.
                             // Once it equals the size, substr gives an empty part rather than
                             // raising, and the callback returns 0, then and on each later call.
                             const std::string part = bytes.substr(at, room);
                             part.copy(out, part.size());
                             at += part.size();
                             return static_cast<long>(part.size());
                           },
                           dir / "doc.cr"};
    return ParseValidated(stream, kCairnDocumentKind, events, check);
  }

  IsolatedUser user;
  ScopedEnv dataDir{"LTPK_DATA_DIR", std::string(LTPK_TEST_DATA_DIR)};
  ScopedTempDir dir;
};

TEST_F(StreamParseTest, TakesWhatTheDomOpenTakes) {
  const std::string head = std::string(kDeclaration) + kRootStart;
  // Includes the closing tag of the root, so head + sound is a whole document and a case puts its
  // peculiarity between the two.
  const std::string sound = "<version>1</version><location>local</location><tasklist/></Lattice>";
  const struct {
    const char* label;
    std::string bytes;
    bool taken;
  } cases[] = {
      {"a sound document", head + sound, true},
      {"comments, instructions and CDATA", head + "<!--c--><?pi x?><name><![CDATA[a<b]]></name>" + sound, true},
      {"an element the schema does not know", head + "<other/>" + sound, false},
      {"an attribute the schema does not know", std::string(kDeclaration) +
                                                     "<Lattice xmlns='x-schema:lattice' a='1'>" + sound,
       false},
      {"an element inside a text", head + "<name><b/></name>" + sound, false},
      {"another namespace", std::string(kDeclaration) + "<Lattice xmlns='x-schema:other'>" + sound, false},
      {"no namespace", std::string(kDeclaration) + "<Lattice>" + sound, false},
      {"a prefixed root", std::string(kDeclaration) + "<p:Lattice xmlns:p='x-schema:lattice'><p:version>1" +
                              "</p:version><p:tasklist/></p:Lattice>",
       true},
      {"a document type", std::string(kDeclaration) + "<!DOCTYPE Lattice>" + head + sound, false},
      {"an entity of its own", std::string(kDeclaration) + "<!DOCTYPE Lattice [<!ENTITY e 'x'>]>" + head +
                                   "<name>&e;</name>" + sound,
       false},
      {"not closed", head + "<version>1</version>", false},
      {"two roots", head + sound + kRootStart + "</Lattice>", false},
      {"a text node over libxml2's limit", head + "<name>" + std::string(10'000'001, 'a') + "</name>" + sound,
       false},
      {"a long text within it", head + "<name>" + std::string(1'000'000, 'a') + "</name>" + sound, true},
      {"bytes outside code page 932", head + "<name>\xFF</name>" + sound, false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The DOM open is held to the same expectation as the streams, so a case cannot pass by having
    // both sides agree on the wrong verdict.
    EXPECT_EQ(DomOpens(c.bytes), c.taken);
    for (const SchemaCheck check : kChecks) {
      SCOPED_TRACE(check == SchemaCheck::kBeside ? "schema beside" : "schema within");
      Recorder events;
      EXPECT_EQ(StreamTakes(c.bytes, events, check), c.taken);
    }
  }
}

// More than the second parse may lag behind: both judge the whole of it, and the
// first hands on every element.
TEST_F(StreamParseTest, ADocumentLongerThanTheLagIsJudgedWhole) {
  std::string files;
  // Makes twice the lag in file elements alone, each with its own number, so the first parse has
  // to wait for the second at least once when both run side by side.
  for (std::size_t n = 0; files.size() < 2 * kTeeLagBytes; ++n)
    files += "<file name='f" + std::to_string(n) + "'><remote>/r" + std::to_string(n) + "</remote></file>";
  const std::string head = std::string(kDeclaration) + kRootStart +
                           "<version>1</version><location>local</location><tasklist><task><destination><type>save"
                           "</type><folder>d</folder></destination><sourcelist><source><protocol>http</protocol>"
                           "<server><name>h</name></server><filelist>";
  // Kept apart from the head so that an unknown element can come after all the files and the last
  // case can end with nothing closed.
  const std::string tail = "</filelist></source></sourcelist></task></tasklist></Lattice>";
  const struct {
    const char* label;
    std::string bytes;
    bool taken;
  } cases[] = {
      {"sound", head + files + tail, true},
      {"an unknown element at the end", head + files + "<other/>" + tail, false},
      {"cut short", head + files, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const SchemaCheck check : kChecks) {
      Recorder events;
      EXPECT_EQ(StreamTakes(c.bytes, events, check), c.taken);
      // Expected for the refused documents too: events are handed on before the verdict is known,
      // so a handler must not act on them for good until the parse has returned true. The
      // comparison is with the whole line, so "<filelist" is not counted.
      EXPECT_GT(std::count(events.lines.begin(), events.lines.end(), "<file"), 100'000);
    }
  }
}

TEST_F(StreamParseTest, HandsOnElementsAttributesAndTexts) {
  Recorder events;
  ASSERT_TRUE(StreamTakes(std::string(kDeclaration) +
                              "<Lattice xmlns='x-schema:lattice' xmlns:p='x-schema:lattice'><version>1</version>"
                              "<location>l&amp;<!--c-->m</location><tasklist><task update='a&amp;b'><p:name>"
                              "<![CDATA[<x>]]></p:name></task></tasklist></Lattice>",
                          events));
  // The namespace declarations give no "@" lines. The comment inside the location leaves one
  // joined text, and the CDATA arrives as an ordinary text without its markers.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"<Lattice", "<version", "'1", ">", "<location", "'l&m", ">",
                                                    "<tasklist", "<task", "@update=a&#38;b", "<p:name", "'<x>", ">",
                                                    ">", ">", ">"}));
}

// A handler that raises refuses the document: the parse ends, nothing more is handed on.
TEST_F(StreamParseTest, AHandlerThatRaisesRefusesTheDocument) {
  // Raises at the version's text, before recording it, and passes any other text on to Recorder.
  class Raising : public Recorder {
   public:
    void Text(std::string_view utf8) override {
      if (utf8 == "1") throw std::bad_alloc();
      Recorder::Text(utf8);
    }
  };
  for (const SchemaCheck check : kChecks) {
    Raising events;
    // The exception does not come out of the parse: the caller sees false, the same as for a bad
    // document.
    EXPECT_FALSE(StreamTakes(std::string(kDeclaration) + kRootStart +
                                 "<version>1</version><location>local</location><tasklist/></Lattice>",
                             events, check));
    // Not even the end of the version element follows the raise, so a handler cannot count on
    // getting an EndElement for each start.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"<Lattice", "<version"}));
  }
}

}  // namespace
}  // namespace ltc::test
