#pragma once
// gzip on every core: the input cut into blocks that worker threads deflate at
// the default level, each primed with the 32 KiB before it and ended by a sync
// flush (the last one finished), passed on in order as one gzip member whose
// check value combines the blocks'. Optionally Blowfish-encrypted on the same
// threads, in 8-byte units of the whole stream: with a cipher, every block but
// the last is padded with empty deflate blocks to end on a whole unit, so that
// each block is enciphered on its own, never waiting for the one before it.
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
  std::span<std::uint8_t> Room() override;
  bool Wrote(std::size_t size) override;
  // Ends the member and, when enciphering, the last 8-byte unit (zero-filled).
  bool Finish();
  // Length of the gzip stream (before encryption).
  std::uint64_t streamBytes() const { return streamBytes_; }

 private:
  struct Block {
    std::vector<std::uint8_t> input;   // the dictionary, then the data
    std::size_t dictionaryBytes = 0;
    std::size_t dataBytes = 0;
    std::vector<std::uint8_t> output;  // room for the header, then the deflate output
    std::size_t begin = 0, end = 0;    // the bytes to pass on
    std::size_t produced = 0;          // deflate output of this block, padding included
    std::size_t tail = 0;              // with a cipher: the last block's bytes after |end|, short of a unit
    std::uint32_t crc = 0;
    std::uint64_t sequence = 0;
    bool last = false;
    bool busy = false;
    bool failed = false;
  };
  struct Deflater;

  void Compress(Block& block);
  void Encipher(Block& block) const;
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

  std::mutex mutex_;               // guards busy, failed and the idle deflaters
  std::condition_variable done_;   // a block finished
  static constexpr std::size_t kHeadRoom = 16;  // before a block's output: the member header
  std::array<std::uint8_t, kBlowfishBlockBytes> tail_{};  // with a cipher: the stream bytes short of a unit before the trailer
  std::size_t tailBytes_ = 0;
  std::vector<std::unique_ptr<Deflater>> idleDeflaters_;

  WorkerPool pool_;  // last: joined before the blocks go
};

}  // namespace ltc
