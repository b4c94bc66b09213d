#include "platform/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace ltc {

struct CleanupOnSignal::Node {
  std::string path;
  Kind kind;
  Node* prev = nullptr;
  Node* next = nullptr;
};

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The registered paths, newest first. Changed only with the signals blocked in
// the changing thread; the lock keeps a handler in another thread from walking
// a list in the middle of a change.
CleanupOnSignal::Node* g_head = nullptr;
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
// While a ProcessSignalHold lives: a signal caught meanwhile waits here.
std::atomic<bool> g_holding{false};
std::atomic<int> g_held{0};

class ListLock {
 public:
  ListLock() {
    while (g_lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~ListLock() { g_lock.clear(std::memory_order_release); }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  SignalBlock block_;  // taken before the lock, so that no handler here waits for it
};

sigset_t CleanupSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

void RemoveAll(CleanupOnSignal::Kind kind) {
  for (const CleanupOnSignal::Node* n = g_head; n; n = n->next)
    if (n->kind == kind) kind == CleanupOnSignal::Kind::kFile ? unlink(n->path.c_str()) : rmdir(n->path.c_str());
}

void OnSignal(int signal) {
  if (g_holding.load(std::memory_order_acquire)) {
    int none = 0;
    if (!g_held.compare_exchange_strong(none, signal, std::memory_order_acq_rel)) return;
    // The hold may have ended after the look above, its raise gone by already (a handler
    // on another thread): then no one would raise this one, and it ends the process here.
    int mine = signal;
    if (g_holding.load(std::memory_order_acquire) || !g_held.compare_exchange_strong(mine, 0, std::memory_order_acq_rel))
      return;
  }
  // The list is left locked: the process ends here.
  while (g_lock.test_and_set(std::memory_order_acquire)) {
  }
  RemoveAll(CleanupOnSignal::Kind::kFile);
  RemoveAll(CleanupOnSignal::Kind::kFolder);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // Delivered as soon as the handler returns and the signal is unblocked.
  raise(signal);
}

}  // namespace

SignalBlock::SignalBlock() {
  const sigset_t set = CleanupSignals();
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

SignalBlock::~SignalBlock() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

ProcessSignalHold::ProcessSignalHold() {
  g_holding.store(true, std::memory_order_release);
  // A handler that began before keeps the list locked while it ends the process:
  // then nothing of the step starts.
  const ListLock wait;
}

ProcessSignalHold::~ProcessSignalHold() {
  g_holding.store(false, std::memory_order_release);
  // Still blocked here: the signal waits until block_ goes, after this body.
  if (const int held = g_held.exchange(0, std::memory_order_acq_rel); held != 0) raise(held);
}

CleanupOnSignal::CleanupOnSignal(const std::string& path, Kind kind) : node_(std::make_unique<Node>()) {
  node_->path = path;
  node_->kind = kind;
  const ListLock lock;
  node_->next = g_head;
  if (g_head) g_head->prev = node_.get();
  g_head = node_.get();
}

CleanupOnSignal::CleanupOnSignal() = default;
CleanupOnSignal::CleanupOnSignal(CleanupOnSignal&& other) noexcept = default;

CleanupOnSignal& CleanupOnSignal::operator=(CleanupOnSignal&& other) noexcept {
  if (this != &other) {
    CleanupOnSignal gone(std::move(*this));
    node_ = std::move(other.node_);
  }
  return *this;
}

CleanupOnSignal::~CleanupOnSignal() {
  if (!node_) return;
  const ListLock lock;
  if (node_->prev) node_->prev->next = node_->next;
  else g_head = node_->next;
  if (node_->next) node_->next->prev = node_->prev;
}

void InstallSignalCleanup() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_mask = CleanupSignals();  // one cleanup at a time
  for (int s : kSignals) {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

}  // namespace ltc
