// Sources are formed per server and port; a port other than the protocol's
// default reaches the document and comes back from a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixture.h"

namespace ltpk::test {
namespace {

struct PortCase {
  const char* label;
  std::vector<std::string> items;
  std::vector<std::string> sources;  // "server port files" of each source, in order; port -1: none set
};

class SourcePortTest : public BuildTest {
 protected:
  // The sources of |h| as "server port file-count", the document's first task.
  std::vector<std::string> Sources(LTCHandle h) {
    std::vector<std::string> lines;
    const int doc = ops.GetChildId(h, -1, LTC_KIND_DOCUMENT, 0);
    const int task = ops.GetChildId(h, doc, LTC_KIND_TASK, 0);
    for (int s = 0; s < ops.GetChildCount(h, task, LTC_KIND_SOURCE); ++s) {
      const int source = ops.GetChildId(h, task, LTC_KIND_SOURCE, s);
      const int fileList = ops.GetChildId(h, source, LTC_KIND_FILE_LIST, 0);
      lines.push_back(Text(h, source, LTC_PROP_SERVER_NAME) + " " + std::to_string(Int(h, source, LTC_PROP_PORT)) +
                      " " + std::to_string(ops.GetChildCount(h, fileList, LTC_KIND_FILE)));
    }
    return lines;
  }
};

TEST_F(SourcePortTest, OneSourcePerServerAndPort) {
  const PortCase cases[] = {
      {"default ports set none", {"http://h/a", "http://h:80/b", "ftp://f/c", "ftp://f:21/d"}, {"f -1 2", "h -1 2"}},
      {"another port is a source of its own",
       {"http://example.com/a.zip", "http://example.com:8080/dir/c.txt"},
       {"example.com -1 1", "example.com 8080 1"}},
      {"ftp on another port", {"ftp://f:2121/a", "ftp://f:2121/b"}, {"f 2121 2"}},
      {"the http port under ftp is not its default", {"ftp://f:80/a"}, {"f 80 1"}},
  };
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.label);
    list.RemoveAll();
    for (const std::string& item : c.items) ASSERT_TRUE(list.AddItem(item)) << item;
    const std::string path = out / "doc.cr";
    ASSERT_TRUE(Build(path));
    // Sources are linked in the order the build makes them: FTP first, then HTTP.
    const LTCHandle loaded = ops.CreateLibrary();
    ASSERT_EQ(ops.LoadDocument(loaded, path.c_str()), 1);
    EXPECT_EQ(Sources(loaded), c.sources);
    ops.DestroyLibrary(loaded);
  }
}

}  // namespace
}  // namespace ltpk::test
