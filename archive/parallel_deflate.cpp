/*
 * Deflates a stream in blocks on pool workers and joins the results into one gzip member. The
 * caller fills a block through Room and Wrote, each new one primed with the end of the block
 * submitted before it; workers run DeflateBlockOn with states borrowed from a shared shelf. The
 * ring returns the blocks in order to Pass, which writes them and adds them to the tally. Finish
 * submits the last block, drains the ring and only then writes the trailer, since the tally is
 * complete only at that point.
 */
#include "archive/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "archive/gzip_check.h"
#include "archive/gzip_format.h"
#include "archive/little_endian.h"
#include "platform/limits.h"

namespace ltc {
namespace {

constexpr int kRawWindowBits = -15;  // deflate data without a wrapper
constexpr int kMemLevel = 9;  // zlib's largest hash: fewer chain collisions, same level, 128 KiB more per worker
constexpr std::size_t kFlushMarkerRoom = 16;  // the sync marker or the final block's end, past deflateBound

}  // namespace

// The dictionary is the end of the previous data: after a block of 100 bytes it is those 100,
// after one of 32768 or more it is the last 32768. A worker may be deflating |before| meanwhile,
// which is fine as both only read its input. The copy is needed because the ring reuses that job
// later.
void DeflateBlock::Start(const DeflateBlock* before) {
  input.resize(kDeflateDictionaryBytes + kDeflateBlockBytes);
  dictionaryBytes = before ? std::min(kDeflateDictionaryBytes, before->dataBytes) : 0;
  if (before)
    std::memmove(input.data(), before->input.data() + before->dictionaryBytes + before->dataBytes - dictionaryBytes,
                 dictionaryBytes);
  dataBytes = 0;
  first = !before;
  last = false;
}

// One worker's deflate state, kept for the next block it takes.
struct DeflaterShelf::Deflater {
  Deflater(int windowBits, int memLevel) {
    ok = deflateInit2(&strm, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ok) deflateEnd(&strm);
  }
  // zlib's internal state points back to its z_stream, so the stream must stay at one address; the
  // shelf moves only pointers to it.
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  // Zeroed allocator fields make zlib use its default allocation functions.
  z_stream strm{};
  bool ok = false;
};

DeflaterShelf::DeflaterShelf(int windowBits, int memLevel) : windowBits_(windowBits), memLevel_(memLevel) {}
DeflaterShelf::~DeflaterShelf() = default;

// The lock is held only to take a state and to put it back, so workers deflate side by side. The
// shelf grows no larger than the number of uses that ran at once. If |use| throws, the state is
// freed instead of returned.
bool DeflaterShelf::Use(const std::function<bool(z_stream&)>& use) {
  std::unique_ptr<Deflater> d;
  {
    const std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      d = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!d) d = std::make_unique<Deflater>(windowBits_, memLevel_);
  // The reset is needed because a block ended by a sync flush leaves its state in the middle of a
  // stream.
  const bool ok = d->ok && deflateReset(&d->strm) == Z_OK && use(d->strm);
  const std::lock_guard lock(mutex_);
  idle_.push_back(std::move(d));
  return ok;
}

std::unique_ptr<DeflaterShelf> MakeBlockDeflaters() {
  return std::make_unique<DeflaterShelf>(kRawWindowBits, kMemLevel);
}

bool DeflateBlockOn(DeflaterShelf& shelf, DeflateBlock& block, const BlockEncipherer* seal) {
  const std::size_t head = block.first ? sizeof kGzipDefaultHeader : 0;
  const std::size_t room = seal ? seal->room() : 0;
  block.crc = GzipCheck(block.data(), block.dataBytes);
  block.ready = block.kept = block.produced = 0;
  std::size_t size = 0;
  const bool ok = shelf.Use([&](z_stream& s) {
    // Must come after the reset and before the first deflate call. Raw deflate data does not
    // record the dictionary; the reader resolves references into it because the same bytes precede
    // this block in the joined stream.
    if (block.dictionaryBytes > 0 &&
        deflateSetDictionary(&s, block.input.data(), static_cast<uInt>(block.dictionaryBytes)) != Z_OK)
      return false;
    block.output.resize(head + deflateBound(&s, static_cast<uLong>(block.dataBytes)) + kFlushMarkerRoom + room);
    std::memcpy(block.output.data(), kGzipDefaultHeader, head);
    s.next_in = block.data();
    s.avail_in = static_cast<uInt>(block.dataBytes);
    s.next_out = block.output.data() + head;
    // |room| is held back from deflate so that the transform can still add its padding behind the
    // output.
    s.avail_out = static_cast<uInt>(block.output.size() - head - room);
    // A sync flush ends on a byte boundary without marking a final block, so the outputs can
    // simply be laid end to end; Z_FINISH closes the stream in the last one.
    const int ret = deflate(&s, block.last ? Z_FINISH : Z_SYNC_FLUSH);
    size = block.output.size() - room - s.avail_out;
    // Output space left over shows that the flush is complete; with none left, zlib could still
    // hold pending bytes.
    return block.last ? ret == Z_STREAM_END : (ret == Z_OK && s.avail_in == 0 && s.avail_out > 0);
  });
  if (!ok) return false;
  block.ready = seal ? seal->Seal(block.output.data(), size, block.last) : size;
  // Taken after Seal, whose padding counts in |size|. Without a transform everything is ready and
  // nothing is kept.
  block.kept = size - block.ready;
  block.produced = size - head;
  return true;
}

void MemberTally::Add(const DeflateBlock& block) {
  if (block.kept > 0) {
    std::memcpy(tail_.data(), block.output.data() + block.ready, block.kept);
    tailBytes_ = block.kept;
  }
  streamBytes_ += block.produced;
  // Combining depends on order and on the second part's length, so blocks have to be added in
  // stream order.
  crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, block.crc, static_cast<z_off_t>(block.dataBytes)));
  inputBytes_ += block.dataBytes;
}

// To be called once, after the last Add, as it adds the header and trailer to the stream length.
// With 5 bytes kept, the 8-byte trailer makes 13, and enciphering fills them up to 16.
const std::uint8_t* MemberTally::End(const BlockEncipherer* seal, std::size_t& size) {
  size = tailBytes_;
  StoreLe32(tail_.data() + size, crc_);
  // The gzip trailer holds the length modulo 2^32: an input of 5 GiB is stored as 1 GiB.
  StoreLe32(tail_.data() + size + 4, static_cast<std::uint32_t>(inputBytes_));
  size += kGzipTrailerBytes;
  streamBytes_ += sizeof kGzipDefaultHeader + kGzipTrailerBytes;
  if (seal) size = seal->End(tail_.data(), size);
  return tail_.data();
}

ParallelGzipSink::ParallelGzipSink(ByteSink& next, WorkerPool& pool, unsigned threads,
                                         const BlockEncipherer* seal)
    : next_(next), seal_(seal), deflaters_(MakeBlockDeflaters()),
      ring_(
          pool, std::max(2u, threads * static_cast<unsigned>(kBlocksPerThread)),
          [this](DeflateBlock& block) { return DeflateBlockOn(*deflaters_, block, seal_); },
          [this](DeflateBlock& block) { return Pass(block); }) {}

ParallelGzipSink::~ParallelGzipSink() { ring_.Stop(); }

// On the caller, in stream order.
bool ParallelGzipSink::Pass(DeflateBlock& block) {
  if (block.ready > 0 && !next_.Write(block.output.data(), block.ready)) return false;
  tally_.Add(block);
  return true;
}

DeflateBlock* ParallelGzipSink::Filling() {
  if (!filling_) {
    filling_ = ring_.Next();
    // Last is still the block before this one, since |filling_| is submitted before another is
    // started.
    if (filling_) filling_->Start(ring_.Last());
  }
  return filling_;
}

bool ParallelGzipSink::Write(const std::uint8_t* data, std::size_t size) { return WriteThroughRoom(data, size); }

std::span<std::uint8_t> ParallelGzipSink::Room() {
  DeflateBlock* block = Filling();
  if (!block) return {};
  return {block->data() + block->dataBytes, kDeflateBlockBytes - block->dataBytes};
}

bool ParallelGzipSink::Wrote(std::size_t size) {
  filling_->dataBytes += size;
  if (filling_->dataBytes < kDeflateBlockBytes) return true;
  filling_ = nullptr;
  return ring_.Submit();
}

bool ParallelGzipSink::Finish() {
  // When the input ended exactly on a block boundary, or was empty, this starts a block without
  // data, so the member still gets its final deflate block and, if it is the first, its header.
  DeflateBlock* block = Filling();
  if (!block) return false;
  block->last = true;
  filling_ = nullptr;
  if (!ring_.Submit() || !ring_.Drain()) return false;
  std::size_t size = 0;
  const std::uint8_t* end = tally_.End(seal_, size);
  return next_.Write(end, size);
}

}  // namespace ltc
