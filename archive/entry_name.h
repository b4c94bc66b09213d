#pragma once
// Attachment names are file names inside the extraction folder and nothing more.
#include <string_view>

namespace ltc {

// False for an empty name, ".", "..", and a name holding a control character
// (C0, NUL included, or DEL), a slash, a backslash (a CP932 trail byte 0x5C is
// no backslash) or a colon.
bool IsPlainEntryName(std::string_view cp932Name);

// A plain name whose file-system form (UTF-8) can be made and is no longer than
// a file name may be (kFileNameBytes).
bool IsCarriableEntryName(std::string_view cp932Name);

}  // namespace ltc
