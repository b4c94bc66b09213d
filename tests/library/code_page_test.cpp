// The tools header's code page conversions for C callers: results into the caller's
// buffer, whole or not at all, and refusals of what the other side cannot carry.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "library/ltclib_tools.h"
#include "library_fixture.h"

namespace ltc::test {
namespace {

struct ConversionCase {
  const char* label;
  bool toCp932;          // ConvertUtf8ToCp932, else ConvertCp932ToUtf8
  std::string input;
  int size;              // of the buffer handed in
  int result;            // what the call returns
  std::string written;   // what the buffer holds afterwards
};
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.label; }

class CodePageConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CodePageConversionTest, WritesTheWholeResultOrNothing) {
  const ConversionCase& c = GetParam();
  std::string buffer(64, 'x');
  const int result = c.toCp932 ? ConvertUtf8ToCp932(c.input.c_str(), buffer.data(), c.size)
                               : ConvertCp932ToUtf8(c.input.c_str(), buffer.data(), c.size);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(std::string(buffer.c_str()), c.written);
  // Nothing beyond the buffer handed in is touched.
  EXPECT_EQ(buffer.substr(static_cast<std::size_t>(c.size), 4), "xxxx");
}

const std::string kNihonUtf8 = "\xe6\x97\xa5\xe6\x9c\xac";  // 日本
const std::string kNihonCp932 = Sjis("日本");

INSTANTIATE_TEST_SUITE_P(
    Tools, CodePageConversionTest,
    ::testing::Values(
        ConversionCase{"utf8_to_cp932", true, "a" + kNihonUtf8, 16, 5, "a" + kNihonCp932},
        ConversionCase{"cp932_to_utf8", false, kNihonCp932 + "b", 16, 7, kNihonUtf8 + "b"},
        ConversionCase{"exact_fit_with_terminator", true, kNihonUtf8, 5, 4, kNihonCp932},
        ConversionCase{"one_byte_short_writes_nothing", true, kNihonUtf8, 4, 4, ""},
        ConversionCase{"short_utf8_buffer_writes_nothing", false, kNihonCp932, 6, 6, ""},
        ConversionCase{"character_not_in_code_page_932", true, "\xf0\x9f\x98\x80", 16, LTC_TEXT_NOT_CONVERTED, ""},
        ConversionCase{"broken_utf8", true, "\xe6\x97", 16, LTC_TEXT_NOT_CONVERTED, ""},
        ConversionCase{"broken_cp932", false, "\x82", 16, LTC_TEXT_NOT_CONVERTED, ""},
        ConversionCase{"empty_text", false, "", 16, 0, ""}),
    [](const auto& row) { return std::string(row.param.label); });

// The C++ tools' conversions of a code, straight into a wiping holder.
TEST(SecretConversionTest, ConvertsBothWaysAndRefusesWhatTheOtherSideCannotCarry) {
  const std::string halfWidthKa = "\xb6";  // one CP932 byte, three UTF-8 bytes
  const struct {
    const char* label;
    bool toCp932;
    std::string input;
    std::optional<std::string> output;
  } cases[] = {
      {"ascii", true, "Kq8-zW3!", std::string("Kq8-zW3!")},
      {"utf8_to_cp932", true, "a" + kNihonUtf8, "a" + kNihonCp932},
      {"cp932_to_utf8", false, kNihonCp932 + "b", kNihonUtf8 + "b"},
      {"half_width_katakana_triples", false, halfWidthKa + halfWidthKa, std::string("\xef\xbd\xb6\xef\xbd\xb6")},
      {"empty", false, "", std::string()},
      {"not_in_code_page_932", true, "\xf0\x9f\x98\x80", std::nullopt},
      {"broken_cp932", false, "\x82", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<ltclib::SecretText> out =
        c.toCp932 ? ltclib::Utf8ToCp932Secret(c.input) : ltclib::Cp932ToUtf8Secret(c.input);
    ASSERT_EQ(out.has_value(), c.output.has_value()) << c.label;
    if (out) {
      EXPECT_EQ(static_cast<const std::string&>(*out), *c.output) << c.label;
    }
  }
}

TEST(CodePageConversionEdgeTest, NullTextIsRefusedAndNullBufferAsksTheLength) {
  char buffer[8] = "x";
  EXPECT_EQ(ConvertUtf8ToCp932(nullptr, buffer, sizeof buffer), LTC_TEXT_NOT_CONVERTED);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(ConvertCp932ToUtf8(nullptr, buffer, sizeof buffer), LTC_TEXT_NOT_CONVERTED);
  // The length alone, for a first call that sizes the buffer.
  EXPECT_EQ(ConvertCp932ToUtf8(Sjis("日本").c_str(), nullptr, 0), 6);
}

}  // namespace
}  // namespace ltc::test
