#pragma once
// ISA-L's routines run on the processor's widest vector registers and may leave
// their upper halves in use. Until that state is cleared, every SSE instruction
// after them on the same thread waits on it: zlib's deflate, run next on a
// worker, took a quarter longer. Called after ISA-L, before other code runs.
namespace ltc {

// Clears the upper halves (vzeroupper) where the processor has them; else nothing.
void ClearWideVectorState();

}  // namespace ltc
