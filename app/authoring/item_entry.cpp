#include "app/authoring/item_entry.h"

#include "library/ltclib_tools.h"

namespace ltpk {

std::string ItemEntry::SaveNameUtf8() const { return ltclib::Cp932ToUtf8OrRaw(saveName); }

std::string ItemEntry::SourceUtf8() const { return ltclib::Cp932ToUtf8OrRaw(source); }

}  // namespace ltpk
