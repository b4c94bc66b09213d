#pragma once
// The published initial Blowfish tables (the hexadecimal digits of pi).
#include <cstdint>

namespace ltc {

extern const std::uint32_t kBlowfishInitialP[18];
extern const std::uint32_t kBlowfishInitialS[1024];  // S0, S1, S2, S3 in turn

}  // namespace ltc
