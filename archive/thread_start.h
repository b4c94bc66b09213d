#pragma once
// Starting the archive's threads. The system may refuse a thread (EAGAIN under
// the user's process limit): that is an answer, not an exception, so that each
// engine goes on with the threads it has, down to the caller's own.
#include <functional>
#include <optional>
#include <thread>

namespace ltc {

// |work| on a new thread; nothing, with |error| set to the system's errno, when
// the system refuses one. No memory for it still throws std::bad_alloc.
std::optional<std::thread> StartThread(std::function<void()> work, int& error);

// Fault injection for tests: after |starts| more starts, every start is refused
// with EAGAIN, as under a process limit; -1 (the default) refuses none.
void LimitThreadStarts(int starts);

}  // namespace ltc
