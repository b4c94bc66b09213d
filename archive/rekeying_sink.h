#pragma once
// Re-keying a record's stored bytes on several threads: the stream cut into
// jobs of whole 8-byte units on an ordered job ring (job_ring.h), each
// deciphered under one key and enciphered under another by a worker (the cipher
// works block by block, so no job waits for another), passed on in order. The
// bytes of a DecryptingSink followed by an EncryptingSink; on one thread each
// job is re-keyed on the caller's.
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/job_ring.h"
#include "archive/worker_pool.h"

namespace ltc {

class RekeyingSink : public ByteSink {
 public:
  // |from| (may be null): the key the bytes are under, of which at most |keep|
  // deciphered bytes count (all when 0); |to| (may be null): the key they go on
  // under, the last block completed with zeros. |plain| (may be null) is given
  // the plain bytes, in order, before |next| is given them under |to|.
  RekeyingSink(const CBlowfish* from, const CBlowfish* to, std::uint32_t keep, ByteSink& next, ByteSink* plain,
               unsigned threads);
  ~RekeyingSink() override;
  RekeyingSink(const RekeyingSink&) = delete;
  RekeyingSink& operator=(const RekeyingSink&) = delete;

  bool Write(const std::uint8_t* data, std::size_t size) override;
  std::span<std::uint8_t> Room() override;
  bool Wrote(std::size_t size) override;
  // Re-keys a last unit left incomplete and passes everything on.
  bool Finish();

 private:
  struct Job {
    std::vector<std::uint8_t> bytes;       // as stored, then plain
    std::vector<std::uint8_t> enciphered;  // under |to|
    std::size_t used = 0;                  // stored bytes taken
    std::size_t kept = 0;                  // of them, plain bytes that count
    std::size_t out = 0;                   // bytes to pass on
  };
  bool Transform(Job& job) const;
  bool Pass(const Job& job);
  Job* Filling();
  // Hands the job filled on: to the ring, or on one thread through both steps at once.
  bool Hand();

  const CBlowfish* const from_;
  const CBlowfish* const to_;
  ByteSink& next_;
  ByteSink* const plain_;
  const bool limited_;
  std::uint64_t remaining_;
  bool ok_ = true;
  Job* filling_ = nullptr;
  Job single_;                        // the one job on one thread
  std::optional<WorkerPool> pool_;    // on several threads
  std::optional<JobRing<Job>> ring_;  // on several threads; stopped first on destruction
};

}  // namespace ltc
