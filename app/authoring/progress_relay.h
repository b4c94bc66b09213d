#pragma once
// The library's progress hook handed to a SaveProgressSink for one piece of
// work (a save, a check of sources), and a stop the sink asked for noted.
#include "app/authoring/library_save.h"
#include "library/ltclib.h"

namespace ltpk {

class ProgressRelay {
 public:
  // Without a sink the hook is left alone.
  explicit ProgressRelay(SaveProgressSink* sink) : sink_(sink) {
    if (sink_) SetProgressHook(&ProgressRelay::Report, this);
  }
  ~ProgressRelay() {
    if (sink_) SetProgressHook(nullptr, nullptr);
  }
  ProgressRelay(const ProgressRelay&) = delete;
  ProgressRelay& operator=(const ProgressRelay&) = delete;

  bool stopped() const { return stopped_; }

 private:
  static int Report(long long done, long long total, void* context) {
    auto* self = static_cast<ProgressRelay*>(context);
    if (!self->stopped_ && !self->sink_->Continue(done, total)) self->stopped_ = true;
    return self->stopped_ ? 0 : 1;
  }

  SaveProgressSink* sink_;
  bool stopped_ = false;
};

}  // namespace ltpk
