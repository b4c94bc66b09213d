/*
 * Binds the library's operation table, creates a handle through it and checks the interface
 * version, in that order since the later calls go through the bound table. A session handed out by
 * Open holds a handle until its destructor releases it. Names are UTF-8 outside and code page 932
 * towards the library.
 */
#include "app/authoring/library_session.h"

#include <array>

#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {

namespace {
constexpr int kBinderNotLoaded = 100;  // the binder's code for a module it could not load
}

std::unique_ptr<LibrarySession> LibrarySession::Open(std::string* failure) {
  std::unique_ptr<LibrarySession> session(new LibrarySession);
  void* module = nullptr;
  int errorCode = 0;
  if (!BindOperations("LTCLIBPR.dll", &module, &session->ops_, &errorCode)) {
    if (failure) *failure = text::Tr(errorCode == kBinderNotLoaded ? text::kLibraryNotLoaded : text::kLibraryInvalid);
    return nullptr;
  }
  session->handle_ = session->ops_.CreateLibrary();
  // Returning early destroys the session, so a handle created before a failed version check is
  // still released.
  if (!session->handle_ ||
      !session->ops_.CheckLibraryVersion(LTC_VERSION_MAJOR, LTC_VERSION_MINOR, LTC_VERSION_BUILD)) {
    if (failure) *failure = text::Tr(text::kWrongLibraryVersion);
    return nullptr;
  }
  session->ops_.PrepareLibrary(session->handle_);
  return session;
}

LibrarySession::~LibrarySession() {
  if (handle_) ops_.DestroyLibrary(handle_);
}

std::string LibrarySession::StoredName() const {
  std::array<char, LTC_MAX_TEXT_BYTES + 1> buffer{};
  ops_.GetTargetRoot(handle_, buffer.data(), static_cast<int>(LTC_MAX_TEXT_BYTES));
  return ltclib::Cp932ToUtf8OrRaw(buffer.data());
}

void LibrarySession::StoreName(std::string_view name) const {
  if (name.empty()) return;
  const auto cp932 = ltclib::Utf8ToCp932(name);
  if (!cp932) return;
  // A 260-byte buffer with its terminating zero.
  std::array<char, LTC_MAX_TEXT_BYTES> buffer{};
  // One byte fewer than the buffer holds, so the zeroed last byte still ends the text.
  const std::string_view kept = ltclib::Cp932Prefix(*cp932, LTC_MAX_TEXT_BYTES - 1);
  kept.copy(buffer.data(), kept.size());
  ops_.SetTargetRoot(handle_, buffer.data());
}

}  // namespace ltpk
