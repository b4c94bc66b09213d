#pragma once
// What the document writer and the archive writer will take, tested before an item
// reaches the list or a build reaches the library.
#include <string_view>

namespace ltpk {

// True when the CP932 text converts and needs at most 259 UTF-16 units, the most
// a text of the document may hold.
bool FitsDocumentText(std::string_view cp932);

}  // namespace ltpk
