#include "archive/parallel_decrypting_sink.h"

#include <algorithm>

#include "platform/limits.h"

namespace ltc {

ParallelDecryptingSink::ParallelDecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep,
                                               unsigned threads)
    : cipher_(cipher), next_(next), limited_(keep != 0), remaining_(keep),
      jobs_(std::max(1u, threads) * kBlocksPerThread), pool_(std::max(1u, threads)) {}

void ParallelDecryptingSink::Submit() {
  Job& job = jobs_[filling_];
  job.busy = true;
  inFlight_.push_back(&job);
  pool_.Submit([this, &job] {
    const std::size_t whole = WholeBlowfishBlocks(job.used);
    std::fill(job.bytes.begin() + static_cast<std::ptrdiff_t>(job.used),
              job.bytes.begin() + static_cast<std::ptrdiff_t>(whole), 0);
    cipher_.DecryptBuffer(job.bytes.data(), job.bytes.data(), static_cast<std::uint32_t>(job.used));
    {
      const std::lock_guard lock(mutex_);
      job.busy = false;
    }
    done_.notify_all();
  });
  filling_ = (filling_ + 1) % jobs_.size();
  if (inFlight_.size() == jobs_.size()) ok_ = PassOldest() && ok_;
  jobs_[filling_].used = 0;
}

bool ParallelDecryptingSink::PassOldest() {
  Job& job = *inFlight_.front();
  inFlight_.pop_front();
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !job.busy; });
  }
  std::size_t pass = job.used;
  if (limited_) {
    pass = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, pass));
    remaining_ -= pass;
  }
  return pass == 0 || next_.Write(job.bytes.data(), pass);
}

bool ParallelDecryptingSink::Write(const std::uint8_t* data, std::size_t size) {
  return WriteThroughRoom(data, size) && ok_;
}

std::span<std::uint8_t> ParallelDecryptingSink::Room() {
  if (!ok_) return {};
  Job& job = jobs_[filling_];
  if (job.bytes.empty()) job.bytes.resize(kCipherBlockBytes);
  return {job.bytes.data() + job.used, job.bytes.size() - job.used};
}

bool ParallelDecryptingSink::Wrote(std::size_t size) {
  Job& job = jobs_[filling_];
  job.used += size;
  if (job.used == job.bytes.size()) Submit();
  return ok_;
}

bool ParallelDecryptingSink::Finish() {
  if (ok_ && jobs_[filling_].used > 0) Submit();
  while (ok_ && !inFlight_.empty()) ok_ = PassOldest();
  return ok_;
}

}  // namespace ltc
