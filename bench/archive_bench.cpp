// Archive save and load against pigz, igzip, gzip and openssl on the same data,
// the scaling of save and load over threads, the raw cipher against OpenSSL's
// BF_ecb_encrypt, and the peak memory of save and load.
//
//   bench_archive [work folder] [--size MiB] [--large MiB] [--rounds N] [--no-large]
//
// Save and load run in a child process each (this program again), so that
// their peak resident memory is theirs alone. The side by side figures are the
// median of N rounds, each round running every command once, back to back (at
// most two rounds for the large file, the faster then); the scaling and the
// cipher lines are the best of N, the peaks one round. Before every timed
// command its output is removed and the disk synced. Each line gives the wall
// time, the CPU time (user and system) and the load average as it started.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/archive_threads.h"
#include "archive/archive_writer.h"
#include "archive/blowfish.h"
#include "archive/pack_file.h"
#include "archive/restoring_sink.h"
#include "archive/stream_pump.h"
#include "library/ltclib_tools.h"
#include "model/uadata.h"
#include "platform/limits.h"
#include "platform/temp_file.h"
#include "process_timing.h"

#ifdef LTPK_HAVE_OPENSSL
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#endif

namespace {

using bench::Best;
using bench::Clock;
using bench::Median;
using bench::Run;
using bench::TimeProcess;
constexpr std::size_t kMiB = 1 << 20;
// 16 bytes: the longest code the library takes, and openssl's Blowfish key length.
constexpr char kCode[] = "0123456789abcdef";
// The same 16 characters in hexadecimal, as openssl's -K option takes them. Change both constants
// together, or the openssl pipe enciphers under another key than the library.
constexpr char kCodeHex[] = "30313233343536373839616263646566";

// ---- The child: one save or one load --------------------------------------

int ChildSave(const char* source, const char* archive, bool withCode) {
  // One task with one source and one attachment, whose bytes come from the file |source|. The name
  // data.bin is also the name main removes from the unpack folder before each timed load and at
  // the end, so the uses must stay the same.
  ltc::CUAData document;
  document.name = "bench";
  auto* task = document.Make<ltc::Task>();
  task->name = "task";
  task->destinationFolder = "down";
  auto* src = document.Make<ltc::Source>();
  src->name = "attached";
  src->protocol = ltc::Protocol::kAttachment;
  auto* list = document.Make<ltc::FileList>();
  list->name = "list";
  auto* file = document.Make<ltc::File>();
  file->name = "data.bin";
  list->files.push_back(file);
  src->fileLists.push_back(list);
  task->sources.push_back(src);
  auto* attachment = document.Make<ltc::Attachment>();
  attachment->name = "data.bin";
  attachment->sourcePath = source;
  task->attachments.push_back(attachment);
  document.tasks.push_back(task);
  // Without a code the length passed is 0, though the pointer still points at the characters. The
  // result becomes the child's exit status, 0 for success.
  return ltc::SaveArchive(archive, document, withCode ? 1 : 0, kCode, withCode ? 16 : 0) ? 0 : 1;
}

int ChildLoad(const char* archive, const char* folder, bool withCode) {
  ltc::CUAData document;
  return ltc::LoadArchive(archive, folder, document, kCode, withCode ? 16 : 0) ? 0 : 1;
}

// The engines alone, file to file: what a save or a load runs for one
// attachment, without the archive around it. When |sync|, the output is written
// and synced as a save and a load write theirs (disk writes started as it is
// written, fsync at the end); else left to the kernel, as the tools leave theirs.
bool Synced(std::FILE* out, bool sync) { return !sync || (std::fflush(out) == 0 && fsync(fileno(out)) == 0); }

std::unique_ptr<ltc::FileSink> OutputSink(std::FILE* out, bool sync) {
  return sync ? std::make_unique<ltc::SyncedFileSink>(out) : std::make_unique<ltc::FileSink>(out);
}

int ChildPack(const char* source, const char* target, bool withCode, bool sync) {
  const ltc::UniqueFile in(std::fopen(source, "rb"));
  const ltc::UniqueFile out(std::fopen(target, "wb"));
  if (!in || !out) return 1;
  ltc::CBlowfish cipher;
  // The key is set up in both cases; whether the stream is enciphered depends only on the pointer
  // handed to PackFile.
  cipher.SetKey(kCode, 16);
  // Declared after |out|, so the sink is destroyed before the file it writes to is closed.
  const std::unique_ptr<ltc::FileSink> sink = OutputSink(out.get(), sync);
  std::uint64_t streamBytes = 0;
  const bool packed = ltc::PackFile(in.get(), *sink, withCode ? &cipher : nullptr, ltc::ArchiveThreads(), nullptr,
                                    streamBytes);
  return packed && Synced(out.get(), sync) ? 0 : 1;
}

int ChildUnpack(const char* source, const char* target, bool withCode, bool sync) {
  const ltc::UniqueFile in(std::fopen(source, "rb"));
  const ltc::UniqueFile out(std::fopen(target, "wb"));
  if (!in || !out) return 1;
  ltc::CBlowfish cipher;
  cipher.SetKey(kCode, 16);
  const std::unique_ptr<ltc::FileSink> sink = OutputSink(out.get(), sync);
  bool restored;
  {
    ltc::RestoringSink restore(*sink, true, withCode ? &cipher : nullptr, 0, ltc::ArchiveThreads());
    const bool pumped = restore.ok() && ltc::PumpFile(in.get(), restore, ltc::kArchiveCopyBytes, nullptr);
    restored = restore.Finish() && pumped;
  }
  return restored && Synced(out.get(), sync) ? 0 : 1;
}

// ---- Timing processes ---------------------------------------------------------

Run Shell(const std::string& command) { return TimeProcess({"/bin/sh", "-c", command}); }

// Times |run|, which writes |output| anew. Untimed before it, what an earlier
// run left there is removed and everything written so far goes to the disk, so
// that no timed command pays for freeing an old file or shares the disk with
// the write-back of another's output.
Run Afresh(const std::string& output, const std::function<Run()>& run) {
  // The result is ignored, since before the first run there is no file to remove.
  unlink(output.c_str());
  sync();
  return run();
}

// Fills in only the outcome and the seconds. Peak memory would be that of this whole process, not
// of the work timed.
Run TimeInProcess(const std::function<bool()>& work) {
  Run run;
  const auto start = Clock::now();
  run.ok = work();
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

// ---- Data -------------------------------------------------------------------

// |mib| MiB in 1 MiB blocks: random blocks, or (when |mixed|) random and text in turn.
bool WriteData(const std::string& path, std::size_t mib, bool mixed) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The fixed seed makes the same bytes on every run, so figures and stream sizes from separate
  // runs can be compared.
  std::mt19937_64 random(20240601);
  std::vector<std::uint64_t> block(kMiB / 8);
  // The longest word, with its space and terminating null, fills the 12 bytes exactly. The 12 in
  // the modulus below is something else, the number of words, and must follow the list when it
  // changes.
  static const char kWords[][12] = {"cairn ", "lattice ", "archive ", "attachment ", "task ", "source ",
                                    "folder ", "stone ", "hill ", "path\n", "file ", "list "};
  bool ok = true;
  // The blocks alternate from a random one on: 3 MiB of mixed data are random, text, random, and
  // an even size is half of each.
  for (std::size_t i = 0; ok && i < mib; ++i) {
    if (mixed && i % 2 == 1) {
      std::string text;
      while (text.size() < kMiB) text += kWords[random() % 12];
      // The last word may carry the text up to 10 bytes past 1 MiB; only the first MiB is written,
      // so the blocks keep their exact size.
      ok = std::fwrite(text.data(), 1, kMiB, f) == kMiB;
    } else {
      for (std::uint64_t& w : block) w = random();
      ok = std::fwrite(block.data(), 1, kMiB, f) == kMiB;
    }
  }
  // The close comes first so that the file is closed after a failed write too. It also writes out
  // what stdio still holds, so its own failure counts as a failed write.
  return std::fclose(f) == 0 && ok;
}

// Gives 0 for a file that cannot be examined, which sideRatios takes as having no size to compare.
std::uint64_t SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The shell itself looks the name up, so the program is not started.
bool HaveProgram(const char* name) { return Shell(std::string("command -v ") + name + " >/dev/null").ok; }

std::string OpensslEnc(const char* direction) {
  // Blowfish sits in openssl's legacy provider. Naming a provider keeps the default one from
  // loading by itself, so both are named. With -nopad, openssl adds no bytes and accepts only
  // whole 8-byte units.
  return std::string("openssl enc ") + direction + " -bf-ecb -nopad -K " + kCodeHex +
         " -provider legacy -provider default";
}

unsigned Cores() { return ltc::ArchiveThreads(); }

// ---- Report -----------------------------------------------------------------

double MiBOf(long kib) { return static_cast<double>(kib) / 1024.0; }

// One timed line: |r| over |mib| MiB of data.
void Line(const char* what, const Run& r, std::size_t mib) {
  if (!r.ok) {
    std::printf("  %-52s failed\n", what);
    return;
  }
  std::printf("  %-52s %7.3f s %8.1f MB/s", what, r.seconds, static_cast<double>(mib * kMiB) / 1e6 / r.seconds);
  if (r.cpuSeconds > 0) std::printf("  cpu %6.2f s (%4.0f %%)", r.cpuSeconds, 100 * r.cpuSeconds / r.seconds);
  if (r.peakKiB) std::printf("   peak %6.1f MiB", MiBOf(r.peakKiB));
  if (r.load >= 0) std::printf("   load %4.1f", r.load);
  std::printf("\n");
}

// What the rows of the table printed now are about (the data's size).
std::string g_rowLabel;

// |what| is "ours / the peer", with a label after the peer when it needs one.
void Ratio(const char* what, const Run& ours, const Run& theirs, double goal) {
  if (!ours.ok || !theirs.ok) return;
  const double ratio = ours.seconds / theirs.seconds;
  std::printf("  %-62s %5.3f  (goal <= %.2f: %s)", what, ratio, goal, ratio <= goal ? "met" : "NOT met");
  if (ours.cpuSeconds > 0 && theirs.cpuSeconds > 0) std::printf("  cpu %5.3f", ours.cpuSeconds / theirs.cpuSeconds);
  std::printf("\n");
  const std::string text = what;
  const std::size_t slash = text.find(" / ");
  const std::string work = text.substr(0, slash).substr(text.find_first_not_of(' '));
  const std::string peer = slash == std::string::npos ? std::string() : text.substr(slash + 3);
  bench::PrintTimeRow(g_rowLabel + work, peer, theirs, ours, goal);
}

}  // namespace

// The figures of one data file, side by side with the tools: the median of the rounds.
struct Side {
  // In the names, 0 stands for no code and 1 for with code; Sync marks an engine run whose output
  // is also synced to the disk. The pipe is gzip into openssl.
  Run pigz, gzip, pipe, igzip, save0, save1, load1;
  Run pack0, pack0Sync, pack1, pack1Sync, unpack1, unpack1Sync;  // the engines alone
  // A size stays 0 when its tool was not run.
  std::uint64_t gzipBytes = 0, pigzBytes = 0, streamBytes = 0;
};

// Every round's runs of one command, and their median.
struct Rounds {
  std::vector<Run> runs;
  void Add(const Run& run) { runs.push_back(run); }
  Run median() const { return Median(runs); }
};

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
    const bool withCode = argc >= 6 && std::strcmp(argv[5], "code") == 0;
    if (argc >= 7) ltc::SetArchiveThreadCount(ltc::ParseArchiveThreads(argv[6]));
    if (std::strcmp(argv[2], "save") == 0) return ChildSave(argv[3], argv[4], withCode);
    if (std::strcmp(argv[2], "load") == 0) return ChildLoad(argv[3], argv[4], withCode);
    const bool sync = argc >= 8 && std::strcmp(argv[7], "sync") == 0;
    if (std::strcmp(argv[2], "pack") == 0) return ChildPack(argv[3], argv[4], withCode, sync);
    if (std::strcmp(argv[2], "unpack") == 0) return ChildUnpack(argv[3], argv[4], withCode, sync);
    if (std::strcmp(argv[2], "compfile") == 0) return compfile(argv[4], argv[3]) == 1 ? 0 : 1;
    return 2;
  }

  std::string work;
  std::size_t mib = 256, largeMib = 1024;
  int rounds = 3;
  bool large = true;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) mib = std::strtoul(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--large") && i + 1 < argc) largeMib = std::strtoul(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--no-large")) large = false;
    else work = argv[i];
  }
  if (work.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    work = std::string(tmp && *tmp ? tmp : "/tmp") + "/ltpk-bench-XXXXXX";
    if (!mkdtemp(work.data())) return 1;
  }
  if (!std::getenv("LTPK_DATA_DIR")) setenv("LTPK_DATA_DIR", LTPK_BENCH_DATA_DIR, 1);
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  const std::string exe = self;
  const bool tools = HaveProgram("gzip") && HaveProgram("openssl");
  const bool pigz = HaveProgram("pigz"), igzip = HaveProgram("igzip");
  const unsigned cores = Cores();
  const std::string n = std::to_string(cores);

  const std::string mixed = work + "/mixed.bin", random = work + "/random.bin";
  const std::string archive = work + "/out.cra", gz = work + "/out.gz", folder = work + "/unpacked";
  const std::string tool = work + "/tool.out", packed = work + "/out.pack";
  mkdir(folder.c_str(), 0700);
  std::printf("Archive benchmark: %zu MiB and %zu MiB, median of %d, %u threads (N), in %s\n", mib,
              large ? largeMib : 0, rounds, cores, work.c_str());
  if (!pigz || !igzip) std::printf("  (pigz or igzip missing: bench/run.sh installs them)\n");

  auto save = [&](const std::string& source, bool code, unsigned threads, int r) {
    return Best(r, [&] {
      return Afresh(archive, [&] {
        return TimeProcess({exe, "--child", "save", source, archive, code ? "code" : "plain", std::to_string(threads)});
      });
    });
  };
  auto load = [&](bool code, unsigned threads, int r) {
    return Best(r, [&] {
      return Afresh(folder + "/data.bin", [&] {
        return TimeProcess({exe, "--child", "load", archive, folder, code ? "code" : "plain", std::to_string(threads)});
      });
    });
  };

  auto tool1 = [&](const std::string& command) { return Afresh(tool, [&] { return Shell(command); }); };

  // The engines alone, file to file: "pack" or "unpack", with the output synced when |sync|.
  auto engine = [&](const char* what, const std::string& from, const std::string& to, bool code, bool sync) {
    return Afresh(to, [&] {
      return TimeProcess({exe, "--child", what, from, to, code ? "code" : "plain", n, sync ? "sync" : "nosync"});
    });
  };

  // Save and load of one file against the tools, side by side: every round
  // runs each of them once, back to back, so that a busy machine slows all alike.
  auto sideBySide = [&](const std::string& data, std::size_t size, int r) {
    Side side;
    // The archive's gzip stream: what compfile writes on the same engine (in a
    // child, so that this process stays small: a child starts as large as it).
    if (!TimeProcess({exe, "--child", "compfile", data, gz, "plain", n}).ok) return side;
    side.streamBytes = SizeOf(gz);
    Rounds save0, save1, load1, pack0, pack0Sync, pack1, pack1Sync, unpack1, unpack1Sync, igzipRuns, pigzRuns,
        gzipRuns, pipeRuns;
    for (int round = 0; round < r; ++round) {
      save0.Add(save(data, false, cores, 1));
      save1.Add(save(data, true, cores, 1));
      load1.Add(load(true, cores, 1));
      pack0.Add(engine("pack", data, packed, false, false));
      pack0Sync.Add(engine("pack", data, packed, false, true));
      pack1Sync.Add(engine("pack", data, packed, true, true));
      pack1.Add(engine("pack", data, packed, true, false));
      unpack1.Add(engine("unpack", packed, tool, true, false));
      unpack1Sync.Add(engine("unpack", packed, tool, true, true));
      if (igzip) igzipRuns.Add(tool1("igzip -dc '" + gz + "' > '" + tool + "'"));
      if (pigz) {
        pigzRuns.Add(tool1("pigz -6 -p " + n + " -c '" + data + "' > '" + tool + "'"));
        side.pigzBytes = SizeOf(tool);
      }
      if (tools) {
        gzipRuns.Add(tool1("gzip -6 -c '" + data + "' > '" + tool + "'"));
        side.gzipBytes = SizeOf(tool);
        pipeRuns.Add(
            tool1("gzip -6 -c '" + data + "' | " + OpensslEnc("-e") + " > '" + tool + "' 2>/dev/null; true"));
      }
    }
    side.save0 = save0.median(), side.save1 = save1.median(), side.load1 = load1.median();
    side.pack0 = pack0.median(), side.pack0Sync = pack0Sync.median(), side.pack1 = pack1.median();
    side.pack1Sync = pack1Sync.median(), side.unpack1 = unpack1.median(), side.unpack1Sync = unpack1Sync.median();
    side.igzip = igzipRuns.median(), side.pigz = pigzRuns.median();
    side.gzip = gzipRuns.median(), side.pipe = pipeRuns.median();
    std::printf("\nEvery round, %zu MiB (seconds; cpu seconds):\n", size);
    for (const auto& [what, rounds] : {std::pair<const char*, const Rounds*>{"save with code", &save1},
                                       {"pigz -6", &pigzRuns}, {"load with code", &load1},
                                       {"igzip -dc", &igzipRuns}}) {
      std::printf("  %-16s", what);
      for (const Run& run : rounds->runs) std::printf("  %6.3f; %5.2f", run.seconds, run.cpuSeconds);
      std::printf("\n");
    }
    std::printf("\nSave and load, %zu MiB of mixed data (half random, half text), %u threads:\n", size, cores);
    std::printf(" The library's save and load: document, records, sync of the new file, its rename:\n");
    Line("SaveArchive, no code", side.save0, size);
    Line("SaveArchive, with code", side.save1, size);
    Line("LoadArchive, with code", side.load1, size);
    std::printf(" The engines alone, file to file (one attachment's stream, no archive around it):\n");
    Line("PackFile, no code", side.pack0, size);
    Line("PackFile, no code, then fsync", side.pack0Sync, size);
    Line("PackFile, with code", side.pack1, size);
    Line("PackFile, with code, then fsync", side.pack1Sync, size);
    Line("RestoringSink, with code", side.unpack1, size);
    Line("RestoringSink, with code, then fsync", side.unpack1Sync, size);
    std::printf(" The tools, writing through the shell (no sync):\n");
    if (igzip) Line("igzip -dc FILE.gz > OUT (the same stream)", side.igzip, size);
    if (pigz) Line(("pigz -6 -p " + n + " -c FILE > OUT").c_str(), side.pigz, size);
    if (tools) {
      Line("gzip -6 -c FILE > OUT", side.gzip, size);
      Line("gzip -6 -c FILE | openssl enc -bf-ecb -nopad > OUT", side.pipe, size);
    }
    std::printf("  stream %llu bytes, pigz %llu, gzip -6 %llu\n", static_cast<unsigned long long>(side.streamBytes),
                static_cast<unsigned long long>(side.pigzBytes), static_cast<unsigned long long>(side.gzipBytes));
    return side;
  };
  auto sideRatios = [&](const char* label, const Side& side) {
    std::printf("\nRatios, %s (time ours / time theirs; size ours / gzip's):\n", label);
    g_rowLabel = std::string(label) + ": ";
    Ratio("save, no code / pigz -6 -p N", side.save0, side.pigz, 1.0);
    Ratio("  PackFile, no code / pigz -6 -p N (the engine, no fsync)", side.pack0, side.pigz, 1.0);
    if (side.gzipBytes) {
      const double ratio = static_cast<double>(side.streamBytes) / static_cast<double>(side.gzipBytes);
      std::printf("  %-62s %5.3f  (goal <= 1.003: %s)\n", "stream size / gzip -6's", ratio,
                  ratio <= 1.003 ? "met" : "NOT met");
    }
    Ratio("save with code / pigz -6 -p N", side.save1, side.pigz, 1.0);
    Ratio("  PackFile, with code / pigz -6 -p N (the engine, no fsync)", side.pack1, side.pigz, 1.0);
    Ratio("save with code / gzip -6 | openssl enc -bf-ecb", side.save1, side.pipe, 0.12);
    Ratio("load with code / igzip -dc", side.load1, side.igzip, 1.0);
    Ratio("  RestoringSink, with code / igzip -dc (the engine, no fsync)", side.unpack1, side.igzip, 1.0);
    std::printf("  fsync of the engines' output (the lines' difference): %.2f s after packing (no code),\n"
                "  %.2f s (with code), %.2f s after restoring\n",
                side.pack0Sync.seconds - side.pack0.seconds, side.pack1Sync.seconds - side.pack1.seconds,
                side.unpack1Sync.seconds - side.unpack1.seconds);
  };

  if (!WriteData(mixed, mib, true) || !WriteData(random, mib, false)) return 1;
  const Side main = sideBySide(mixed, mib, rounds);

  std::printf("\nScaling, %zu MiB mixed, no code (speed-up against one thread; goal >= 0.7 x threads up to 8):\n", mib);
  std::vector<unsigned> counts;
  for (unsigned t = 1; t < cores && t <= 8; t *= 2) counts.push_back(t);
  counts.push_back(cores);
  Run one, oneLoad;
  for (const unsigned t : counts) {
    const Run s = save(mixed, false, t, rounds);
    const Run l = load(false, t, rounds);
    if (t == 1) one = s, oneLoad = l;
    const double up = one.seconds / s.seconds, loadUp = oneLoad.seconds / l.seconds;
    std::printf("  %2u threads: save %6.2f s (x%5.2f%s), load %5.2f s (x%4.2f)\n", t, s.seconds, up,
                t <= 8 ? (up >= 0.7 * t ? ", met" : ", NOT met") : "", l.seconds, loadUp);
  }
  Run gzipOne;
  if (tools) gzipOne = main.gzip;

  std::printf("\nSave, %zu MiB random data, with code:\n", mib);
  const Run saveR = save(random, true, cores, rounds);
  Line("SaveArchive, with code", saveR, mib);
  Run pipeR;
  if (tools) {
    pipeR = Best(rounds, [&] {
      return tool1("gzip -6 -c '" + random + "' | " + OpensslEnc("-e") + " > '" + tool + "' 2>/dev/null; true");
    });
    Line("gzip -6 -c | openssl enc -bf-ecb -nopad", pipeR, mib);
  }

  std::printf("\nCipher on one %zu MiB buffer:\n", std::min<std::size_t>(mib, 64));
  Run enc, dec, osslEnc, osslDec;
  {
    std::vector<unsigned char> buffer(std::min<std::size_t>(mib, 64) * kMiB, 0x5A);
    const std::size_t bufMiB = buffer.size() / kMiB;
    ltc::CBlowfish bf;
    bf.SetKey(kCode, 16);
    const auto size = static_cast<std::uint32_t>(buffer.size());
    enc = Best(rounds, [&] { return TimeInProcess([&] { return bf.EncryptBuffer(buffer.data(), buffer.data(), size) == size; }); });
    dec = Best(rounds, [&] { return TimeInProcess([&] { bf.DecryptBuffer(buffer.data(), buffer.data(), size); return true; }); });
    Line("EncryptBuffer", enc, bufMiB);
    Line("DecryptBuffer", dec, bufMiB);
#ifdef LTPK_HAVE_OPENSSL
    BF_KEY key;
    BF_set_key(&key, 16, reinterpret_cast<const unsigned char*>(kCode));
    auto ecb = [&](int mode) {
      return TimeInProcess([&] {
        for (std::size_t o = 0; o < buffer.size(); o += 8) BF_ecb_encrypt(&buffer[o], &buffer[o], &key, mode);
        return true;
      });
    };
    osslEnc = Best(rounds, [&] { return ecb(BF_ENCRYPT); });
    osslDec = Best(rounds, [&] { return ecb(BF_DECRYPT); });
    Line("BF_ecb_encrypt, encrypt", osslEnc, bufMiB);
    Line("BF_ecb_encrypt, decrypt", osslDec, bufMiB);
#else
    std::printf("  (built without OpenSSL: BF_ecb_encrypt not timed)\n");
#endif
  }

  Side big;
  std::vector<std::pair<unsigned, std::pair<Run, Run>>> peaks;
  if (large) {
    const std::string data = work + "/large.bin";
    if (!WriteData(data, largeMib, true)) return 1;
    big = sideBySide(data, largeMib, std::min(rounds, 2));
    for (const unsigned t : counts) {
      const Run s = save(data, true, t, 1);
      const Run l = load(true, t, 1);
      peaks.push_back({t, {s, l}});
    }
    unlink(data.c_str());
  }

  sideRatios((std::to_string(mib) + " MiB").c_str(), main);
  if (large) sideRatios((std::to_string(largeMib) + " MiB").c_str(), big);
  std::printf("\nOther ratios:\n");
  g_rowLabel = std::to_string(mib) + " MiB: ";
  Ratio("save on 1 thread, no code / gzip -6 -c (one thread as before)", one, gzipOne, 1.0);
  Ratio("save with code / gzip | openssl, random", saveR, pipeR, 1.0);
  Ratio("EncryptBuffer / BF_ecb_encrypt", enc, osslEnc, 1.0);
  Ratio("DecryptBuffer / BF_ecb_encrypt (decrypt)", dec, osslDec, 1.0);
  if (large) {
    std::printf("\nPeak memory, %zu MiB mixed, with code (goal <= 64 MiB at any thread count):\n", largeMib);
    for (const auto& [t, runs] : peaks)
      std::printf("  %2u threads: save peak %5.1f MiB (%s, %.2f s), load peak %5.1f MiB (%s, %.2f s)\n", t,
                  MiBOf(runs.first.peakKiB), runs.first.ok ? "ok" : "failed", runs.first.seconds,
                  MiBOf(runs.second.peakKiB), runs.second.ok ? "ok" : "failed", runs.second.seconds);
  }

  for (const std::string& p : {mixed, random, archive, gz, tool, packed, folder + "/data.bin"}) unlink(p.c_str());
  rmdir(folder.c_str());
  return 0;
}
