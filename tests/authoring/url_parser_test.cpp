#include "app/authoring/url_parser.h"

#include <gtest/gtest.h>

#include "test_env.h"

namespace ltpk::test {
namespace {

using ltc::test::Sjis;

struct UrlCase {
  const char* text;  // UTF-8, converted to CP932 for the parser
  bool ok;
  std::uint32_t type;
  const char* server;
  const char* object;  // UTF-8
  std::uint16_t port;
};

TEST(ParseUrlTest, Table) {
  const UrlCase cases[] = {
      {"ftp://ftp.example.jp/pub/a.zip", true, kServiceFtp, "ftp.example.jp", "/pub/a.zip", 21},
      {"http://www.example.jp/dir/file.zip?x=1#top", true, kServiceHttp, "www.example.jp", "/dir/file.zip?x=1#top", 80},
      {"HTTP://WWW.Example.JP:8080/A.ZIP", true, kServiceHttp, "WWW.Example.JP", "/A.ZIP", 8080},
      {"http://host", true, kServiceHttp, "host", "/", 80},
      {"http://host?q", true, kServiceHttp, "host", "/?q", 80},
      {"http://host:/x", true, kServiceHttp, "host", "/x", 80},
      {"ftp://user:secret@host/x", true, kServiceFtp, "host", "/x", 21},
      {"http://[::1]:81/x", true, kServiceHttp, "[::1]", "/x", 81},
      {"http://host/日本語/ソフト.zip", true, kServiceHttp, "host", "/日本語/ソフト.zip", 80},
      {"https://host/x", true, kServiceHttps, "host", "/x", 443},
      {"gopher://host/x", true, kServiceGopher, "host", "/x", 70},
      {"mailto:someone@example.jp", true, kServiceMailto, "", "someone@example.jp", 0},
      {"news:comp.lang", true, kServiceNews, "", "comp.lang", 0},
      {"zz://host/x", true, kServiceUnknown, "host", "/x", 0},
      {"/home/user/a b.txt", true, kServiceFile, "", "/home/user/a b.txt", 0},
      {"/home/user/ソ\\表.txt", true, kServiceFile, "", "/home/user/ソ\\表.txt", 0},
      {"file:///home/user/a%20b.txt", true, kServiceFile, "", "/home/user/a b.txt", 0},
      {"file://localhost/tmp/%E3%81%82.txt", true, kServiceFile, "", "/tmp/あ.txt", 0},
      {"file:/tmp/x", true, kServiceFile, "", "/tmp/x", 0},
      {"FILE:///tmp/x", true, kServiceFile, "", "/tmp/x", 0},
      // Refused.
      {"", false, 0, "", "", 0},
      {"not a url", false, 0, "", "", 0},
      {"relative/path.txt", false, 0, "", "", 0},
      {"c:\\x", false, 0, "", "", 0},
      {"http://", false, 0, "", "", 0},
      {"http:///x", false, 0, "", "", 0},
      {"http://user@/x", false, 0, "", "", 0},
      {"http://host:0/x", false, 0, "", "", 0},
      {"http://host:65536/x", false, 0, "", "", 0},
      {"http://host:8a/x", false, 0, "", "", 0},
      {"http://host/a b", false, 0, "", "", 0},
      {"http://[::1/x", false, 0, "", "", 0},
      {"http://host/a\nhttp://host/b", false, 0, "", "", 0},
      {"/tmp/a\tb", false, 0, "", "", 0},
      {"file://otherhost/tmp/x", false, 0, "", "", 0},
      {"file://tmp", false, 0, "", "", 0},
      {"file:///tmp/%zz", false, 0, "", "", 0},
      {"file:///tmp/%0a", false, 0, "", "", 0},
      {"file:///tmp/%F0%9F%98%80", false, 0, "", "", 0},  // outside code page 932
      {"mailto:", false, 0, "", "", 0},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = ParseUrl(Sjis(c.text));
    ASSERT_EQ(url.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(url->serviceType, c.type);
    EXPECT_EQ(url->server, Sjis(c.server));
    EXPECT_EQ(url->object, Sjis(c.object));
    EXPECT_EQ(url->port, c.port);
  }
}

TEST(ParseUrlTest, TrailByteAtSignIsNoUserPart) {
  // The ideographic space 0x81 0x40 ends in the byte of "@"; it must not split the authority.
  const std::string host = Sjis("ホスト") + "\x81\x40" + "x";
  const auto url = ParseUrl("http://" + host + "/a");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->server, host);
}

TEST(FileNameFromUrlTest, Table) {
  struct Case {
    std::string url;
    bool ok;
    std::string name;
  };
  const Case cases[] = {
      {"http://server/dir/file.zip?x=1", true, "file.zip"},
      {"http://server/dir/", true, ""},
      {"ftp://server", true, "server"},
      {"http://server/a/b#frag/c", true, "b"},
      {"http://server/a?q=/x", true, "a"},
      {"plain", true, "plain"},
      {"", false, "untouched"},
      {"http://s/" + std::string(251, 'a'), true, std::string(251, 'a')},  // 260 bytes
      {"http://s/" + std::string(252, 'a'), false, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.size());
    std::string name = "untouched";
    ASSERT_EQ(FileNameFromUrl(c.url, &name), c.ok);
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace ltpk::test
