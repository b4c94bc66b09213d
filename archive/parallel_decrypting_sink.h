#pragma once
// Blowfish decryption on several threads: the stream cut into jobs of whole
// 8-byte units, deciphered by worker threads (DecipherBlock, block_cipher.h)
// and passed on in order through an ordered job ring. The bytes of
// DecryptingSink.
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/job_ring.h"
#include "archive/worker_pool.h"

namespace ltc {

class ParallelDecryptingSink : public ByteSink {
 public:
  // Passes on at most |keep| bytes (all when 0), as DecryptingSink does. The
  // jobs run on |pool|'s workers, twice as many in flight as |threads|.
  ParallelDecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep, WorkerPool& pool,
                         unsigned threads);
  // The same on a pool of its own of |threads| workers.
  ParallelDecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep, unsigned threads);
  // Stops the ring first: no worker runs this stage's work after it.
  ~ParallelDecryptingSink() override;
  ParallelDecryptingSink(const ParallelDecryptingSink&) = delete;
  ParallelDecryptingSink& operator=(const ParallelDecryptingSink&) = delete;

  bool Write(const std::uint8_t* data, std::size_t size) override;
  std::span<std::uint8_t> Room() override;
  bool Wrote(std::size_t size) override;
  // Deciphers a last unit left incomplete (completed with zeros) and passes everything on.
  bool Finish();

 private:
  struct Job {
    std::vector<std::uint8_t> bytes;
    std::size_t used = 0;
  };
  JobRing<Job> MakeRing(WorkerPool& pool, unsigned threads);
  bool Pass(Job& job);
  Job* Filling();

  const CBlowfish& cipher_;
  ByteSink& next_;
  const bool limited_;
  std::uint64_t remaining_;
  std::optional<WorkerPool> ownPool_;  // only without a pool given
  JobRing<Job> ring_;
  Job* filling_ = nullptr;
};

}  // namespace ltc
