#pragma once
// Small steps shared by the parts of the Cairn reader.
#include <string>
#include <string_view>

#include "xml/cairn_values.h"
#include "xml/captured_element.h"

namespace ltc {

// A decimal number as the C library's atol reads it: leading white space, a
// sign, digits up to the first other byte; 0 without digits. Saturates.
long long DecimalOf(std::string_view text);
// DecimalOf clamped to the range of int.
int IntOf(std::string_view text);

// The text of child |name| of |parent|, or an empty text without one.
std::string ChildTextOr(const CapturedElement& parent, std::string_view name);
// The value of attribute |name|, empty without one.
std::string AttributeOf(const CapturedElement& element, std::string_view name);
// 1 when attribute |name| is exactly "yes", else 0.
int YesFlag(const CapturedElement& element, std::string_view name);
// The value named by attribute |name|; the enumeration's 0 for another text or none.
template <class E>
E CodedAttribute(const CapturedElement& element, std::string_view name) {
  return ValueNamed<E>(AttributeOf(element, name)).value_or(E{});
}

}  // namespace ltc
