#include "app/authoring/item_entry.h"

#include "platform/cp932.h"

namespace ltpk {

std::string ItemEntry::SaveNameUtf8() const { return ltc::Cp932ToUtf8OrRaw(saveName); }

std::string ItemEntry::SourceUtf8() const { return ltc::Cp932ToUtf8OrRaw(source); }

}  // namespace ltpk
