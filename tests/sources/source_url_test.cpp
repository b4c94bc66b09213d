// The URL a file of a source is asked for under, and the masking of traces.
#include <gtest/gtest.h>

#include "sources/source_url.h"
#include "sources/trace_mask.h"

namespace ltc {
namespace {

struct AddressCase {
  Protocol protocol;
  const char* server;
  int port;
  const char* remoteFolder;  // null: none
  Method method;
  const char* remoteName;
  const char* url;      // null: no address
  const char* pattern;
};

class AddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, FormsTheClientsUrl) {
  const AddressCase& c = GetParam();
  Source source;
  source.protocol = c.protocol;
  source.serverName = c.server;
  source.port = c.port;
  FileList list;
  list.hasRemoteFolder = c.remoteFolder != nullptr;
  if (c.remoteFolder) list.remoteFolder = c.remoteFolder;
  list.method = c.method;
  File file;
  file.remoteName = c.remoteName;
  const std::optional<FileAddress> address = AddressOf(source, list, file);
  if (!c.url) {
    EXPECT_FALSE(address);
    return;
  }
  ASSERT_TRUE(address);
  EXPECT_EQ(address->url, c.url);
  EXPECT_EQ(address->pattern, c.pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AddressTest,
    testing::Values(
        AddressCase{Protocol::kHttp, "example.org", -1, nullptr, Method::kGet, "/pub/a.zip", "http://example.org/pub/a.zip", ""},
        AddressCase{Protocol::kHttp, "example.org", 8080, nullptr, Method::kGet, "a.zip", "http://example.org:8080/a.zip", ""},
        AddressCase{Protocol::kFtp, "example.org", 21, "/pub/", Method::kGet, "/a.zip", "ftp://example.org:21/pub/a.zip", ""},
        AddressCase{Protocol::kFtp, "example.org", 0, "pub", Method::kGet, "a b.zip", "ftp://example.org/pub/a%20b.zip", ""},
        AddressCase{Protocol::kFtp, "example.org", -1, "/pub", Method::kMget, "*.zip", "ftp://example.org/pub/", "*.zip"},
        AddressCase{Protocol::kFtp, "example.org", -1, nullptr, Method::kMget, "/pub/x/*.txt", "ftp://example.org/pub/x/", "*.txt"},
        // An HTTP list has no method: mget means nothing there.
        AddressCase{Protocol::kHttp, "example.org", -1, nullptr, Method::kMget, "/a.cgi?id=3", "http://example.org/a.cgi?id=3", ""},
        AddressCase{Protocol::kHttp, "::1", 81, nullptr, Method::kGet, "/a", "http://[::1]:81/a", ""},
        AddressCase{Protocol::kHttp, "", -1, nullptr, Method::kGet, "/a", nullptr, ""},
        AddressCase{Protocol::kHttp, "user@example.org", -1, nullptr, Method::kGet, "/a", nullptr, ""},
        AddressCase{Protocol::kAttachment, "example.org", -1, nullptr, Method::kGet, "/a", nullptr, ""}));

TEST(UrlPathTest, EncodesWhatAUrlCannotCarry) {
  EXPECT_EQ(UrlPath("/a b/c%20d/100%"), "/a%20b/c%20d/100%25");
  EXPECT_EQ(UrlPath("\\pub\\file"), "/pub/file");
  EXPECT_EQ(UrlPath("/\xE8\xA1\xA8.txt"), "/%E8%A1%A8.txt");
  EXPECT_EQ(UrlPath("/a\"<>`{}|^\x01"), "/a%22%3C%3E%60%7B%7D%7C%5E%01");
}

TEST(UrlPathTest, CodePage932NamesGoAsUtf8) {
  Source source;
  source.serverName = "example.org";
  FileList list;
  File file;
  file.remoteName = "/\x95\x5C.txt";  // 表, whose second byte is a backslash
  const std::optional<FileAddress> address = AddressOf(source, list, file);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->url, "http://example.org/%E8%A1%A8.txt");
}

TEST(TraceMaskTest, MasksEveryPassword) {
  const std::vector<std::string_view> secrets = {"s3cret-pw", "proxy-pw"};
  EXPECT_EQ(MaskTraceLine("PASS s3cret-pw", secrets), "PASS ****");
  EXPECT_EQ(MaskTraceLine("pass anything", {}), "pass ****");
  EXPECT_EQ(MaskTraceLine("Authorization: Basic YWxpY2U6czNjcmV0", {}), "Authorization: Basic ****");
  EXPECT_EQ(MaskTraceLine("Proxy-Authorization: Basic eHl6", {}), "Proxy-Authorization: Basic ****");
  EXPECT_EQ(MaskTraceLine("said s3cret-pw and proxy-pw twice s3cret-pw", secrets),
            "said **** and **** twice ****");
  EXPECT_EQ(MaskTraceLine("USER alice", secrets), "USER alice");
}

}  // namespace
}  // namespace ltc
