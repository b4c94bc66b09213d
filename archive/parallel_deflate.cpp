#include "archive/parallel_deflate.h"

#include <algorithm>
#include <cstring>

#include "archive/deflate_padding.h"
#include "archive/gzip_check.h"
#include "archive/gzip_format.h"
#include "archive/little_endian.h"
#include "platform/limits.h"

namespace ltc {
namespace {

constexpr std::size_t kDictionaryBytes = 32768;  // deflate's window
constexpr int kRawWindowBits = -15;              // deflate data without a wrapper
constexpr int kMemLevel = 9;  // zlib's largest hash: fewer chain collisions, same level, 128 KiB more per worker
constexpr std::size_t kUnit = kBlowfishBlockBytes;

}  // namespace

// One worker's deflate state, kept for the next block it takes.
struct ParallelGzipEncoder::Deflater {
  Deflater() {
    ok = deflateInit2(&strm, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) ==
         Z_OK;
  }
  ~Deflater() {
    if (ok) deflateEnd(&strm);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  z_stream strm{};
  bool ok = false;
};

ParallelGzipEncoder::ParallelGzipEncoder(ByteSink& next, unsigned threads, const CBlowfish* cipher)
    : next_(next), cipher_(cipher), blocks_(std::max(1u, threads) * kBlocksPerThread),
      pool_(std::max(1u, threads)) {}

ParallelGzipEncoder::~ParallelGzipEncoder() = default;

std::unique_ptr<ParallelGzipEncoder::Deflater> ParallelGzipEncoder::TakeDeflater() {
  {
    const std::lock_guard lock(mutex_);
    if (!idleDeflaters_.empty()) {
      std::unique_ptr<Deflater> d = std::move(idleDeflaters_.back());
      idleDeflaters_.pop_back();
      return d;
    }
  }
  return std::make_unique<Deflater>();
}

void ParallelGzipEncoder::ReturnDeflater(std::unique_ptr<Deflater> deflater) {
  const std::lock_guard lock(mutex_);
  idleDeflaters_.push_back(std::move(deflater));
}

// On a worker: deflates one block and, when enciphering, its whole units.
void ParallelGzipEncoder::Compress(Block& block) {
  block.produced = 0;
  const std::uint8_t* data = block.input.data() + block.dictionaryBytes;
  bool ok = false;
  try {
    std::unique_ptr<Deflater> d = TakeDeflater();
    ok = d->ok && deflateReset(&d->strm) == Z_OK;
    if (ok && block.dictionaryBytes > 0)
      ok = deflateSetDictionary(&d->strm, block.input.data(), static_cast<uInt>(block.dictionaryBytes)) == Z_OK;
    if (ok) {
      z_stream& s = d->strm;
      // Enough for the bound, the sync marker and the final block's end, then the padding.
      block.output.resize(kHeadRoom + deflateBound(&s, static_cast<uLong>(block.dataBytes)) + 16 +
                          kLongestDeflatePadding);
      s.next_in = const_cast<Bytef*>(data);
      s.avail_in = static_cast<uInt>(block.dataBytes);
      s.next_out = block.output.data() + kHeadRoom;
      s.avail_out = static_cast<uInt>(block.output.size() - kHeadRoom - kLongestDeflatePadding);
      const int ret = deflate(&s, block.last ? Z_FINISH : Z_SYNC_FLUSH);
      ok = block.last ? ret == Z_STREAM_END : (ret == Z_OK && s.avail_in == 0 && s.avail_out > 0);
      block.produced = ok ? block.output.size() - kHeadRoom - kLongestDeflatePadding - s.avail_out : 0;
    }
    ReturnDeflater(std::move(d));
  } catch (...) {
    ok = false;  // no memory: the block fails
  }
  block.crc = GzipCheck(data, block.dataBytes);
  block.begin = kHeadRoom;
  block.end = kHeadRoom + block.produced;
  block.tail = 0;
  if (ok && cipher_) Encipher(block);

  {
    const std::lock_guard lock(mutex_);
    block.failed = !ok;
    block.busy = false;
  }
  done_.notify_all();
}

// Enciphers the block's whole units: the first one starts with the member
// header, and every one but the last is padded to end on a whole unit, so that
// the next one starts on one. The last one's bytes short of a unit stay after
// |end|, for Finish to encipher with the trailer.
void ParallelGzipEncoder::Encipher(Block& block) const {
  if (block.sequence == 0) {
    block.begin -= sizeof kGzipDefaultHeader;
    std::memcpy(block.output.data() + block.begin, kGzipDefaultHeader, sizeof kGzipDefaultHeader);
  }
  if (!block.last) {
    const std::span<const std::uint8_t> padding = DeflatePadding(kUnit - (block.end - block.begin) % kUnit);
    std::memcpy(block.output.data() + block.end, padding.data(), padding.size());
    block.end += padding.size();
    block.produced += padding.size();
  }
  const std::size_t whole = (block.end - block.begin) / kUnit * kUnit;
  block.tail = block.end - block.begin - whole;
  block.end = block.begin + whole;
  cipher_->EncryptBuffer(block.output.data() + block.begin, block.output.data() + block.begin,
                         static_cast<std::uint32_t>(whole));
}

void ParallelGzipEncoder::Submit(bool last) {
  Block& block = blocks_[filling_];
  block.last = last;
  block.sequence = submitted_++;
  block.busy = true;
  inFlight_.push_back(&block);
  pool_.Submit([this, &block] { Compress(block); });
  if (last) return;

  // The next block starts with this one's last 32 KiB as its dictionary.
  filling_ = (filling_ + 1) % blocks_.size();
  Block& next = blocks_[filling_];
  if (inFlight_.size() == blocks_.size()) ok_ = PassOldest() && ok_;  // |next| is the oldest
  next.input.resize(kDictionaryBytes + kDeflateBlockBytes);
  next.dictionaryBytes = std::min(kDictionaryBytes, block.dataBytes);
  std::memcpy(next.input.data(), block.input.data() + block.dictionaryBytes + block.dataBytes - next.dictionaryBytes,
              next.dictionaryBytes);
  next.dataBytes = 0;
}

// Waits for the oldest block in flight and passes its output on.
bool ParallelGzipEncoder::PassOldest() {
  Block& block = *inFlight_.front();
  inFlight_.pop_front();
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !block.busy; });
    if (block.failed) return false;
  }
  if (!cipher_ && !headerSent_) {
    if (!next_.Write(kGzipDefaultHeader, sizeof kGzipDefaultHeader)) return false;
    headerSent_ = true;
  }
  if (block.end > block.begin && !next_.Write(block.output.data() + block.begin, block.end - block.begin))
    return false;
  if (block.tail > 0) {
    std::memcpy(tail_.data(), block.output.data() + block.end, block.tail);
    tailBytes_ = block.tail;
  }
  streamBytes_ += block.produced;
  crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, block.crc, static_cast<z_off_t>(block.dataBytes)));
  inputBytes_ += block.dataBytes;
  return true;
}

bool ParallelGzipEncoder::Write(const std::uint8_t* data, std::size_t size) {
  return WriteThroughRoom(data, size) && ok_;
}

std::span<std::uint8_t> ParallelGzipEncoder::Room() {
  if (!ok_) return {};
  Block& block = blocks_[filling_];
  if (block.input.empty()) block.input.resize(kDictionaryBytes + kDeflateBlockBytes);
  return {block.input.data() + block.dictionaryBytes + block.dataBytes, kDeflateBlockBytes - block.dataBytes};
}

bool ParallelGzipEncoder::Wrote(std::size_t size) {
  Block& block = blocks_[filling_];
  block.dataBytes += size;
  if (block.dataBytes == kDeflateBlockBytes) Submit(false);
  return ok_;
}

bool ParallelGzipEncoder::Finish() {
  if (!ok_) return false;
  if (blocks_[filling_].input.empty()) blocks_[filling_].input.resize(kDictionaryBytes + kDeflateBlockBytes);
  Submit(true);
  while (ok_ && !inFlight_.empty()) ok_ = PassOldest();
  if (!ok_) return false;

  std::uint8_t tail[2 * kUnit];
  std::memcpy(tail, tail_.data(), tailBytes_);
  std::size_t size = tailBytes_;
  StoreLe32(tail + size, crc_);
  StoreLe32(tail + size + 4, static_cast<std::uint32_t>(inputBytes_));
  size += kGzipTrailerBytes;
  streamBytes_ += sizeof kGzipDefaultHeader + kGzipTrailerBytes;
  if (cipher_) size = cipher_->EncryptBuffer(tail, tail, static_cast<std::uint32_t>(size));
  return ok_ = next_.Write(tail, size);
}

}  // namespace ltc
