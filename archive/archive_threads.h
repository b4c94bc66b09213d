#pragma once
// How many threads one archive stream may use: the count set for this process,
// else the setting [archive] Threads, else the number of online cores; always
// 1 to kMaxArchiveThreads. One thread is the single-thread path.
namespace ltc {

unsigned ArchiveThreads();
// Sets the count for this process (0 returns to the setting and the cores).
void SetArchiveThreadCount(unsigned threads);
// The count a text names: a whole number from 1 to kMaxArchiveThreads, or 0.
unsigned ParseArchiveThreads(const char* text);

}  // namespace ltc
