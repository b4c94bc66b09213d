#pragma once
// Blowfish as a transform of one block of a stream cut into blocks, which the
// worker that holds the block runs on it alone (job_ring.h): over all the blocks
// the bytes of EncryptingSink and DecryptingSink over the whole stream.
#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/blowfish.h"

namespace ltc {

// Enciphers each block on its own. Every block but the last is lengthened with
// the stream's padding to end on a whole 8-byte unit, so that the next one
// starts on one; the last one's bytes short of a unit wait for the stream's end.
class BlockEncipherer {
 public:
  // |padding| gives, for a residue of 0 to 7, bytes that lengthen a block by that
  // residue modulo 8 without changing what it means, at most |longest| of them.
  using Padding = std::span<const std::uint8_t> (*)(std::size_t residue);
  BlockEncipherer(const CBlowfish& cipher, Padding padding, std::size_t longest)
      : cipher_(cipher), padding_(padding), longest_(longest) {}

  // What a block may grow by: the room it must have after its bytes.
  std::size_t room() const { return longest_; }
  // The |size| bytes at |data|: unless |last|, padded (|size| grows); then their
  // whole units enciphered in place. Returns the enciphered length; the bytes after
  // it (fewer than a unit, only ever in the last block) are for End.
  std::size_t Seal(std::uint8_t* data, std::size_t& size, bool last) const;
  // The end of the stream: the |size| bytes at |data| (what the last block kept,
  // then what follows it), the last unit filled with zeros (room for a unit more
  // is needed), enciphered in place. Returns the enciphered length.
  std::size_t End(std::uint8_t* data, std::size_t size) const;

 private:
  const CBlowfish& cipher_;
  const Padding padding_;
  const std::size_t longest_;
};

// Deciphers one job of whole units in place: a last unit left incomplete is
// completed with zeros (room up to a whole unit is needed).
void DecipherBlock(const CBlowfish& cipher, std::uint8_t* data, std::size_t size);

}  // namespace ltc
