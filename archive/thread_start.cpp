/*
 * Turns the system's refusal of a thread into an errno value, after consulting an atomic counter
 * that can refuse the start first.
 */
#include "archive/thread_start.h"

#include <atomic>
#include <cerrno>
#include <system_error>

namespace ltc {
namespace {

std::atomic<int> g_startsLeft{-1};

// Takes one start from the test's limit; false when none is left.
bool TakeStart() {
  int left = g_startsLeft.load();
  while (left >= 0) {
    if (left == 0) return false;
    // A failed exchange reloads left, so the loop tests for zero again and never takes more starts
    // than remain.
    if (g_startsLeft.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}

}  // namespace

std::optional<std::thread> StartThread(std::function<void()> work, int& error) {
  if (!TakeStart()) {
    error = EAGAIN;
    return std::nullopt;
  }
  try {
    return std::thread(std::move(work));
  } catch (const std::system_error& e) {
    error = e.code().value();
    return std::nullopt;
  }
}

void LimitThreadStarts(int starts) { g_startsLeft.store(starts < 0 ? -1 : starts); }

}  // namespace ltc
