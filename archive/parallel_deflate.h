#pragma once
// gzip on every core: the input cut into blocks that worker threads deflate at
// the default level, each primed with the 32 KiB before it and ended by a sync
// flush (the last one finished), passed on in order as one gzip member whose
// check value combines the blocks'. Optionally enciphered on the same threads by
// a per-block transform (block_cipher.h), which pads every block but the last
// with empty deflate blocks to end on a whole unit.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "archive/blowfish.h"
#include "archive/block_cipher.h"
#include "archive/byte_sink.h"
#include "archive/job_ring.h"
#include "archive/worker_pool.h"

namespace ltc {

inline constexpr std::size_t kDeflateDictionaryBytes = 32768;  // deflate's window: what primes a block

// One block of a member: its input (the dictionary, then the data) and, once a
// worker has deflated it, its output.
struct DeflateBlock {
  std::vector<std::uint8_t> input;   // kDeflateDictionaryBytes, then up to kDeflateBlockBytes
  std::size_t dictionaryBytes = 0;
  std::size_t dataBytes = 0;
  bool first = false, last = false;  // the member's first block carries its header
  std::vector<std::uint8_t> output;  // the header (first block), then the deflate output
  std::size_t ready = 0;             // the bytes to pass on, from the start of |output|
  std::size_t kept = 0;              // with a transform: the last block's bytes after |ready|, for the end
  std::size_t produced = 0;          // deflate output of this block, padding included
  std::uint32_t crc = 0;

  // Makes room for a block's data and takes the last 32 KiB of |before|'s data
  // as the dictionary (none without |before|: the member's first block).
  void Start(const DeflateBlock* before);
  std::uint8_t* data() { return input.data() + dictionaryBytes; }
};

// Deflate states of one kind, kept for the workers' next blocks.
class DeflaterShelf {
 public:
  // At the default level, with |windowBits| and |memLevel| as deflateInit2 takes them.
  DeflaterShelf(int windowBits, int memLevel);
  ~DeflaterShelf();
  DeflaterShelf(const DeflaterShelf&) = delete;
  DeflaterShelf& operator=(const DeflaterShelf&) = delete;

  // Runs |use| on a reset state, taken from the shelf or made, and puts it back.
  // False when none can be made or |use| answers false.
  bool Use(const std::function<bool(z_stream&)>& use);

 private:
  struct Deflater;
  const int windowBits_, memLevel_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Deflater>> idle_;
};

// The shelf of the blocks' raw deflate states.
std::unique_ptr<DeflaterShelf> MakeBlockDeflaters();
// On a worker: deflates |block| on a state of |shelf| (MakeBlockDeflaters) and,
// with |seal|, enciphers it. False on a zlib failure.
bool DeflateBlockOn(DeflaterShelf& shelf, DeflateBlock& block, const BlockEncipherer* seal);

// A member's sums, kept in stream order by the thread that passes its blocks on.
class MemberTally {
 public:
  // Counts |block| in (after its bytes are passed on).
  void Add(const DeflateBlock& block);
  // The member's end: what the last block kept, then the trailer, enciphered
  // with |seal|; |size| is the length to pass on.
  const std::uint8_t* End(const BlockEncipherer* seal, std::size_t& size);
  // Length of the gzip stream (before encryption), once End has run.
  std::uint64_t streamBytes() const { return streamBytes_; }

 private:
  std::uint32_t crc_ = 0;
  std::uint64_t inputBytes_ = 0;
  std::uint64_t streamBytes_ = 0;
  std::array<std::uint8_t, 3 * kBlowfishBlockBytes> tail_{};  // kept bytes, trailer, a unit's zeros
  std::size_t tailBytes_ = 0;
};

class ParallelGzipSink : public ByteSink {
 public:
  // |seal| (may be null) enciphers what is passed to |next|. Blocks are deflated
  // on |pool|'s workers, twice as many in flight as |threads|.
  ParallelGzipSink(ByteSink& next, WorkerPool& pool, unsigned threads, const BlockEncipherer* seal);
  // Stops the ring first: no worker runs this encoder's work after it.
  ~ParallelGzipSink() override;
  ParallelGzipSink(const ParallelGzipSink&) = delete;
  ParallelGzipSink& operator=(const ParallelGzipSink&) = delete;

  bool ok() const { return ring_.ok(); }
  bool Write(const std::uint8_t* data, std::size_t size) override;
  std::span<std::uint8_t> Room() override;
  bool Wrote(std::size_t size) override;
  // Ends the member and, when enciphering, the last 8-byte unit (zero-filled).
  bool Finish();
  // Length of the gzip stream (before encryption).
  std::uint64_t streamBytes() const { return tally_.streamBytes(); }

 private:
  bool Pass(DeflateBlock& block);
  DeflateBlock* Filling();

  ByteSink& next_;
  const BlockEncipherer* const seal_;
  MemberTally tally_;
  const std::unique_ptr<DeflaterShelf> deflaters_;
  JobRing<DeflateBlock> ring_;
  DeflateBlock* filling_ = nullptr;  // the block Write fills, once started
};

}  // namespace ltc
