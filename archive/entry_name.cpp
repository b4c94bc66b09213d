/*
 * Decides whether a CP932 name can serve as a single file name, walking it by character rather
 * than by byte.
 */
#include "archive/entry_name.h"

#include <climits>

#include "platform/cp932.h"
#include "platform/file_paths.h"
#include "platform/limits.h"

namespace ltc {
namespace {

constexpr unsigned char kDelete = 0x7F;
static_assert(kFileNameBytes == NAME_MAX);

}  // namespace

bool IsPlainEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A lead byte at the very end has no trail byte and is tested like a single byte.
    if (IsCp932LeadByte(c) && i + 1 < name.size()) {
      ++i;  // the trail byte belongs to the character
      continue;
    }
    if (c < 0x20 || c == kDelete || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool IsCarriableEntryName(std::string_view name) {
  if (!IsPlainEntryName(name)) return false;
  const std::optional<std::string> fileName = ToFileSystemPath(name);
  // Measured after conversion, as UTF-8 may need more bytes than CP932.
  return fileName && fileName->size() <= kFileNameBytes;
}

}  // namespace ltc
