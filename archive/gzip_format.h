#pragma once
// The gzip member as the archive's records and compressed files hold it.
#include <cstddef>
#include <cstdint>

namespace ltc {

inline constexpr std::uint8_t kGzipMagic[2] = {0x1f, 0x8b};
inline constexpr std::uint8_t kGzipDeflateMethod = 8;
inline constexpr std::size_t kGzipFixedHeaderBytes = 10;  // magic, method, flags, time, extra flags, system
inline constexpr std::size_t kGzipTrailerBytes = 8;       // CRC-32, then the length modulo 2^32
inline constexpr std::size_t kGzipMinimumBytes = kGzipFixedHeaderBytes + kGzipTrailerBytes;  // no member is shorter
// The member header zlib writes at the default level: no name, no time, Unix.
inline constexpr std::uint8_t kGzipDefaultHeader[kGzipFixedHeaderBytes] = {
    kGzipMagic[0], kGzipMagic[1], kGzipDeflateMethod, 0, 0, 0, 0, 0, 0, 3};

}  // namespace ltc
