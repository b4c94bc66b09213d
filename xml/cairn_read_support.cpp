/*
 * Turns the children and attributes of captured elements into the strings, numbers and flags that
 * the reader's parts store. A missing child or attribute becomes an empty text, which the number
 * functions read as 0.
 */
#include "xml/cairn_read_support.h"

#include <climits>

namespace ltc {

long long DecimalOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned long long magnitude = 0;
  constexpr unsigned long long kLimit = static_cast<unsigned long long>(LLONG_MAX) + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // The test comes before the multiplication so that this cannot wrap: after 922337203685477580
    // a digit 8 gives exactly kLimit, a 9 would pass it and saturates, and further digits keep it
    // there.
    magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
  }
  if (negative) return magnitude >= kLimit ? LLONG_MIN : -static_cast<long long>(magnitude);
  return magnitude >= kLimit ? LLONG_MAX : static_cast<long long>(magnitude);
}

int IntOf(std::string_view text) {
  const long long value = DecimalOf(text);
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

std::string ChildTextOr(const CapturedElement& parent, std::string_view name) {
  std::string text;
  GetChildText(parent, name, text);
  return text;
}

std::string AttributeOf(const CapturedElement& element, std::string_view name) {
  std::string text;
  element.GetAttr(name, text);
  return text;
}

int YesFlag(const CapturedElement& element, std::string_view name) { return AttributeOf(element, name) == kYes ? 1 : 0; }

}  // namespace ltc
