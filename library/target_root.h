#pragma once
// The stored "TargetRoot" text: read at start, written at exit.
#include <string>
#include <string_view>

namespace ltc {

// The stored text (CP932), or the default text when nothing usable is stored.
std::string ReadTargetRoot();
// Stores |text| (CP932); a store that cannot be written is dropped.
void WriteTargetRoot(std::string_view text);

}  // namespace ltc
