#include "archive/record_packer.h"

#include <zlib.h>

#include <algorithm>

#include "archive/archive_layout.h"
#include "archive/deflate_padding.h"
#include "archive/gzip_stream.h"
#include "archive/pack_file.h"
#include "archive/record_head.h"
#include "platform/limits.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;

// The |bytes| of the file at |path| into |data| (with room for one byte more):
// false when it cannot be read or is no longer |bytes| long.
bool ReadWhole(const std::string& path, std::uint8_t* data, std::size_t bytes) {
  const UniqueFile file(std::fopen(path.c_str(), "rb"));
  return file && std::fread(data, 1, bytes + 1, file.get()) == bytes && !std::ferror(file.get());
}

}  // namespace

RecordPacker::RecordPacker(ArchiveOutput& out, WorkerPool& pool, unsigned threads, const CBlowfish* cipher,
                           ProgressMeter& meter, RecordIndex& index)
    : out_(out), threads_(threads), cipher_(cipher), meter_(meter), index_(index),
      blockDeflaters_(MakeBlockDeflaters()),
      memberDeflaters_(std::make_unique<DeflaterShelf>(kGzipWindowBits, kGzipMemLevel)),
      ring_(
          pool, std::max(2u, threads * static_cast<unsigned>(kBlocksPerThread)),
          [this](Job& job) { return Work(job); }, [this](Job& job) { return Pass(job); }) {
  if (cipher) seal_.emplace(*cipher, DeflatePadding, kLongestDeflatePadding);
}

RecordPacker::~RecordPacker() { ring_.Stop(); }

// ---- On a worker ---------------------------------------------------------------

bool RecordPacker::Work(Job& job) {
  switch (job.kind) {
    case Job::Kind::kFiles:
      return PackFiles(job);
    case Job::Kind::kBlock:
      return DeflateBlockOn(*blockDeflaters_, job.block, seal_ ? &*seal_ : nullptr);
    case Job::Kind::kCopy:
      return true;  // the copy is the pass
  }
  return false;
}

// Each file of a batch as a gzip member of its own, the bytes GzipSink writes,
// enciphered whole (its last unit completed with zeros) with a code.
bool RecordPacker::PackFiles(Job& job) {
  std::vector<std::uint8_t>& output = job.block.output;
  std::size_t at = 0;
  for (WholeFile& f : job.files)
    if (!ReadWhole(*f.path, job.block.input.data() + f.at, f.bytes)) return false;
  for (WholeFile& f : job.files) {
    const bool ok = memberDeflaters_->Use([&](z_stream& s) {
      const std::size_t bound = deflateBound(&s, static_cast<uLong>(f.bytes));
      output.resize(at + bound + kBlowfishBlockBytes);
      s.next_in = job.block.input.data() + f.at;
      s.avail_in = static_cast<uInt>(f.bytes);
      s.next_out = output.data() + at;
      s.avail_out = static_cast<uInt>(bound);
      const int ret = deflate(&s, Z_FINISH);
      f.member = bound - s.avail_out;
      return ret == Z_STREAM_END;
    });
    if (!ok) return false;
    f.outAt = at;
    f.stored = seal_ ? seal_->End(output.data() + at, f.member) : f.member;
    at += f.stored;
  }
  return true;
}

// ---- On the caller, in the order the records were added -------------------------

// The check and the name before a record; |offset_| is where the record starts.
bool RecordPacker::StartRecord(const std::string& name) {
  if (!out_.Check() || !out_.U32(static_cast<std::uint32_t>(name.size())) || !out_.Bytes(name)) return false;
  offset_ = out_.position();
  return true;
}

bool RecordPacker::EndRecord(std::uint64_t stored) {
  index_.emplace_back(offset_, kRecordHeaderBytes + stored);
  return true;
}

bool RecordPacker::Pass(Job& job) {
  const auto encrypted = static_cast<std::uint8_t>(cipher_ ? 1 : 0);
  switch (job.kind) {
    case Job::Kind::kFiles:
      for (const WholeFile& f : job.files) {
        const RecordHead head{1, encrypted, static_cast<std::uint32_t>(f.member), static_cast<std::uint32_t>(f.stored)};
        if (!StartRecord(*f.name) || !WriteRecordHead(out_, head) ||
            !out_.Write(job.block.output.data() + f.outAt, f.stored) || !EndRecord(f.stored))
          return false;
      }
      return true;
    case Job::Kind::kBlock:
      return PassBlock(job);
    case Job::Kind::kCopy: {
      std::uint64_t stored = 0;
      return StartRecord(*job.name) && job.copy(stored) && EndRecord(stored);
    }
  }
  return false;
}

// A block of a larger file: the first starts its record (the lengths patched at
// the end), the last ends the member and patches them.
bool RecordPacker::PassBlock(const Job& job) {
  const DeflateBlock& block = job.block;
  if (block.first) {
    if (!StartRecord(*job.name)) return false;
    headAt_ = out_.position();
    if (!WriteRecordHead(out_, RecordHead{1, static_cast<std::uint8_t>(cipher_ ? 1 : 0), 0, 0})) return false;
    dataAt_ = out_.position();
    tally_ = MemberTally();
  }
  if (block.ready > 0 && !out_.Write(block.output.data(), block.ready)) return false;
  tally_.Add(block);
  if (!block.last) return true;
  std::size_t size = 0;
  const std::uint8_t* end = tally_.End(seal_ ? &*seal_ : nullptr, size);
  if (!out_.Write(end, size)) return false;
  const std::uint64_t stored = out_.position() - dataAt_, plain = tally_.streamBytes();
  return plain <= kMax32 && stored <= kMax32 &&
         PatchRecordLengths(out_, headAt_, static_cast<std::uint32_t>(plain), static_cast<std::uint32_t>(stored)) &&
         EndRecord(stored);
}

// ---- Adding records (the caller) ---------------------------------------------------

bool RecordPacker::AddFile(const std::string& name, const std::string& path, std::uint64_t bytes) {
  if (threads_ > 1 && bytes <= kDeflateBlockBytes) return AddWhole(name, path, static_cast<std::size_t>(bytes));
  const UniqueFile file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  return threads_ <= 1 ? WriteNow(name, file.get(), bytes) : AddBlocks(name, file.get(), bytes);
}

bool RecordPacker::AddCopy(const std::string& name, std::function<bool(std::uint64_t& stored)> copy) {
  // With nothing before it still in flight, the copy is written now: a job would only
  // wake a worker for nothing (once per record of an archive edited).
  if (threads_ <= 1 || (!batch_ && ring_.inFlight() == 0)) {
    std::uint64_t stored = 0;
    return ring_.ok() && StartRecord(name) && copy(stored) && EndRecord(stored);
  }
  if (!SubmitBatch()) return false;
  Job* job = ring_.Next();
  if (!job) return false;
  job->kind = Job::Kind::kCopy;
  job->name = &name;
  job->copy = std::move(copy);
  return ring_.Submit();
}

bool RecordPacker::Finish() { return SubmitBatch() && ring_.Drain(); }

// On one thread: the single-thread stages, straight into the archive.
bool RecordPacker::WriteNow(const std::string& name, std::FILE* file, std::uint64_t bytes) {
  if (!StartRecord(name)) return false;
  const std::uint64_t headAt = out_.position();
  if (!WriteRecordHead(out_, RecordHead{1, static_cast<std::uint8_t>(cipher_ ? 1 : 0), 0, 0})) return false;
  const std::uint64_t dataStart = out_.position();
  std::uint64_t plain = 0;
  if (!PackFile(file, out_, cipher_, 1, &meter_, plain)) return false;
  // A file that shrank or grew while it was packed is no true copy of it.
  const long packed = std::ftell(file);
  if (packed < 0 || static_cast<std::uint64_t>(packed) != bytes) return false;
  const std::uint64_t stored = out_.position() - dataStart;
  return plain <= kMax32 && stored <= kMax32 &&
         PatchRecordLengths(out_, headAt, static_cast<std::uint32_t>(plain), static_cast<std::uint32_t>(stored)) &&
         EndRecord(stored);
}

// A small file, to be read whole by the worker that packs its batch: room for
// it (and one byte more, to see a file that grew) in the batch being filled; a
// full batch goes to the workers first.
bool RecordPacker::AddWhole(const std::string& name, const std::string& path, std::size_t bytes) {
  if (batch_ && (batch_->files.size() == kFilesPerBatch ||
                 batch_->block.dataBytes + bytes + 1 > batch_->block.input.size()) &&
      !SubmitBatch())
    return false;
  if (!batch_) {
    batch_ = ring_.Next();
    if (!batch_) return false;
    batch_->kind = Job::Kind::kFiles;
    batch_->files.clear();
    batch_->block.input.resize(kDeflateBlockBytes + 1);
    batch_->block.dataBytes = 0;
  }
  batch_->files.push_back(WholeFile{&name, &path, batch_->block.dataBytes, bytes});
  batch_->block.dataBytes += bytes;
  return meter_.Advance(bytes);
}

// A larger file, block by block, each primed with the one before it.
bool RecordPacker::AddBlocks(const std::string& name, std::FILE* file, std::uint64_t bytes) {
  if (!SubmitBatch()) return false;
  std::uint64_t read = 0;
  for (bool first = true;; first = false) {
    Job* job = ring_.Next();
    if (!job) return false;
    job->kind = Job::Kind::kBlock;
    job->name = &name;
    job->block.Start(first ? nullptr : &ring_.Last()->block);
    const std::size_t k = std::fread(job->block.data(), 1, kDeflateBlockBytes, file);
    if (std::ferror(file) || !meter_.Advance(k)) return false;
    job->block.dataBytes = k;
    job->block.last = k < kDeflateBlockBytes;
    read += k;
    // A file that shrank or grew while it was read is no true copy of it.
    if (job->block.last && read != bytes) return false;
    if (!ring_.Submit()) return false;
    if (job->block.last) return true;
  }
}

bool RecordPacker::SubmitBatch() {
  if (!batch_) return ring_.ok();
  batch_ = nullptr;
  return ring_.Submit();
}

}  // namespace ltc
