// Carriage returns in the texts of a document: what saves with 1 loads back
// with the same texts, in a plain Cairn and in an archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fault_fixture.h"

namespace ltc::test {
namespace {

class CarriageReturnTest : public FaultTest {};

struct TextCase {
  const char* label;
  int property;  // of the document
  std::string text;
  std::string loaded;  // what the load gives back
};

TEST_F(CarriageReturnTest, TextsComeBackAsSaved) {
  const TextCase cases[] = {
      {"name with CR", LTC_PROP_NAME, "a\rb", "a\rb"},
      {"name with CR LF", LTC_PROP_NAME, "a\r\nb", "a\r\nb"},
      {"name with LF", LTC_PROP_NAME, "a\nb", "a\nb"},
      {"name ending in CR", LTC_PROP_NAME, "ab\r", "ab\r"},
      {"creator with CR", LTC_PROP_CREATOR, "c\rd", "c\rd"},
      {"comment with CR LF", LTC_PROP_COMMENT, "x\r\ny\r\n", "x\r\ny\r\n"},
      {"comment with CR", LTC_PROP_COMMENT, "x\ry", "x\ry"},
      {"comment with CR CR LF", LTC_PROP_COMMENT, "x\r\r\ny", "x\r\r\ny"},
      // The comment's rule: a line feed is read as CR LF.
      {"comment with LF", LTC_PROP_COMMENT, "x\ny", "x\r\ny"},
  };
  for (const TextCase& c : cases) {
    for (const int kind : {1, 2}) {
      SCOPED_TRACE(std::string(c.label) + ", save kind " + std::to_string(kind));
      ops.ClearDocument(handle);
      BuildDocument();
      ASSERT_EQ(ops.SetTextProperty(handle, document, c.property, c.text.c_str()), 1);
      const std::string path = work / (kind == 1 ? "doc.cr" : "doc.cra");
      ASSERT_EQ(ops.SaveDocument(handle, document, path.c_str(), kind), 1);
      ASSERT_EQ(kind == 1 ? ops.LoadDocument(handle, path.c_str())
                          : ops.LoadArchive(handle, path.c_str(), (work / "out").c_str()),
                1);
      const int loaded = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
      EXPECT_EQ(Text(loaded, c.property), c.loaded);
    }
  }
}

// An attachment name becomes a file name when unpacked: a control character in
// it, a carriage return as any other, is refused at save as at load.
TEST_F(CarriageReturnTest, AttachmentNamedWithCrIsRefusedAtSave) {
  BuildDocument({MakeFile("a\rb.txt", 500)});
  const std::string archive = work / "doc.cra";
  EXPECT_EQ(ops.SaveDocument(handle, document, archive.c_str(), 2), 0);
  EXPECT_FALSE(std::filesystem::exists(archive));
}

}  // namespace
}  // namespace ltc::test
