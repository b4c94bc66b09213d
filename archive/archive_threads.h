#pragma once
// The archive's parallel engine. A stream of one 256 KiB block or less takes the
// single-thread stages on the caller's thread; a longer one:
//
// Save (PackFile, pack_file.h; ParallelGzipEncoder, parallel_deflate.h)
//   caller   reads the file into the block being filled, hands each full block to
//            the worker pool, and writes the oldest finished block into the
//            archive: output leaves in stream order, from the caller's thread.
//   workers  deflate a block, primed with the 32 KiB before it, and with a code
//            encipher it in place (its own 8-byte units: no block waits for another).
// Load (RestoreStream, restore_stream.h)
//   caller   reads the record into 256 KiB cipher jobs and passes each deciphered
//            job on in order (ParallelDecryptingSink, parallel_decrypting_sink.h).
//   workers  decipher the jobs.
//   stage    a ThreadedSink's thread runs the inflater (InflateSink), which writes
//            into a second ThreadedSink whose thread writes the output.
//
// In flight: kBlocksPerThread blocks or cipher jobs per worker, and kStageBuffers
// buffers of kStageBufferBytes between two stage threads (platform/limits.h).
// They are a ring of fixed buffers reused in turn, and the caller waits for the
// oldest before it fills one again: memory is bounded by the thread count, never
// by the file.
//
// Stopping: a worker marks its block failed, and the caller stops when it waits
// for that block; a stage refused a write marks itself failed, and the next
// hand-off into it answers false; a cancel is the progress meter's answer in the
// pump (stream_pump.h), which stops feeding. Each false answer travels back to
// the caller, whose owner then ends the stages in stream order and destroys
// them: a pool drops the jobs not started and joins its workers, a stage joins
// its thread, each before its buffers go (the pool and the thread are their
// owners' last members). Threads the system refuses (thread_start.h) stop
// nothing: a pool goes on with the workers it has, down to the caller's thread,
// and a stage without a thread passes its writes on at once.
//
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
