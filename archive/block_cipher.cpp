/*
 * Runs CBlowfish over separately held pieces of a stream; units are enciphered independently, so
 * pieces on unit boundaries join seamlessly.
 */
#include "archive/block_cipher.h"

#include <cstring>

namespace ltc {

std::size_t BlockEncipherer::Seal(std::uint8_t* data, std::size_t& size, bool last) const {
  if (!last) {
    const std::span<const std::uint8_t> padding = padding_(kBlowfishBlockBytes - size % kBlowfishBlockBytes);
    std::memcpy(data + size, padding.data(), padding.size());
    size += padding.size();
  }
  // Of 21 bytes, 16 are enciphered and 5 stay plain for End.
  const std::size_t whole = size / kBlowfishBlockBytes * kBlowfishBlockBytes;
  cipher_.EncryptBuffer(data, data, static_cast<std::uint32_t>(whole));
  return whole;
}

std::size_t BlockEncipherer::End(std::uint8_t* data, std::size_t size) const {
  return cipher_.EncryptBuffer(data, data, static_cast<std::uint32_t>(size));
}

void DecipherBlock(const CBlowfish& cipher, std::uint8_t* data, std::size_t size) {
  // DecryptBuffer reads the last unit whole: 13 bytes need 3 zeros after them.
  std::memset(data + size, 0, WholeBlowfishBlocks(size) - size);
  cipher.DecryptBuffer(data, data, static_cast<std::uint32_t>(size));
}

}  // namespace ltc
