#include "archive/rekeying_sink.h"

#include <algorithm>

#include "platform/limits.h"

namespace ltc {

RekeyingSink::RekeyingSink(const CBlowfish* from, const CBlowfish* to, std::uint32_t keep, ByteSink& next,
                           ByteSink* plain, unsigned threads)
    : from_(from), to_(to), next_(next), plain_(plain), limited_(from != nullptr && keep != 0), remaining_(keep),
      jobs_(threads > 1 ? threads * kBlocksPerThread : 1) {
  if (threads > 1) pool_.emplace(threads);
}

// The pool goes first: its workers are joined before the jobs they work on.
RekeyingSink::~RekeyingSink() { pool_.reset(); }

// On a worker: the job's stored bytes deciphered in place, the ones that count enciphered.
void RekeyingSink::Transform(Job& job) const {
  if (from_) {
    std::fill(job.bytes.begin() + static_cast<std::ptrdiff_t>(job.used),
              job.bytes.begin() + static_cast<std::ptrdiff_t>(WholeBlowfishBlocks(job.used)), 0);
    from_->DecryptBuffer(job.bytes.data(), job.bytes.data(), static_cast<std::uint32_t>(job.used));
  }
  job.out = job.kept;
  if (to_) {
    job.enciphered.resize(WholeBlowfishBlocks(job.bytes.size()));
    job.out = to_->EncryptBuffer(job.bytes.data(), job.enciphered.data(), static_cast<std::uint32_t>(job.kept));
  }
}

void RekeyingSink::Submit() {
  Job& job = jobs_[filling_];
  job.kept = job.used;
  if (limited_) {
    job.kept = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, job.used));
    remaining_ -= job.kept;
  }
  job.busy = true;
  inFlight_.push_back(&job);
  if (pool_) {
    pool_->Submit([this, &job] {
      Transform(job);
      {
        const std::lock_guard lock(mutex_);
        job.busy = false;
      }
      done_.notify_all();
    });
  } else {
    Transform(job);
    job.busy = false;
  }
  filling_ = (filling_ + 1) % jobs_.size();
  if (inFlight_.size() == jobs_.size()) ok_ = PassOldest() && ok_;
  jobs_[filling_].used = 0;
}

// Waits for the oldest job in flight and passes its bytes on.
bool RekeyingSink::PassOldest() {
  Job& job = *inFlight_.front();
  inFlight_.pop_front();
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !job.busy; });
  }
  if (plain_ && job.kept > 0 && !plain_->Write(job.bytes.data(), job.kept)) return false;
  if (job.out == 0) return true;
  return next_.Write(to_ ? job.enciphered.data() : job.bytes.data(), job.out);
}

bool RekeyingSink::Write(const std::uint8_t* data, std::size_t size) { return WriteThroughRoom(data, size) && ok_; }

std::span<std::uint8_t> RekeyingSink::Room() {
  if (!ok_) return {};
  Job& job = jobs_[filling_];
  if (job.bytes.empty()) job.bytes.resize(kCipherBlockBytes);
  return {job.bytes.data() + job.used, job.bytes.size() - job.used};
}

bool RekeyingSink::Wrote(std::size_t size) {
  Job& job = jobs_[filling_];
  job.used += size;
  if (job.used == job.bytes.size()) Submit();
  return ok_;
}

bool RekeyingSink::Finish() {
  if (ok_ && jobs_[filling_].used > 0) Submit();
  while (ok_ && !inFlight_.empty()) ok_ = PassOldest();
  return ok_;
}

}  // namespace ltc
