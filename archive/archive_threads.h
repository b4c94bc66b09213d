#pragma once
// How many threads one archive stream may use: the count set for this process,
// else the setting [archive] Threads, else the number of online cores; always
// 1 to kMaxArchiveThreads. One thread is the single-thread path.
#include <cstdint>

namespace ltc {

unsigned ArchiveThreads();
// Of |threads|, as many as a stream of |bytes| has 256 KiB blocks to give them (at
// least 1): a small file is packed, or a small record restored, on the single-thread
// path, without threads to start.
unsigned ThreadsForBytes(unsigned threads, std::uint64_t bytes);
// Sets the count for this process (0 returns to the setting and the cores).
void SetArchiveThreadCount(unsigned threads);
// The count a text names: a whole number from 1 to kMaxArchiveThreads, or 0.
unsigned ParseArchiveThreads(const char* text);

}  // namespace ltc
