/*
 * Collects an encrypted stream in jobs of a fixed size, deciphers them on pool workers and writes
 * the plain bytes to the next sink in stream order. Write goes through Room and Wrote, which fill
 * the current job in place; a full job is submitted, and the ring gives finished ones to Pass on
 * the calling thread. Finish has to come last, since it sends the partly filled job and waits for
 * those in flight.
 */
#include "archive/parallel_decrypting_sink.h"

#include <algorithm>

#include "archive/block_cipher.h"
#include "platform/limits.h"

namespace ltc {

ParallelDecryptingSink::ParallelDecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep,
                                               WorkerPool& pool, unsigned threads)
    : cipher_(cipher), next_(next), limited_(keep != 0), remaining_(keep), ring_(MakeRing(pool, threads)) {}

// The pool is declared before |ring_|, so it exists when MakeRing takes it and outlives the ring.
ParallelDecryptingSink::ParallelDecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep,
                                               unsigned threads)
    : cipher_(cipher), next_(next), limited_(keep != 0), remaining_(keep),
      ownPool_(std::in_place, std::max(1u, threads)), ring_(MakeRing(*ownPool_, threads)) {}

JobRing<ParallelDecryptingSink::Job> ParallelDecryptingSink::MakeRing(WorkerPool& pool, unsigned threads) {
  return JobRing<Job>(
      pool, std::max(2u, threads * static_cast<unsigned>(kBlocksPerThread)),
      [this](Job& job) {
        DecipherBlock(cipher_, job.bytes.data(), job.used);
        return true;
      },
      [this](Job& job) { return Pass(job); });
}

ParallelDecryptingSink::~ParallelDecryptingSink() { ring_.Stop(); }

// On the caller, in stream order.
bool ParallelDecryptingSink::Pass(Job& job) {
  std::size_t pass = job.used;
  // With 100 bytes left to keep, a job of 4096 passes 100 and leaves 0; later jobs write nothing
  // but still succeed, so input past the limit is no error.
  if (limited_) {
    pass = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, pass));
    remaining_ -= pass;
  }
  return pass == 0 || next_.Write(job.bytes.data(), pass);
}

ParallelDecryptingSink::Job* ParallelDecryptingSink::Filling() {
  if (!filling_ && (filling_ = ring_.Next())) {
    filling_->bytes.resize(kCipherBlockBytes);
    filling_->used = 0;
  }
  return filling_;
}

bool ParallelDecryptingSink::Write(const std::uint8_t* data, std::size_t size) {
  return WriteThroughRoom(data, size);
}

std::span<std::uint8_t> ParallelDecryptingSink::Room() {
  Job* job = Filling();
  if (!job) return {};
  return {job->bytes.data() + job->used, job->bytes.size() - job->used};
}

bool ParallelDecryptingSink::Wrote(std::size_t size) {
  // Relies on a Room call that gave space: |filling_| is not checked for null here.
  filling_->used += size;
  if (filling_->used < filling_->bytes.size()) return true;
  filling_ = nullptr;
  return ring_.Submit();
}

bool ParallelDecryptingSink::Finish() {
  if (filling_ && filling_->used > 0) {
    filling_ = nullptr;
    if (!ring_.Submit()) return false;
  }
  return ring_.Drain();
}

}  // namespace ltc
