// The attribute guard: start tags with more attributes than the limit are
// refused, whatever the chunks; values, comments, instructions and CDATA
// sections are not counted.
#include "xml/attribute_guard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/limits.h"
#include "test_env.h"
#include "xml/cairn_reader.h"
#include "xml/hlxml.h"
#include "xml/document_kinds.h"
#include "xml_test_util.h"

namespace ltc {
namespace {

// Attributes(2) gives " a0='v' a1='v'": the leading space lets it follow a tag name directly, and
// the names do not repeat.
std::string Attributes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "='v'";
  return text;
}

struct GuardCase {
  const char* label;
  std::string text;
  bool accepted;
};

// The limit is 4. With > inside a value, a and four more make 5 and are refused, which shows that
// the quoted > did not end the tag. With < inside a value, a and three more make 4 and pass, so
// the b, c and d in the quotes were not counted.
TEST(AttributeGuard, CountsOnlyTheAttributesOfOneTag) {
  const GuardCase cases[] = {
      {"at the limit", "<e" + Attributes(4) + "/>", true},
      {"one past it", "<e" + Attributes(5) + "/>", false},
      {"spread over two tags", "<e" + Attributes(4) + "><f" + Attributes(4) + "/></e>", true},
      {"= in values", "<e a='=====' b=\"=====\"/>", true},
      {"> inside a value", "<e a='>'" + Attributes(4) + "/>", false},
      {"= in text", "<e>= = = = = = =</e>", true},
      {"= in a comment", "<!-- a=1 b=2 c=3 d=4 e=5 -->", true},
      {"comment ends, then a tag", "<!-- - -- --><e" + Attributes(5) + "/>", false},
      {"= in an instruction", "<?xml version='1.0' a=1 b=2 c=3 d=4?>", true},
      {"= in CDATA", "<e><![CDATA[ a=1 b=2 c=3 d=4 e=5 ]] ]]></e>", true},
      {"declaration counted as a tag", "<!DOCTYPE a=1 b=2 c=3 d=4 e=5>", false},
      {"a long text, then a tag", std::string(1000, 'x') + "=<e" + Attributes(5) + "/>", false},
      {"the other quote inside a value", "<e a=\"'='\" b='\"=\"'" + Attributes(3) + "/>", false},
      {"< inside a value", "<e a='<f b=1 c=2 d=3'" + Attributes(3) + "/>", true},
  };
  for (const GuardCase& c : cases) {
    std::optional<std::int64_t> firstOffset;  // where the refused tag began, byte by byte
    // Chunks of 1 and 3 bytes split marks such as <!-- and ]]> between calls, so the guard must
    // carry its state from one Feed to the next.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, c.text.size()}) {
      SCOPED_TRACE(std::string(c.label) + ", chunks of " + std::to_string(chunk));
      AttributeGuard guard(4);
      bool ok = true;
      // Feeding stops at the first refusal, and the last chunk is cut to what is left of the text.
      for (std::size_t at = 0; at < c.text.size() && ok; at += chunk)
        ok = guard.Feed(c.text.data() + at, std::min(chunk, c.text.size() - at));
      EXPECT_EQ(ok, c.accepted);
      EXPECT_EQ(guard.refused(), !c.accepted);
      // The first pass sets the offset the other chunk sizes must repeat; the next test checks an
      // actual value.
      if (!firstOffset) firstOffset = guard.offset();
      EXPECT_EQ(guard.offset(), *firstOffset);
    }
  }
}

TEST(AttributeGuard, ManyAttributesAreRefusedBeforeTheParserAndNamed) {
  const test::ScopedEnv dataDir("LTPK_DATA_DIR", std::string(LTPK_TEST_DATA_DIR));
  const test::ScopedTempDir dir;
  const std::string path = dir / "many.cr";
  // Ends right before the overfull tag, so its length, 77 bytes, is the offset the failure must
  // name.
  const std::string prefix = "<?xml version='1.0' encoding='Shift-JIS'?>\n<Lattice xmlns='x-schema:lattice'>";
  ASSERT_TRUE(test::WriteFileBytes(path, prefix + "<version" + Attributes(40000) + ">1</version></Lattice>"));
  // Clears what an earlier failure left, so the detail checked below comes from this open.
  ResetFailureDetail();
  HLXML xml;
  xml.SetPath(path);
  HLXMLDoc document;
  HLXMLNode node;
  try {
    xml.Open(document, node, kCairnDocumentKind);
    // Reached only if Open does not throw. The exception carries just the general error; the
    // precise reason is in the failure detail.
    ADD_FAILURE() << "opened";
  } catch (const CUAException& e) {
    EXPECT_EQ(e.index(), ua_error::kBadCairn);
  }
  EXPECT_EQ(LastFailureDetail().path, path);
  EXPECT_EQ(LastFailureDetail().reason, "an element holds more attributes than a Cairn has");
  EXPECT_EQ(LastFailureDetail().offset, static_cast<std::int64_t>(prefix.size()));

  // The reader refuses it the same way.
  ResetFailureDetail();
  // Unlike Open, the reader reports the refusal by returning 0. The reset before it keeps the
  // first refusal's identical detail from passing for this one.
  CUAData read;
  EXPECT_EQ(ReadDocumentFile(path, read), 0);
  EXPECT_EQ(LastFailureDetail().path, path);
  EXPECT_EQ(LastFailureDetail().reason, "an element holds more attributes than a Cairn has");
  EXPECT_EQ(LastFailureDetail().offset, static_cast<std::int64_t>(prefix.size()));
}

}  // namespace
}  // namespace ltc
