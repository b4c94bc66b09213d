#pragma once
// Texts across the DOM boundary: CP932 inside the library, UTF-8 inside libxml2.
#include <string>
#include <string_view>

namespace ltc {

// The DOM (UTF-8) form of a CP932 text under the rule of ToWide: raises
// CUAException 0 when the text does not convert, needs more than 259 UTF-16
// units, or holds a control character that XML cannot carry.
std::string ToDomText(std::string_view cp932);
// The CP932 form of a DOM text, any length; raises CUAException 0 when it has none.
std::string FromDomText(std::string_view utf8);

// UTF-16 units of a UTF-8 text.
std::size_t Utf16Units(std::string_view utf8);

}  // namespace ltc
