#pragma once
// gzip on every core: the input cut into blocks that worker threads deflate at
// the default level, each primed with the 32 KiB before it and ended by a sync
// flush (the last one finished), passed on in order as one gzip member whose
// check value combines the blocks'. Optionally Blowfish-encrypted on the same
// threads, in 8-byte units of the whole stream: each block takes the bytes the
// one before it left over.
#include <zlib.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/worker_pool.h"

namespace ltc {

class ParallelGzipEncoder : public ByteSink {
 public:
  // |cipher| (may be null) enciphers what is passed to |next|; at most
  // |threads| workers, and twice as many blocks in flight.
  ParallelGzipEncoder(ByteSink& next, unsigned threads, const CBlowfish* cipher);
  ~ParallelGzipEncoder() override;
  ParallelGzipEncoder(const ParallelGzipEncoder&) = delete;
  ParallelGzipEncoder& operator=(const ParallelGzipEncoder&) = delete;

  bool ok() const { return ok_; }
  bool Write(const std::uint8_t* data, std::size_t size) override;
  // Ends the member and, when enciphering, the last 8-byte unit (zero-filled).
  bool Finish();
  // Length of the gzip stream (before encryption).
  std::uint64_t streamBytes() const { return streamBytes_; }

 private:
  struct Block {
    std::vector<std::uint8_t> input;   // the dictionary, then the data
    std::size_t dictionaryBytes = 0;
    std::size_t dataBytes = 0;
    std::vector<std::uint8_t> output;  // room for carried bytes, then the deflate output
    std::size_t begin = 0, end = 0;    // the bytes to pass on
    std::size_t produced = 0;          // deflate output of this block
    std::uint32_t crc = 0;
    std::uint64_t sequence = 0;
    bool last = false;
    bool busy = false;
    bool failed = false;
  };
  struct Deflater;

  void Compress(Block& block);
  bool Encipher(Block& block);
  std::unique_ptr<Deflater> TakeDeflater();
  void ReturnDeflater(std::unique_ptr<Deflater> deflater);
  void Submit(bool last);
  bool PassOldest();

  ByteSink& next_;
  const CBlowfish* const cipher_;
  bool ok_ = true;
  bool headerSent_ = false;
  std::uint64_t streamBytes_ = 0;
  std::uint32_t crc_ = 0;
  std::uint64_t inputBytes_ = 0;

  std::vector<Block> blocks_;
  std::size_t filling_ = 0;        // the block Write fills
  std::deque<Block*> inFlight_;    // submitted, in stream order
  std::uint64_t submitted_ = 0;

  std::mutex mutex_;               // guards busy, failed, the carry and aborted_
  std::condition_variable done_;   // a block finished
  std::condition_variable carried_;  // the carry moved on to the next block
  static constexpr std::size_t kCarryRoom = 16;  // the header, or fewer than 8 bytes left over
  std::array<std::uint8_t, kCarryRoom> carry_{};  // stream bytes not yet enciphered
  std::size_t carryBytes_ = 0;
  std::uint64_t carrySequence_ = 0;  // the block that takes the carry next
  bool aborted_ = false;
  std::vector<std::unique_ptr<Deflater>> idleDeflaters_;

  WorkerPool pool_;  // last: joined before the blocks go
};

}  // namespace ltc
