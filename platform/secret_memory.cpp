#include "platform/secret_memory.h"

#include <sys/prctl.h>

#include <cstring>
#include <mutex>

namespace ltc {
namespace {

std::mutex g_holdLock;
int g_holds = 0;
int g_dumpableBefore = 1;

}  // namespace

void HoldSecrets() {
  const std::lock_guard<std::mutex> lock(g_holdLock);
  // Only the step from 0 to 1 saves the flag; a second hold would save the 0 set here.
  if (g_holds++ == 0) {
    g_dumpableBefore = prctl(PR_GET_DUMPABLE);
    prctl(PR_SET_DUMPABLE, 0);
  }
}

void ReleaseSecrets() {
  const std::lock_guard<std::mutex> lock(g_holdLock);
  // A failed PR_GET_DUMPABLE left -1, and 0 needs no restoring.
  if (--g_holds == 0 && g_dumpableBefore > 0) prctl(PR_SET_DUMPABLE, g_dumpableBefore);
}

void WipeBytes(void* bytes, std::size_t size) {
  if (bytes && size > 0) explicit_bzero(bytes, size);
}

void WipeText(std::string& text) {
  WipeBytes(text.data(), text.capacity());
  text.clear();
}

HeldCode& HeldCode::operator=(const HeldCode& other) {
  if (this != &other) Set(other.view());
  return *this;
}

HeldCode& HeldCode::operator=(HeldCode&& other) noexcept {
  if (this != &other) {
    Set(other.view());
    other.Clear();
  }
  return *this;
}

bool HeldCode::Set(std::string_view code) {
  if (code.size() > bytes_.size()) {
    Clear();
    return false;
  }
  if (code.empty()) {
    Clear();
    return true;
  }
  if (!hold_) hold_.emplace();
  std::memmove(bytes_.data(), code.data(), code.size());  // |code| may lie in this buffer
  WipeBytes(bytes_.data() + code.size(), bytes_.size() - code.size());
  size_ = code.size();
  return true;
}

void HeldCode::Clear() {
  WipeBytes(bytes_.data(), bytes_.size());
  size_ = 0;
  hold_.reset();
}

}  // namespace ltc
