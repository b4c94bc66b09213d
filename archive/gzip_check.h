#pragma once
// The gzip check value (CRC-32) of a run of bytes: ISA-L's where the build has
// it (several times faster), zlib's crc32 otherwise; the same value either way.
#include <cstddef>
#include <cstdint>

namespace ltc {

std::uint32_t GzipCheck(const std::uint8_t* data, std::size_t size);

}  // namespace ltc
