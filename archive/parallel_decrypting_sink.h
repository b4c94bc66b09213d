#pragma once
// Blowfish decryption on several threads: the stream cut into jobs of whole
// 8-byte units, deciphered by worker threads and passed on in order. The bytes
// of DecryptingSink.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/worker_pool.h"

namespace ltc {

class ParallelDecryptingSink : public ByteSink {
 public:
  // Passes on at most |keep| bytes (all when 0), as DecryptingSink does.
  ParallelDecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep, unsigned threads);
  ~ParallelDecryptingSink() override = default;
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
    bool busy = false;
  };
  void Submit();
  bool PassOldest();

  const CBlowfish& cipher_;
  ByteSink& next_;
  const bool limited_;
  std::uint64_t remaining_;
  bool ok_ = true;
  std::vector<Job> jobs_;
  std::size_t filling_ = 0;
  std::deque<Job*> inFlight_;
  std::mutex mutex_;
  std::condition_variable done_;
  WorkerPool pool_;  // last: joined before the jobs go
};

}  // namespace ltc
