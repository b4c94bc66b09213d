#pragma once
// The records of a save, several files in flight on one pool of workers through
// one ordered job ring (job_ring.h). A small file (one 256 KiB block or less) is
// read whole into a batch of such files, each deflated by a worker as a gzip
// member of its own; a larger one is cut into blocks (parallel_deflate.h) that
// follow each other through the ring, so that the workers go on with the next
// file while the last blocks of one are deflated. The caller's thread reads the
// larger files and writes the records, in the order they were added (the workers
// read the small files of their batch themselves); a copied record
// (one carried from another archive) is written by its own step in that order.
// Each record holds the bytes PackFile writes for its file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_file.h"
#include "archive/block_cipher.h"
#include "archive/blowfish.h"
#include "archive/job_ring.h"
#include "archive/parallel_deflate.h"
#include "archive/progress_meter.h"
#include "archive/worker_pool.h"

namespace ltc {

// Where each record went: its offset and its length, head included.
using RecordIndex = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

class RecordPacker {
 public:
  // Writes into |out|, enciphering under |cipher| (may be null), and appends each
  // record's place to |index|. On one thread the records are written as they are
  // added; on more, |pool|'s workers deflate them, |threads| jobs in flight per worker.
  RecordPacker(ArchiveOutput& out, WorkerPool& pool, unsigned threads, const CBlowfish* cipher,
               ProgressMeter& meter, RecordIndex& index);
  // Stops the ring first: no worker runs this packer's work after it.
  ~RecordPacker();
  RecordPacker(const RecordPacker&) = delete;
  RecordPacker& operator=(const RecordPacker&) = delete;

  // The record of the file at |path| (a file-system path; |bytes| long when
  // planned) under |name|; both must stay until Finish. False when the file
  // cannot be opened or read, is not |bytes| long when read, a record before it
  // failed, or the meter reports a cancel (a small file is read by the worker
  // that packs it: its failure is answered by a later call or Finish).
  bool AddFile(const std::string& name, const std::string& path, std::uint64_t bytes);
  // The record under |name| that |copy| writes at the output's position (setting
  // the data bytes it wrote), once every record before it is written.
  bool AddCopy(const std::string& name, std::function<bool(std::uint64_t& stored)> copy);
  // Writes every record added; false when any failed.
  bool Finish();

 private:
  struct WholeFile {
    const std::string* name;
    const std::string* path;
    std::size_t at = 0, bytes = 0;         // in the batch's input
    std::size_t outAt = 0, member = 0, stored = 0;  // in its output: the gzip member, and as stored
  };
  struct Job {
    enum class Kind { kFiles, kBlock, kCopy } kind = Kind::kFiles;
    DeflateBlock block;            // kBlock: one block of a file; kFiles: its input holds the files
    std::vector<WholeFile> files;  // kFiles
    const std::string* name = nullptr;                 // kBlock (the first writes it), kCopy
    std::function<bool(std::uint64_t& stored)> copy;  // kCopy
  };

  bool Work(Job& job);
  bool PackFiles(Job& job);
  bool Pass(Job& job);
  bool PassBlock(const Job& job);
  bool StartRecord(const std::string& name);
  bool EndRecord(std::uint64_t stored);
  bool AddWhole(const std::string& name, const std::string& path, std::size_t bytes);
  bool AddBlocks(const std::string& name, std::FILE* file, std::uint64_t bytes);
  bool WriteNow(const std::string& name, std::FILE* file, std::uint64_t bytes);
  bool SubmitBatch();

  ArchiveOutput& out_;
  const unsigned threads_;
  const CBlowfish* const cipher_;
  ProgressMeter& meter_;
  RecordIndex& index_;
  std::optional<BlockEncipherer> seal_;
  const std::unique_ptr<DeflaterShelf> blockDeflaters_;
  const std::unique_ptr<DeflaterShelf> memberDeflaters_;
  JobRing<Job> ring_;
  Job* batch_ = nullptr;  // the batch of small files being filled

  // In the caller's pass, the record being written.
  std::uint64_t offset_ = 0, headAt_ = 0, dataAt_ = 0;
  MemberTally tally_;
};

}  // namespace ltc
