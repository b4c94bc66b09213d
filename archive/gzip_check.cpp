/*
 * Yields the CRC-32 of one whole buffer per call, with the library picked at build time.
 */
#include "archive/gzip_check.h"

#ifdef LTPK_HAVE_ISAL
#include <isa-l/crc.h>

#include "archive/vector_state.h"
#else
#include <zlib.h>
#endif

namespace ltc {

std::uint32_t GzipCheck(const std::uint8_t* data, std::size_t size) {
#ifdef LTPK_HAVE_ISAL
  const std::uint32_t check = crc32_gzip_refl(0, data, size);
  ClearWideVectorState();
  return check;
#else
  // crc32_z takes a size_t length, where crc32 would cut it to uInt.
  return static_cast<std::uint32_t>(crc32_z(0, data, size));
#endif
}

}  // namespace ltc
