#include "archive/entry_name.h"

#include "platform/cp932.h"

namespace ltc {
namespace {

constexpr unsigned char kDelete = 0x7F;

}  // namespace

bool IsCarriableEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsCp932LeadByte(c) && i + 1 < name.size()) {
      ++i;  // the trail byte belongs to the character
      continue;
    }
    if (c < 0x20 || c == kDelete || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

}  // namespace ltc
