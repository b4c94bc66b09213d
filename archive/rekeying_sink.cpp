/*
 * Collects incoming bytes into fixed-size jobs, changes each from one key to another and passes
 * the results on in stream order. Room and Wrote fill the current job, and Hand sends it through
 * Transform and then Pass, either by way of the ring or directly on the caller's thread. A failure
 * clears ok_, after which no new job is started.
 */
#include "archive/rekeying_sink.h"

#include <algorithm>

#include "archive/block_cipher.h"
#include "platform/limits.h"

namespace ltc {

// A limit without a key to decipher under is ignored: bytes that arrive plain all count.
RekeyingSink::RekeyingSink(const CBlowfish* from, const CBlowfish* to, std::uint32_t keep, ByteSink& next,
                           ByteSink* plain, unsigned threads)
    : from_(from), to_(to), next_(next), plain_(plain), limited_(from != nullptr && keep != 0), remaining_(keep) {
  if (threads <= 1) return;
  pool_.emplace(threads);
  ring_.emplace(
      *pool_, threads * kBlocksPerThread, [this](Job& job) { return Transform(job); },
      [this](Job& job) { return Pass(job); });
}

RekeyingSink::~RekeyingSink() {
  // Jobs call back into this object, so they must have ended before its members go.
  if (ring_) ring_->Stop();
}

// On a worker: the job's stored bytes deciphered in place, the ones that count enciphered.
bool RekeyingSink::Transform(Job& job) const {
  if (from_) DecipherBlock(*from_, job.bytes.data(), job.used);
  job.out = job.kept;
  if (to_) {
    job.enciphered.resize(job.bytes.size());
    // The last kept block is filled up, so the output can be longer than the bytes kept: 10 kept
    // bytes become 16.
    job.out = to_->EncryptBuffer(job.bytes.data(), job.enciphered.data(), static_cast<std::uint32_t>(job.kept));
  }
  return true;
}

// On the caller, in stream order.
bool RekeyingSink::Pass(const Job& job) {
  if (plain_ && job.kept > 0 && !plain_->Write(job.bytes.data(), job.kept)) return false;
  return job.out == 0 || next_.Write(to_ ? job.enciphered.data() : job.bytes.data(), job.out);
}

RekeyingSink::Job* RekeyingSink::Filling() {
  if (!filling_ && ok_ && (filling_ = ring_ ? ring_->Next() : &single_)) {
    filling_->bytes.resize(kCipherBlockBytes);
    filling_->used = 0;
  }
  return filling_;
}

bool RekeyingSink::Hand() {
  Job& job = *filling_;
  filling_ = nullptr;
  job.kept = job.used;
  if (limited_) {
    // Shared out here, in stream order, since workers may finish in another order. With 10 bytes
    // remaining and 16 used, 10 are kept, and later jobs keep none.
    job.kept = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, job.used));
    remaining_ -= job.kept;
  }
  ok_ = ok_ && (ring_ ? ring_->Submit() : Transform(job) && Pass(job));
  return ok_;
}

bool RekeyingSink::Write(const std::uint8_t* data, std::size_t size) { return WriteThroughRoom(data, size); }

std::span<std::uint8_t> RekeyingSink::Room() {
  Job* job = Filling();
  if (!job) return {};
  return {job->bytes.data() + job->used, job->bytes.size() - job->used};
}

bool RekeyingSink::Wrote(std::size_t size) {
  filling_->used += size;
  // A full job is handed on at once, so the next Room starts a new one.
  return filling_->used < filling_->bytes.size() || Hand();
}

bool RekeyingSink::Finish() {
  if (filling_ && filling_->used > 0 && !Hand()) return false;
  return ok_ = ok_ && (!ring_ || ring_->Drain());
}

}  // namespace ltc
