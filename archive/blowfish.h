#pragma once
// Blowfish in electronic-code-book mode, as the archive and the account store use it.
//
// A block is 8 bytes b0..b7: its left half is the little-endian word of b0..b3,
// its right half that of b4..b7 (the published test vectors read each half
// big-endian). Every block is enciphered on its own; a short last block is
// filled with zero bytes. Nothing detects a wrong key.
#include <array>
#include <cstddef>
#include <cstdint>

namespace ltc {

inline constexpr std::size_t kBlowfishBlockBytes = 8;

// |length| rounded up to whole blocks.
constexpr std::size_t WholeBlowfishBlocks(std::size_t length) {
  return (length + kBlowfishBlockBytes - 1) / kBlowfishBlockBytes * kBlowfishBlockBytes;
}

class CBlowfish {
 public:
  CBlowfish() = default;
  ~CBlowfish();  // wipes the keyed tables
  CBlowfish(const CBlowfish&) = delete;
  CBlowfish& operator=(const CBlowfish&) = delete;

  // Runs the key schedule over |length| bytes of |key| (only the first 72 count).
  // A length below 1 leaves the initial tables unkeyed.
  void SetKey(const void* key, std::int32_t length);

  void Encipher(std::uint32_t& l, std::uint32_t& r) const;
  void Decipher(std::uint32_t& l, std::uint32_t& r) const;

  // Enciphers |length| bytes, the last block filled with zero bytes, into |out|
  // (which may be |in|) and returns the padded length: |out| needs room for it.
  // No input byte past |length| is read.
  std::uint32_t EncryptBuffer(const void* in, void* out, std::uint32_t length) const;
  // Deciphers ceil(length / 8) whole blocks from |in| into |out| (which may be |in|).
  void DecryptBuffer(const void* in, void* out, std::uint32_t length) const;

  // Encrypts the file |source| into |target| (CP932 paths) through one buffer of
  // |bufferSize| bytes, a whole number of cipher blocks (a multiple of 8) of at
  // least 256 bytes. Returns the number of plain bytes read; 0 when the buffer
  // size is below 256 or not a multiple of 8 (no file is touched then), a file
  // cannot be opened, or a read or write fails (a half-written target is left
  // for the caller to remove).
  std::uint32_t EncryptFile(const char* source, const char* target, std::uint32_t bufferSize) const;
  // Decrypts |source| into |target|, writing at most |plainLength| bytes (all of
  // them when it is 0), through a buffer as EncryptFile's. Nonzero when the
  // source was processed to its end; 0 for the failures of EncryptFile.
  int DecryptFile(const char* source, const char* target, std::uint32_t plainLength,
                  std::uint32_t bufferSize) const;

 private:
  std::uint32_t F(std::uint32_t x) const {
    return ((s_[x >> 24] + s_[256 + ((x >> 16) & 255)]) ^ s_[512 + ((x >> 8) & 255)]) + s_[768 + (x & 255)];
  }
  // |Lanes| consecutive blocks at once: the rounds of independent blocks overlap.
  template <int Lanes>
  void EncipherBlocks(const std::uint8_t* in, std::uint8_t* out) const;
  template <int Lanes>
  void DecipherBlocks(const std::uint8_t* in, std::uint8_t* out) const;

  std::array<std::uint32_t, 18> p_{};
  std::array<std::uint32_t, 1024> s_{};
};

}  // namespace ltc
