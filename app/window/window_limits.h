#pragma once
// The window program's own waits and limits.
#include <cstddef>

namespace ltpk {

inline constexpr int kMailHandOffWaitMs = 5000;   // the window waits this long for xdg-email's answer
inline constexpr int kProgressShowDelayMs = 500;  // long work shows its progress dialog after this
inline constexpr std::size_t kRemovedRunsTold = 64;  // more runs of deleted rows reset the list view

}  // namespace ltpk
