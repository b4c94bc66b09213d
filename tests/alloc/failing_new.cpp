// Replaces the global operator new and delete (not the aligned forms, which
// keep their own pair) with malloc and free, a countdown and a count.
#include "failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_countdown{0};
std::atomic<bool> g_failed{false};
std::atomic<long> g_live{0};

// Null when the countdown reaches this allocation.
void* Allocate(std::size_t size) noexcept {
  if (g_countdown.load() > 0 && g_countdown.fetch_sub(1) == 1) {
    g_failed = true;
    return nullptr;
  }
  void* p = std::malloc(size ? size : 1);
  if (p) ++g_live;
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  --g_live;
  std::free(p);
}

}  // namespace

namespace ltc::test {

void FailAllocation(long n) {
  g_failed = false;
  g_countdown = n;
}

bool AllocationFailed() { return g_failed; }

long LiveAllocations() { return g_live; }

}  // namespace ltc::test

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
