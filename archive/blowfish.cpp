/*
 * Builds the keyed tables and runs blocks, buffers and files through them. SetKey comes first,
 * since it fills p_ and s_ by running Encipher on the tables while they change; the const methods
 * then only read them, so threads may share one keyed object as long as nobody rekeys it.
 * EncryptBuffer and DecryptBuffer split their bytes between the six-lane and one-lane templates,
 * and the file methods repeat those calls over one buffer, in place.
 */
#include "archive/blowfish.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "archive/blowfish_tables.h"
#include "archive/little_endian.h"
#include "platform/file_paths.h"
#include "platform/secret_memory.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

constexpr std::uint32_t kMinFileBuffer = 256;

// A file buffer holds whole blocks: a chunk that ended inside one would be padded
// in the middle of the file, and the blocks after it would no longer line up.
bool IsFileBufferSize(std::uint32_t size) { return size >= kMinFileBuffer && size % kBlowfishBlockBytes == 0; }
constexpr int kLanes = 6;  // blocks enciphered together in the buffer loops (6 keeps the most lookups in flight)

constexpr std::uint32_t kBlock = kBlowfishBlockBytes;

std::uint32_t RoundUpToBlock(std::uint32_t length) { return static_cast<std::uint32_t>(WholeBlowfishBlocks(length)); }

// A null, empty or unconvertible path gives null, just as a file that does not open.
UniqueFile OpenFile(const char* libraryPath, const char* mode) {
  const std::optional<std::string> path = ToFileSystemPath(libraryPath ? libraryPath : "");
  if (!path || path->empty()) return nullptr;
  return UniqueFile(std::fopen(path->c_str(), mode));
}

}  // namespace

// The tables are enough to decipher without the key, so they are not left behind in freed memory.
CBlowfish::~CBlowfish() {
  WipeBytes(p_.data(), sizeof p_);
  WipeBytes(s_.data(), sizeof s_);
}

void CBlowfish::SetKey(const void* key, std::int32_t length) {
  std::copy(std::begin(kBlowfishInitialP), std::end(kBlowfishInitialP), p_.begin());
  std::copy(std::begin(kBlowfishInitialS), std::end(kBlowfishInitialS), s_.begin());
  // Below 1 the key is not read, but the loops that rewrite both tables still run.
  if (length >= 1) {
    const auto* k = static_cast<const std::uint8_t*>(key);
    const auto n = static_cast<std::uint32_t>(length);
    std::uint32_t j = 0;
    for (std::uint32_t& subkey : p_) {
      std::uint32_t word = 0;
      // The key repeats to fill all 18 subkeys, first byte highest: with 5 key bytes the first
      // word takes bytes 0 1 2 3, the second 4 0 1 2, and the third starts at byte 3.
      for (int b = 0; b < 4; ++b) word = word << 8 | k[(j + b) % n];
      subkey ^= word;
      j = (j + 4) % n;
    }
  }
  // Each pair is the encipherment of the one before under tables already partly replaced, so the
  // order is fixed: 9 calls for p_, then 512 for s_, with l and r carried across.
  std::uint32_t l = 0, r = 0;
  for (std::size_t i = 0; i < p_.size(); i += 2) {
    Encipher(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (std::size_t i = 0; i < s_.size(); i += 2) {
    Encipher(l, r);
    s_[i] = l;
    s_[i + 1] = r;
  }
}

void CBlowfish::Encipher(std::uint32_t& l, std::uint32_t& r) const {
  std::uint32_t a = l, b = r;
  // Two rounds a pass: the halves trade roles instead of being swapped, which is why the results
  // cross over at the end, l taken from b and r from a.
  for (int i = 0; i < 16; i += 2) {
    a ^= p_[i];
    b ^= F(a);
    b ^= p_[i + 1];
    a ^= F(b);
  }
  l = b ^ p_[17];
  r = a ^ p_[16];
}

void CBlowfish::Decipher(std::uint32_t& l, std::uint32_t& r) const {
  std::uint32_t a = l, b = r;
  // The same rounds with the subkeys backwards: 17 down to 2 here, then 0 and 1 on the way out.
  for (int i = 17; i > 1; i -= 2) {
    a ^= p_[i];
    b ^= F(a);
    b ^= p_[i - 1];
    a ^= F(b);
  }
  l = b ^ p_[0];
  r = a ^ p_[1];
}

// Every lane is loaded before one is stored, so in and out may be the same buffer. The result
// equals Encipher on each block in turn.
template <int Lanes>
void CBlowfish::EncipherBlocks(const std::uint8_t* in, std::uint8_t* out) const {
  std::uint32_t a[Lanes], b[Lanes];
  for (int n = 0; n < Lanes; ++n) {
    a[n] = LoadLe32(in + kBlock * n);
    b[n] = LoadLe32(in + kBlock * n + 4);
  }
#pragma GCC unroll 8
  for (int i = 0; i < 16; i += 2) {
#pragma GCC unroll 8
    // The inner assignment updates a before F reads it, and p_[i + 1] joins the same step, leaving
    // b ready for the second round below.
    for (int n = 0; n < Lanes; ++n) b[n] ^= F(a[n] ^= p_[i]) ^ p_[i + 1];
#pragma GCC unroll 8
    for (int n = 0; n < Lanes; ++n) a[n] ^= F(b[n]);
  }
  for (int n = 0; n < Lanes; ++n) {
    StoreLe32(out + kBlock * n, b[n] ^ p_[17]);
    StoreLe32(out + kBlock * n + 4, a[n] ^ p_[16]);
  }
}

template <int Lanes>
void CBlowfish::DecipherBlocks(const std::uint8_t* in, std::uint8_t* out) const {
  std::uint32_t a[Lanes], b[Lanes];
  for (int n = 0; n < Lanes; ++n) {
    a[n] = LoadLe32(in + kBlock * n);
    b[n] = LoadLe32(in + kBlock * n + 4);
  }
#pragma GCC unroll 8
  for (int i = 17; i > 1; i -= 2) {
#pragma GCC unroll 8
    // As in EncipherBlocks, with the subkey index running down.
    for (int n = 0; n < Lanes; ++n) b[n] ^= F(a[n] ^= p_[i]) ^ p_[i - 1];
#pragma GCC unroll 8
    for (int n = 0; n < Lanes; ++n) a[n] ^= F(b[n]);
  }
  for (int n = 0; n < Lanes; ++n) {
    StoreLe32(out + kBlock * n, b[n] ^ p_[0]);
    StoreLe32(out + kBlock * n + 4, a[n] ^ p_[1]);
  }
}

std::uint32_t CBlowfish::EncryptBuffer(const void* in, void* out, std::uint32_t length) const {
  const auto* src = static_cast<const std::uint8_t*>(in);
  auto* dst = static_cast<std::uint8_t*>(out);
  const std::uint32_t whole = length / kBlock * kBlock;
  std::uint32_t o = 0;
  // For 61 bytes, whole is 56: one pass takes 48, the next loop one block of 8, and the last 5
  // bytes go through the zeroed block below, giving 64.
  for (; o + kBlock * kLanes <= whole; o += kBlock * kLanes) EncipherBlocks<kLanes>(src + o, dst + o);
  for (; o < whole; o += kBlock) EncipherBlocks<1>(src + o, dst + o);
  if (o < length) {
    std::uint8_t last[kBlock] = {};
    std::memcpy(last, src + o, length - o);
    EncipherBlocks<1>(last, dst + o);
  }
  return RoundUpToBlock(length);
}

void CBlowfish::DecryptBuffer(const void* in, void* out, std::uint32_t length) const {
  const auto* src = static_cast<const std::uint8_t*>(in);
  auto* dst = static_cast<std::uint8_t*>(out);
  // A length of 13 reads and writes 16 bytes, so both buffers must reach to the whole block.
  const std::uint32_t end = RoundUpToBlock(length);
  std::uint32_t o = 0;
  for (; o + kBlock * kLanes <= end; o += kBlock * kLanes) DecipherBlocks<kLanes>(src + o, dst + o);
  for (; o < end; o += kBlock) DecipherBlocks<1>(src + o, dst + o);
}

std::uint32_t CBlowfish::EncryptFile(const char* source, const char* target, std::uint32_t bufferSize) const {
  if (!IsFileBufferSize(bufferSize)) return 0;
  std::vector<std::uint8_t> buffer(bufferSize);
  const UniqueFile in = OpenFile(source, "rb");
  if (!in) return 0;
  UniqueFile out = OpenFile(target, "wb");
  if (!out) return 0;
  std::uint32_t total = 0;
  for (;;) {
    const std::size_t k = std::fread(buffer.data(), 1, bufferSize, in.get());
    total += static_cast<std::uint32_t>(k);
    if (k == 0) break;
    const std::uint32_t m = EncryptBuffer(buffer.data(), buffer.data(), static_cast<std::uint32_t>(k));
    if (std::fwrite(buffer.data(), 1, m, out.get()) != m) return 0;
    // A short read is the end or an error, so a padded chunk is never followed by another; ferror
    // tells the two apart below.
    if (k < bufferSize) break;
  }
  // Closing flushes what stdio still holds, so its failure counts as a failed write; release keeps
  // the file from being closed twice.
  if (std::ferror(in.get()) || std::fclose(out.release()) != 0) return 0;
  return total;
}

int CBlowfish::DecryptFile(const char* source, const char* target, std::uint32_t plainLength,
                           std::uint32_t bufferSize) const {
  if (!IsFileBufferSize(bufferSize)) return 0;
  std::vector<std::uint8_t> buffer(bufferSize);
  const UniqueFile in = OpenFile(source, "rb");
  if (!in) return 0;
  UniqueFile out = OpenFile(target, "wb");
  if (!out) return 0;
  std::uint32_t remaining = plainLength;
  for (;;) {
    const std::size_t k = std::fread(buffer.data(), 1, bufferSize, in.get());
    if (k == 0) break;
    // A source that ends inside a block gets its last block completed with zeros.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(k), buffer.begin() + static_cast<std::ptrdiff_t>(WholeBlowfishBlocks(k)), 0);
    DecryptBuffer(buffer.data(), buffer.data(), static_cast<std::uint32_t>(k));
    // Cuts the padding off: for 300 plain bytes stored as 304 and a 256-byte buffer, the first
    // chunk keeps 256 and the second 44 of its 48.
    const std::size_t keep = plainLength == 0 ? k : std::min<std::size_t>(remaining, k);
    if (std::fwrite(buffer.data(), 1, keep, out.get()) != keep) return 0;
    if (k < bufferSize) break;
    // With a plainLength of 0 this wraps around, but keep does not use it then.
    remaining -= static_cast<std::uint32_t>(keep);
  }
  if (std::ferror(in.get()) || std::fclose(out.release()) != 0) return 0;
  return 1;
}

}  // namespace ltc
