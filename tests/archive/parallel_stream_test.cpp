// The parallel engines: packing at block boundaries on 1, 2 and many threads,
// with and without a code, read back by zlib's gzip interface and by the
// restoring stages; the fast inflater refuses what zlib's inflate refuses.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <span>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_threads.h"
#include "archive/blowfish.h"
#include "archive/deflate_padding.h"
#include "archive/gzip_check.h"
#include "archive/gzip_stream.h"
#include "archive/inflate_sink.h"
#include "archive/pack_file.h"
#include "archive/restoring_sink.h"
#include "archive/stream_pump.h"
#include "archive/threaded_sink.h"
#include "archive/worker_pool.h"
#include "platform/limits.h"
#include "record_bytes.h"
#include "platform/settings.h"
#include "platform/temp_file.h"
#include "test_env.h"
#include "thread_start_limit.h"

namespace ltc {
namespace {

using test::Noise;
using test::StringSink;
using test::ThreadStartLimit;

// Sends the parallel packing and restoring engines through round trips and refusals, with zlib,
// called directly, as the reference. InFile puts a source in a temporary directory, Pack turns it
// into stored bytes plus the length of the compressed stream, and Restore needs that length to
// drop the cipher's padding. Later tests take the parts alone: the deflate padding, the fast
// inflater, the rooms a stage lends, the threaded stage, the worker pool and the thread count.
// ThreadStartLimit objects make thread starts fail, and they have to exist before the engine that
// would start the threads.
constexpr std::size_t kBlock = kDeflateBlockBytes;

std::string Text(std::size_t n) {
  std::string s;
  while (s.size() < n) s += "a cairn of stones on the hill, and the path past it\n";
  s.resize(n);
  return s;
}

// The sizes around block boundaries, and a run of blocks that wraps the ring of
// the most threads used here.
const std::vector<std::size_t>& Sizes() {
  // Zero checks that an empty file still gives a whole gzip member, and the sizes one byte either
  // side of kBlock tell one block from two. The largest makes 22 blocks, the last of them only
  // 4099 bytes long.
  static const std::vector<std::size_t> sizes = {0, 1, kBlock - 1, kBlock, kBlock + 1, 21 * kBlock + 4099};
  return sizes;
}
constexpr unsigned kThreadCounts[] = {1, 2, 8};

// The tests use the same name again for case after case, so a write has to replace the earlier
// contents completely.
std::string InFile(const test::ScopedTempDir& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir / name;
  EXPECT_TRUE(test::WriteFileBytes(path, bytes));
  return path;
}

// What zlib's gzip interface reads from |gz|; nothing when it reports an error.
std::optional<std::string> GzRead(const std::string& path) {
  gzFile gz = gzopen(path.c_str(), "rb");
  if (!gz) return std::nullopt;
  std::string out;
  char buffer[65536];
  int k;
  while ((k = gzread(gz, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(k));
  int error = Z_OK;
  gzerror(gz, &error);
  // gzread gives 0 at the end of the data and -1 on an error, while a file cut short can show only
  // in gzerror, so both are looked at. gzclose comes last because gzerror needs the open handle.
  const bool clean = k == 0 && error == Z_OK && gzclose(gz) == Z_OK;
  return clean ? std::optional<std::string>(out) : std::nullopt;
}

struct Packed {
  std::string stored;  // what goes into the archive
  // Length of the gzip stream before it is filled up to whole cipher units; with a code |stored|
  // can be up to 7 bytes longer. It is what Restore takes as |keep|.
  std::uint64_t streamBytes = 0;
};

// Failures are recorded with EXPECT, which does not stop the test, so a caller gets a Packed back
// even when packing failed.
Packed Pack(const std::string& path, const CBlowfish* cipher, unsigned threads) {
  const UniqueFile in(std::fopen(path.c_str(), "rb"));
  EXPECT_TRUE(in);
  StringSink sink;
  Packed p;
  EXPECT_TRUE(PackFile(in.get(), sink, cipher, threads, nullptr, p.streamBytes));
  p.stored = std::move(sink.bytes);
  return p;
}

// The optional tells a refusal from an empty result: restoring a packed empty file gives an
// engaged, empty string, and only a failed stage gives nothing.
std::optional<std::string> Restore(const std::string& stored, bool compressed, const CBlowfish* cipher,
                                   std::uint32_t keep, unsigned threads) {
  StringSink out;
  RestoringSink restore(out, compressed, cipher, keep, threads);
  const bool written = restore.ok() && restore.Write(reinterpret_cast<const std::uint8_t*>(stored.data()),
                                                     stored.size());
  // Finish stands first in the condition so that it runs even after a refused Write; the other
  // order would skip it.
  if (!restore.Finish() || !written) return std::nullopt;
  return out.bytes;
}

TEST(ParallelStream, RoundTripsAtBlockBoundaries) {
  test::ScopedTempDir dir;
  CBlowfish cipher;
  cipher.SetKey("secret", 6);
  for (const std::size_t size : Sizes()) {
    for (const bool noise : {true, false}) {
      const std::string data = noise ? Noise(size, static_cast<std::uint32_t>(size)) : Text(size);
      const std::string source = InFile(dir, "source", data);
      for (const unsigned threads : kThreadCounts) {
        // The casts give both elements one type; a braced list of a bare nullptr and a pointer
        // would not deduce.
        for (const CBlowfish* key : {static_cast<const CBlowfish*>(nullptr), static_cast<const CBlowfish*>(&cipher)}) {
          SCOPED_TRACE(std::to_string(size) + (noise ? " noise" : " text") + ", " + std::to_string(threads) +
                       " threads" + (key ? ", with code" : ""));
          const Packed p = Pack(source, key, threads);
          std::string stream = p.stored;
          if (key) {
            // Rounds up to whole units of 8 bytes: a stream of 21 bytes is stored as 24, one of 24
            // stays 24. This has to hold before DecryptBuffer, which gets the whole stored length.
            ASSERT_EQ(stream.size(), (p.streamBytes + 7) / 8 * 8);
            cipher.DecryptBuffer(stream.data(), stream.data(), static_cast<std::uint32_t>(stream.size()));
            // What lies past the stream must decipher to zero bytes. They are cut off next, so
            // that the checks below see the gzip stream alone.
            EXPECT_EQ(stream.substr(p.streamBytes), std::string(stream.size() - p.streamBytes, '\0'));
            stream.resize(p.streamBytes);
          }
          ASSERT_EQ(stream.size(), p.streamBytes);
          // One standard member that zlib's gzip interface reads back.
          EXPECT_EQ(stream.substr(0, 4), std::string("\x1f\x8b\x08\x00", 4));
          // gzread hands a file without the gzip magic through unchanged, so this comparison
          // proves something only together with the check of the first bytes.
          EXPECT_EQ(GzRead(InFile(dir, "stream.gz", stream)), data);
          // Restoring goes through all the thread counts for each packing count, so a stream
          // packed on one thread is also restored on 8 and the other way round.
          for (const unsigned restoring : kThreadCounts)
            EXPECT_EQ(Restore(p.stored, true, key, static_cast<std::uint32_t>(p.streamBytes), restoring), data)
                << "restored on " << restoring << " threads";
        }
      }
    }
  }
}

TEST(ParallelStream, ManyThreadsCompressAsWellAsOne) {
  test::ScopedTempDir dir;
  // Fourteen blocks whose kind changes twice, so a block is also primed with one that is no help
  // to it.
  const std::string source = InFile(dir, "text", Text(6 * kBlock) + Noise(2 * kBlock, 3) + Text(6 * kBlock));
  const std::uint64_t one = Pack(source, nullptr, 1).streamBytes;
  const std::uint64_t many = Pack(source, nullptr, 8).streamBytes;
  // Each block is primed with the one before it: the sync flushes cost a few bytes each,
  // and with a code the padding to whole cipher units a few more.
  EXPECT_LE(static_cast<double>(many), 1.003 * static_cast<double>(one));
  CBlowfish cipher;
  cipher.SetKey("k", 1);
  // The length compared here is that of the stream itself, not of the stored bytes: with a code
  // the padding is deflate data inside the stream and counts towards it.
  const std::uint64_t enciphered = Pack(source, &cipher, 8).streamBytes;
  EXPECT_GE(enciphered, many);
  EXPECT_LE(static_cast<double>(enciphered), 1.003 * static_cast<double>(one));
}

TEST(ParallelStream, GzipCheckIsZlibsCrc32) {
  // The empty input has to give zlib's starting value, and the lengths that are not round exercise
  // whatever tail is left after bytes are taken in groups.
  for (const std::string& data : {std::string(), std::string("a"), Text(1000), Noise(kBlock + 3, 13)}) {
    SCOPED_TRACE(data.size());
    const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
    EXPECT_EQ(GzipCheck(bytes, data.size()), crc32(0, bytes, static_cast<uInt>(data.size())));
  }
}

// Raw deflate data of |data| ended by a sync flush, or by the last block when |last|.
std::string RawDeflate(const std::string& data, bool last) {
  z_stream s{};
  // Negative window bits mean raw deflate data, without header or trailer, so that the pieces can
  // be joined and wrapped by hand.
  EXPECT_EQ(deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // One deflate call has to fit everything. The extra 16 bytes leave room for the empty stored
  // block that a sync flush appends.
  std::string out(deflateBound(&s, static_cast<uLong>(data.size())) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  // Z_STREAM_END comes only once the last block is written; a sync flush leaves the stream open
  // and answers Z_OK.
  EXPECT_EQ(deflate(&s, last ? Z_FINISH : Z_SYNC_FLUSH), last ? Z_STREAM_END : Z_OK);
  out.resize(out.size() - s.avail_out);
  deflateEnd(&s);
  return out;
}

std::optional<std::string> RawInflate(const std::string& stream) {
  z_stream s{};
  if (inflateInit2(&s, -15) != Z_OK) return std::nullopt;
  // Room for the whole output in one call; the streams given here inflate to 6400 bytes. Output
  // beyond this size would count as a failure, since Z_FINISH could not reach the end.
  std::string out(1 << 20, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  s.avail_in = static_cast<uInt>(stream.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const int ret = inflate(&s, Z_FINISH);
  out.resize(out.size() - s.avail_out);
  inflateEnd(&s);
  // Input left over counts as a failure too: padding that wrongly held a last block would end the
  // stream early and leave |back| unread.
  if (ret != Z_STREAM_END || s.avail_in != 0) return std::nullopt;
  return out;
}

TEST(ParallelStream, PaddingLengthensTheStreamByEachResidueWithoutChangingIt) {
  const std::string first = Text(5000) + Noise(300, 5), second = Noise(200, 6) + Text(900);
  // The sync flush ends |front| on a byte boundary without closing the stream, so whole bytes can
  // be put in after it. |back| is compressed on its own, so its distances never reach back over
  // the join.
  const std::string front = RawDeflate(first, false), back = RawDeflate(second, true);
  for (std::size_t residue = 0; residue < 8; ++residue) {
    SCOPED_TRACE(residue);
    const std::span<const std::uint8_t> padding = DeflatePadding(residue);
    // Only the remainder is fixed: for residue 3 the padding may be 3 bytes or 11, as long as it
    // stays within the longest allowed.
    EXPECT_EQ(padding.size() % 8, residue);
    EXPECT_LE(padding.size(), kLongestDeflatePadding);
    const std::string padded = front + std::string(padding.begin(), padding.end()) + back;
    EXPECT_EQ(RawInflate(padded), first + second);
    // And the fast inflater, in a gzip member.
    const std::string plain = first + second;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
    // The smallest gzip header: magic, method 8, no flags, four bytes of time, extra flags and
    // system. The explicit length 10 is needed because the literal holds zero bytes.
    std::string member = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + padded;
    // The trailer is the CRC and then the plain length, each with its low byte first: 6400 is
    // 0x1900 and goes out as 00 19 00 00.
    for (const std::uint32_t word : {crc, static_cast<std::uint32_t>(plain.size())})
      for (int i = 0; i < 4; ++i) member += static_cast<char>(word >> (8 * i));
    StringSink out;
    InflateSink fast(out);
    EXPECT_TRUE(fast.Write(reinterpret_cast<const std::uint8_t*>(member.data()), member.size()));
    EXPECT_TRUE(fast.Finish());
    EXPECT_EQ(out.bytes, plain);
  }
}

TEST(ParallelStream, RefusedWritesFailThePackAtEveryBlock) {
  test::ScopedTempDir dir;
  const std::string source = InFile(dir, "noise", Noise(9 * kBlock + 17, 4));
  CBlowfish cipher;
  cipher.SetKey("k", 1);
  for (const unsigned threads : {2u, 8u}) {
    // The limits move the refusal from the first byte to the last stretch. Noise does not shrink,
    // so nine blocks and 17 bytes still overrun a sink that holds nine blocks.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{10}, kBlock / 2, 3 * kBlock, 9 * kBlock}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, sink full at " + std::to_string(limit));
      const UniqueFile in(std::fopen(source.c_str(), "rb"));
      StringSink sink(limit);
      std::uint64_t streamBytes = 0;
      EXPECT_FALSE(PackFile(in.get(), sink, limit % 2 ? &cipher : nullptr, threads, nullptr, streamBytes));
    }
  }
}

TEST(ParallelStream, RestoreRefusesWhatZlibRefuses) {
  test::ScopedTempDir dir;
  CBlowfish right, wrong;
  right.SetKey("right", 5);
  wrong.SetKey("wrong", 5);
  const Packed p = Pack(InFile(dir, "mixed", Text(3 * kBlock) + Noise(kBlock, 8)), &right, 4);
  const auto keep = static_cast<std::uint32_t>(p.streamBytes);
  for (const unsigned threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    EXPECT_FALSE(Restore(p.stored, true, &wrong, keep, threads)) << "wrong code";
    // Exactly one cipher unit is taken off, so the rest is still whole units and the refusal has
    // to come from the missing end of the stream, not from a ragged length.
    EXPECT_FALSE(Restore(p.stored.substr(0, p.stored.size() - 8), true, &right, keep, threads)) << "cut short";
    std::string damaged = p.stored;
    // The text shrinks to very little, so the middle of the stream lies in the noise. Changed
    // bytes there may still inflate, which leaves the check in the trailer to give them away.
    damaged[damaged.size() / 2] ^= 0x40;
    EXPECT_FALSE(Restore(damaged, true, &right, keep, threads)) << "damaged";
  }
}

// Feeds |stream| to zlib's GunzipSink and to the fast inflater in pieces of
// |piece| bytes: both must come to the same verdict and the same bytes.
void ExpectSameVerdict(const std::string& stream, std::size_t piece, const std::string& label) {
  StringSink zlibOut, fastOut;
  GunzipSink zlib(zlibOut);
  InflateSink fast(fastOut);
  bool zlibOk = true, fastOk = true;
  // An empty stream never enters the loop, so its verdict rests on Finish alone.
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream.data()) + at;
    const std::size_t n = std::min(piece, stream.size() - at);
    // Each verdict sticks: after its first refusal a sink gets no further Write and no Finish,
    // while the other one carries on.
    zlibOk = zlibOk && zlib.Write(data, n);
    fastOk = fastOk && fast.Write(data, n);
  }
  zlibOk = zlibOk && zlib.Finish();
  fastOk = fastOk && fast.Finish();
  EXPECT_EQ(fastOk, zlibOk) << label;
  // Output is compared only when both accept; how much a sink passes on before it refuses is left
  // open.
  if (zlibOk && fastOk) {
    EXPECT_EQ(fastOut.bytes, zlibOut.bytes) << label;
  }
}

// Packed without a code, so the stored bytes are the gzip member itself with nothing behind it.
std::string GzipOf(const std::string& data) {
  test::ScopedTempDir dir;
  return Pack(InFile(dir, "data", data), nullptr, 1).stored;
}

TEST(ParallelStream, FastInflaterAgreesWithZlibOnDamagedStreams) {
  const std::string good = GzipOf(Text(3000) + Noise(500, 9));
  const std::string other = GzipOf("another member");
  struct Case {
    const char* label;
    std::string stream;
  };
  // No verdict is written down, because zlib's is the measure. The splices follow the gzip header:
  // method at offset 2, flags at 3, six fixed bytes from 4, and optional fields from 10, which is
  // why an added field goes between substr(4, 6) and substr(10).
  std::vector<Case> cases = {
      {"whole", good},
      {"two members", good + other},
      {"trailing bytes", good + "trailing"},
      {"trailing magic byte", good + "\x1f"},
      {"second member cut short", good + other.substr(0, 12)},
      {"empty", ""},
      {"magic only", good.substr(0, 2)},
      {"reserved flag bits", good.substr(0, 3) + "\xe0" + good.substr(4)},
      {"unknown method", good.substr(0, 2) + "\x07" + good.substr(3)},
      {"header check that does not match", good.substr(0, 3) + "\x02" + good.substr(4, 6) + "\x00\x00" +
                                               good.substr(10)},
      {"name field", good.substr(0, 3) + "\x08" + good.substr(4, 6) + "name.txt" + std::string(1, '\0') +
                         good.substr(10)},
      {"extra field", good.substr(0, 3) + "\x04" + good.substr(4, 6) + std::string("\x03\x00xyz", 5) +
                          good.substr(10)},
  };
  // Every length it can be cut to, and every byte changed in turn.
  for (std::size_t n = 0; n < good.size(); n += 7) cases.push_back({"cut", good.substr(0, n)});
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::string damaged = good;
    // XOR with a value other than zero changes the byte whatever it was: 0x1f becomes 0x3e.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x21);
    cases.push_back({"changed byte", damaged});
  }
  // Pieces of one byte split each field of header, codes and trailer across Writes, so state must
  // survive between calls; the largest piece hands over a whole stream at once.
  for (const Case& c : cases)
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20})
      ExpectSameVerdict(c.stream, piece, std::string(c.label) + " (" + std::to_string(c.stream.size()) +
                                             " bytes, pieces of " + std::to_string(piece) + ")");
}

// A stage that lends a room of |roomBytes| and counts the bytes that came through Write instead.
class LendingSink : public ByteSink {
 public:
  explicit LendingSink(std::size_t roomBytes) : room_(roomBytes) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    copied += size;
    bytes.append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  // The same memory is lent each time, so Wrote has to take the bytes out before the next Room is
  // filled.
  std::span<std::uint8_t> Room() override { return room_; }
  bool Wrote(std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(room_.data()), size);
    return size <= room_.size();
  }
  std::string bytes;
  // Stays 0 as long as the pump reads into the room; a pump that went through a buffer of its own
  // would end up in Write and raise it.
  std::size_t copied = 0;

 private:
  std::vector<std::uint8_t> room_;
};

TEST(ParallelStream, PumpsReadStraightIntoTheRoomAStageLends) {
  test::ScopedTempDir dir;
  const std::string data = Noise(3 * kArchiveCopyBytes + 999, 11);
  const std::string path = InFile(dir, "data", data);
  // A room of one byte forces a read for each byte, 1000 does not divide the data evenly, and the
  // last is larger than the copy size given to the pump.
  for (const std::size_t room : {std::size_t{1}, std::size_t{1000}, 4 * kArchiveCopyBytes}) {
    SCOPED_TRACE(room);
    LendingSink file(room);
    const UniqueFile in(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(PumpFile(in.get(), file, kArchiveCopyBytes, nullptr));
    EXPECT_EQ(file.bytes, data);
    EXPECT_EQ(file.copied, 0u);

    LendingSink archive(room);
    std::optional<ArchiveInput> input = ArchiveInput::Open(path);
    ASSERT_TRUE(input && input->Skip(5));
    // Five bytes are skipped in front and five left unread behind, so the pump has to stop at the
    // length asked for and not at the end of the file.
    ASSERT_TRUE(PumpArchive(*input, data.size() - 10, archive, nullptr));
    EXPECT_EQ(archive.bytes, data.substr(5, data.size() - 10));
    EXPECT_EQ(archive.copied, 0u);
  }
}

// With its own thread, and with none (the system refused it): the same bytes,
// through more buffers' worth than the stage has, so that each is reused.
TEST(ParallelStream, ThreadedSinkPassesWhatIsWrittenIntoItsRoomInOrder) {
  const std::string data = Noise((kStageBuffers + 3) * kStageBufferBytes + 5, 12);
  struct Case {
    int starts;  // -1: the stage's thread starts
    std::size_t limit;
  };
  for (const Case c : {Case{-1, SIZE_MAX}, Case{-1, 10}, Case{0, SIZE_MAX}, Case{0, 10}}) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", thread starts " << c.starts);
    // Stands before the stage so that the limit is in force when the stage tries to start its
    // thread.
    const ThreadStartLimit refused(c.starts);
    StringSink out(c.limit);
    bool written = true;
    {
      // The inner scope destroys the stage before |out| is examined, so nothing can still be
      // writing to it.
      ThreadedSink stage(out);
      for (std::size_t at = 0, step = 0; written && at < data.size(); ++step) {
        const std::span<std::uint8_t> room = stage.Room();
        ASSERT_FALSE(room.empty());
        // Alternately through the room and through Write.
        const std::size_t n = std::min({room.size(), data.size() - at, std::size_t{70001}});
        // Odd steps ask for a room and then leave it unused; the Write that follows must neither
        // lose its place nor pass on stale bytes from the room.
        if (step % 2 == 0) {
          std::memcpy(room.data(), data.data() + at, n);
          written = stage.Wrote(n);
        } else {
          written = stage.Write(reinterpret_cast<const std::uint8_t*>(data.data()) + at, n);
        }
        at += n;
      }
      // Finish comes first so that it runs after a refused write as well. With a thread between
      // them, a refusal by |out| may show only in a later call, at the latest here.
      written = stage.Finish() && written;
    }
    EXPECT_EQ(written, c.limit == SIZE_MAX);
    if (written) {
      EXPECT_EQ(out.bytes, data);
    }
  }
}

// Runs |work| and ends the process when it has not finished in two minutes:
// an engine waiting for a worker that never started fails the run instead of hanging it.
template <class Work>
void WithinMinutes(Work work) {
  std::future<void> done = std::async(std::launch::async, std::move(work));
  // Returning or throwing here would not help: the destructor of a future from std::async waits
  // for its task, so a hung engine would still hang the run. Only ending the process gets out.
  if (done.wait_for(std::chrono::minutes(2)) == std::future_status::timeout) {
    std::fprintf(stderr, "the engines hung with refused threads\n");
    std::abort();
  }
  // Passes on an exception thrown by |work|, which would otherwise be lost with the future.
  done.get();
}

// Threads the system refuses: the engines go on with the workers that started,
// down to none, where the caller's thread does the work; the bytes stay the same.
TEST(ParallelStream, RefusedThreadsLeaveTheWorkToThoseThatStarted) {
  WithinMinutes([] {
    test::ScopedTempDir dir;
    const std::string data = Text(5 * kBlock) + Noise(3 * kBlock + 77, 5);
    const std::string source = InFile(dir, "source", data);
    CBlowfish cipher;
    cipher.SetKey("secret", 6);
    for (const CBlowfish* key : {static_cast<const CBlowfish*>(nullptr), static_cast<const CBlowfish*>(&cipher)}) {
      // Packed before any limit exists in this round; the limits live inside the inner loop, so
      // the reference for the next key is free of them too.
      const Packed reference = Pack(source, key, 8);
      for (const int starts : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << (key ? "with code, " : "") << starts << " thread starts");
        const ThreadStartLimit refused(starts);
        const Packed p = Pack(source, key, 8);
        // The bytes may depend on the number of threads asked for, 8 in both runs, but not on how
        // many of them started.
        EXPECT_EQ(p.stored, reference.stored);
        EXPECT_EQ(Restore(p.stored, true, key, static_cast<std::uint32_t>(p.streamBytes), 8), data);
      }
    }
  });
}

TEST(ParallelStream, APoolKeepsTheWorkersThatStartedAndRunsEveryJob) {
  constexpr int kJobs = 40;
  for (const int starts : {0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << starts << " thread starts");
    const ThreadStartLimit refused(starts);
    std::mutex mutex;
    std::condition_variable done;
    int ran = 0;
    // The jobs hold references to the mutex, the condition and the counter, so the pool is
    // declared after them and destroyed before them.
    WorkerPool pool(8);
    for (int i = 0; i < kJobs; ++i)
      pool.Submit([&] {
        const std::lock_guard lock(mutex);
        ++ran;
        done.notify_all();
      });
    // Taken only after the last Submit: with no workers the jobs run on this thread and lock the
    // same mutex, which is not recursive. Being declared after the pool, it is also released
    // before the pool goes.
    std::unique_lock lock(mutex);
    // The predicate is tested before waiting, so jobs that all ran before this line cause no
    // missed wake-up.
    EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(60), [&] { return ran == kJobs; })) << ran << " jobs ran";
    const unsigned workers = pool.workers();
    // The pool asks for 8 workers. At most |starts| may come up, and at least one must whenever a
    // start was allowed.
    EXPECT_LE(workers, static_cast<unsigned>(starts));
    EXPECT_EQ(workers > 0, starts > 0);
  }
}

TEST(ParallelStream, ThreadCountComesFromTheProcessTheSettingOrTheCores) {
  const test::IsolatedUser user;
  // Zero withdraws the count set for the process, which would otherwise hide the setting and the
  // cores.
  SetArchiveThreadCount(0);
  const unsigned cores = ArchiveThreads();
  EXPECT_GE(cores, 1u);
  EXPECT_LE(cores, kMaxArchiveThreads);
  // Unusable values fall back to the cores as a whole: "3x" is not read as 3, and "1000" is not
  // cut down to the maximum.
  for (const char* bad : {"0", "-1", "abc", "3x", "", "1000"}) {
    ASSERT_TRUE(WriteSetting("archive", "Threads", bad));
    EXPECT_EQ(ArchiveThreads(), cores) << bad;
  }
  ASSERT_TRUE(WriteSetting("archive", "Threads", "3"));
  EXPECT_EQ(ArchiveThreads(), 3u);
  SetArchiveThreadCount(1);
  EXPECT_EQ(ArchiveThreads(), 1u);
  // With the process's count withdrawn the stored setting counts again. It also leaves no count
  // behind for other tests in this process.
  SetArchiveThreadCount(0);
  EXPECT_EQ(ArchiveThreads(), 3u);
}

// A stream gets no more workers than it has blocks for them: a small file needs no pool.
TEST(ParallelStream, ThreadsForAStreamAreAtMostItsBlocks) {
  // The expected value is the smaller of threads and blocks, blocks rounded up, and never below 1:
  // kBlock + 1 bytes are two blocks and give 2 of 8 threads. With UINT64_MAX, rounding up by
  // adding kBlock - 1 first would wrap to a small number and give too few.
  struct Case { unsigned threads; std::uint64_t bytes; unsigned expected; };
  for (const Case c : {Case{8, 0, 1}, Case{8, 1, 1}, Case{8, kBlock, 1}, Case{8, kBlock + 1, 2},
                       Case{8, 3 * kBlock, 3}, Case{8, 100 * kBlock, 8}, Case{1, 100 * kBlock, 1},
                       Case{0, 5 * kBlock, 1}, Case{32, UINT64_MAX, 32}})
    EXPECT_EQ(ThreadsForBytes(c.threads, c.bytes), c.expected) << c.threads << " threads, " << c.bytes << " bytes";
}

}  // namespace
}  // namespace ltc
