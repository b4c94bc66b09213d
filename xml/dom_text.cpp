#include "xml/dom_text.h"

#include "model/exceptions.h"
#include "platform/cp932.h"
#include "platform/failure_detail.h"
#include "platform/limits.h"
#include "xml/hlxml.h"

namespace ltc {
namespace {

constexpr std::string_view kTooLongReason = "longer than the 259 characters a text of a document may hold";
constexpr std::string_view kNotWritableReason =
    "holds a character that a document cannot carry (a control character, or one outside code page 932)";

[[noreturn]] void RaiseBadText() { throw CUAException(ua_error::kBadCairn); }

[[noreturn]] void RaiseBadText(std::string_view cp932, ItemProblem problem) {
  NoteItemFailure(cp932, problem, problem == ItemProblem::kTextTooLong ? kTooLongReason : kNotWritableReason);
  RaiseBadText();
}

// XML 1.0 carries no C0 control character but tab, line feed and carriage
// return: a text holding one would be saved into a file that cannot be read back.
bool HasForbiddenControl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
  return false;
}

std::string Convert(std::string_view cp932) {
  auto utf8 = Cp932ToUtf8(cp932);
  if (!utf8 || HasForbiddenControl(*utf8)) RaiseBadText(cp932, ItemProblem::kTextNotWritable);
  return std::move(*utf8);
}

}  // namespace

std::size_t Utf16Units(std::string_view utf8) {
  std::size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
  }
  return units;
}

std::string ToDomText(std::string_view cp932) {
  // Every CP932 byte gives at least one UTF-16 unit or half of one, so a text of
  // more than twice the limit in bytes cannot fit: refuse it before converting.
  if (cp932.size() > 2 * kMaxDomTextUnits) RaiseBadText(cp932, ItemProblem::kTextTooLong);
  std::string utf8 = Convert(cp932);
  if (Utf16Units(utf8) > kMaxDomTextUnits) RaiseBadText(cp932, ItemProblem::kTextTooLong);
  return utf8;
}

std::string FromDomText(std::string_view utf8) {
  auto cp932 = Utf8ToCp932(utf8);
  if (!cp932) RaiseBadText();
  return std::move(*cp932);
}

std::u16string ToWide(std::string_view cp932) {
  const std::string utf8 = ToDomText(cp932);
  auto wide = Cp932ToUtf16(cp932);
  if (!wide) RaiseBadText();
  return std::move(*wide);
}

}  // namespace ltc
