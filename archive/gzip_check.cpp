/*
 * Either branch starts from 0 and takes the whole run in one call, keeping no state between calls.
 */
#include "archive/gzip_check.h"

#ifdef LTPK_HAVE_ISAL
#include <isa-l/crc.h>
#else
#include <zlib.h>
#endif

namespace ltc {

std::uint32_t GzipCheck(const std::uint8_t* data, std::size_t size) {
#ifdef LTPK_HAVE_ISAL
  return crc32_gzip_refl(0, data, size);
#else
  return static_cast<std::uint32_t>(crc32_z(0, data, size));
#endif
}

}  // namespace ltc
