#include "archive/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ltc {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// Built for AVX whatever the target: called only where the processor has it.
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

bool HaveAvx() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

}  // namespace

void ClearWideVectorState() {
  static const bool avx = HaveAvx();
  if (avx) ZeroUpper();
}

#else

void ClearWideVectorState() {}

#endif

}  // namespace ltc
