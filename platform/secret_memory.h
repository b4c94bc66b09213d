#pragma once
// Codes and passwords in memory: kept out of core dumps while held, and wiped
// once used.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/limits.h"

namespace ltc {

// While at least one hold is taken the process is not dumpable (prctl
// PR_SET_DUMPABLE 0: no core file, no ptrace by other users); when the last
// one is given back, the process is as dumpable as it was before the first.
void HoldSecrets();
void ReleaseSecrets();

// One hold for the object's life (and one for each copy).
class SecretHold {
 public:
  SecretHold() { HoldSecrets(); }
  SecretHold(const SecretHold&) { HoldSecrets(); }
  SecretHold& operator=(const SecretHold&) = default;
  ~SecretHold() { ReleaseSecrets(); }
};

// Overwrites |size| bytes with zeros in a way the compiler may not drop.
void WipeBytes(void* bytes, std::size_t size);
// Overwrites every byte |text| holds room for (its capacity) and empties it.
void WipeText(std::string& text);

// An encryption code of at most kCodeBytes bytes in a buffer of its own (never
// on the heap): wiped whenever it changes or goes, a copy moved from is wiped
// too, and the process holds its secrets (HoldSecrets) while one is held.
class HeldCode {
 public:
  HeldCode() = default;
  HeldCode(const HeldCode& other) { Set(other.view()); }
  HeldCode(HeldCode&& other) noexcept : HeldCode(static_cast<const HeldCode&>(other)) { other.Clear(); }
  HeldCode& operator=(const HeldCode& other);
  HeldCode& operator=(HeldCode&& other) noexcept;
  ~HeldCode() { Clear(); }

  // Holds |code| (empty: nothing); false, holding nothing, when it is longer
  // than kCodeBytes.
  bool Set(std::string_view code);
  void Clear();

  std::string_view view() const { return {bytes_.data(), size_}; }
  const char* data() const { return bytes_.data(); }
  int length() const { return static_cast<int>(size_); }
  bool empty() const { return size_ == 0; }

 private:
  std::array<char, kCodeBytes> bytes_{};
  std::size_t size_ = 0;
  std::optional<SecretHold> hold_;
};

}  // namespace ltc
