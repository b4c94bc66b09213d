// The public face of a file edited in place.
#include "library/ltclib_tools.h"
#include "platform/edited_file.h"

namespace ltclib {

std::optional<EditLock> EditLock::Take(const std::string& path) {
  std::unique_ptr<ltc::EditedFile> file = ltc::EditedFile::Lock(path);
  if (!file) return std::nullopt;
  return EditLock(std::move(file));
}

EditLock::EditLock(std::unique_ptr<ltc::EditedFile> file) : file_(std::move(file)) {}
EditLock::EditLock(EditLock&& other) noexcept = default;
EditLock& EditLock::operator=(EditLock&& other) noexcept = default;
EditLock::~EditLock() = default;

bool EditLock::Unchanged() const { return file_ && file_->Unchanged(); }

}  // namespace ltclib
