#pragma once
// The window program's own waits.

namespace ltpk {

inline constexpr int kMailHandOffWaitMs = 5000;   // the window waits this long for xdg-email's answer
inline constexpr int kProgressShowDelayMs = 500;  // long work shows its progress dialog after this

}  // namespace ltpk
