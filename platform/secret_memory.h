#pragma once
// Codes and passwords in memory: kept out of core dumps while held, and wiped
// once used.
#include <cstddef>
#include <string>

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

}  // namespace ltc
