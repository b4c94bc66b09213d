#pragma once
// Bytes that lengthen a deflate stream standing at a byte boundary (after a
// sync flush) without changing what it inflates to: empty blocks with fixed
// codes, then an empty stored block, which ends at a byte boundary again.
#include <cstddef>
#include <cstdint>
#include <span>

namespace ltc {

inline constexpr std::size_t kLongestDeflatePadding = 12;

// The padding whose length is |residue| (0 to 7) modulo 8: none for 0, else 5
// to kLongestDeflatePadding bytes.
std::span<const std::uint8_t> DeflatePadding(std::size_t residue);

}  // namespace ltc
