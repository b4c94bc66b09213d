#include "archive/deflate_padding.h"

#include <array>

namespace ltc {
namespace {

struct Padding {
  std::array<std::uint8_t, kLongestDeflatePadding> bytes;
  std::size_t size;
};

// By length modulo 8. An empty fixed-code block is 10 bits (not last, type 1,
// the end code); the stored block's 3 header bits are filled up to the byte,
// then its length 0 and that length's complement.
constexpr Padding kPaddings[8] = {
    {{}, 0},
    {{0x02, 0x08, 0x20, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff}, 9},                          // 3 fixed blocks
    {{0x02, 0x08, 0x20, 0x80, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff}, 10},                   // 4
    {{0x02, 0x08, 0x20, 0x80, 0x00, 0x02, 0x00, 0x00, 0x00, 0xff, 0xff}, 11},             // 5
    {{0x02, 0x08, 0x20, 0x80, 0x00, 0x02, 0x08, 0x00, 0x00, 0x00, 0xff, 0xff}, 12},       // 6
    {{0x00, 0x00, 0x00, 0xff, 0xff}, 5},                                                  // none
    {{0x02, 0x00, 0x00, 0x00, 0xff, 0xff}, 6},                                            // 1
    {{0x02, 0x08, 0x00, 0x00, 0x00, 0xff, 0xff}, 7},                                      // 2
};

}  // namespace

std::span<const std::uint8_t> DeflatePadding(std::size_t residue) {
  const Padding& p = kPaddings[residue % 8];
  return {p.bytes.data(), p.size};
}

}  // namespace ltc
