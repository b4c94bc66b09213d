#pragma once
// The archive's parallel engine. On one thread everything runs through the
// single-thread stages on the caller's thread; on more, through ordered job rings
// (job_ring.h) on a pool of workers (worker_pool.h):
//
// Save (SaveArchive: RecordPacker, record_packer.h; one pool for the whole save)
//   caller   takes the files in record order: a file of one 256 KiB block or
//            less into a batch of such files (up to kFilesPerBatch, one block of
//            input in all), a larger one read block by block; hands each batch
//            or block to the ring, and writes the oldest finished job into the
//            archive: name, record head and data, in record order, from the
//            caller's thread (a carried record is copied there in its turn, at
//            once when nothing is in flight before it).
//   workers  read a batch's files and deflate each as a gzip member of its own,
//            or deflate a block, primed with the 32 KiB before it
//            (parallel_deflate.h); with a code,
//            run the cipher's per-block transform on it (BlockEncipherer,
//            block_cipher.h: a block padded to a whole 8-byte unit and enciphered
//            on its own, so that no block waits for another). The next file's
//            jobs follow the last blocks of one: the workers never drain between files.
//            The same workers check the carried records (CarriedCheck,
//            carried_check.h), in batches, while the caller copies on.
//   writer   a thread of the archive's output (background_writer.h) writes
//            its full 1 MiB buffers while the caller fills the next.
//   PackFile (pack_file.h; compfile) runs one file so through ParallelGzipSink.
// Load (RestoringSink, restoring_sink.h)
//   caller   reads the record into 256 KiB cipher jobs of a ring and passes each
//            deciphered job on in order (ParallelDecryptingSink).
//   workers  decipher the jobs (DecipherBlock, block_cipher.h).
//   stage    a ThreadedSink's thread runs the inflater (InflateSink), which writes
//            into a second ThreadedSink whose thread writes the output.
//
// In flight: kBlocksPerThread jobs (batches, blocks or cipher jobs) per worker in
// a ring, and kStageBuffers buffers of kStageBufferBytes between two stage
// threads (platform/limits.h). Both are fixed buffers reused in turn, and the
// caller waits for the oldest before it fills one again: memory is bounded by
// the thread count, never by a file's size or the number of files.
//
// Stopping: a worker's failed block fails the ring, which passes nothing after
// it, and the caller stops at its next hand-off; a stage refused a write marks
// itself failed, and the next hand-off into it answers false; a cancel is the
// progress meter's answer to the reading caller (the pump, stream_pump.h, or the
// packer's reads), which stops feeding. Each
// false answer travels back to the caller, whose owner then ends the stages in
// stream order: an engine's destructor stops its ring first (the workers skip
// the jobs not started and the running ones are waited for), a stage joins its
// thread, each before its buffers go; the pool is joined last, by its owner.
// Threads the system refuses (thread_start.h) stop nothing: a pool goes on with
// the workers it has, down to the caller's thread, and a stage without a thread
// passes its writes on at once.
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
