// Inputs found by the fuzz targets of the URL parser and the item list, each
// reduced to its smallest form.
#include <gtest/gtest.h>

#include "app/authoring/url_parser.h"

namespace ltpk::test {
namespace {

// An FTP or HTTP URL without "//" once parsed as a server-less item.
TEST(FuzzFindingsTest, FtpOrHttpWithoutAuthorityIsMalformed) {
  for (const char* text : {"ftp:x", "http:x", "ftp:/example.com:2121/pub/", "HTTP:/x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseUrl(text).has_value());
  }
  // Other schemes without an authority stay as they were.
  ASSERT_TRUE(ParseUrl("news:x").has_value());
  EXPECT_EQ(ParseUrl("news:x")->object, "x");
}

}  // namespace
}  // namespace ltpk::test
