// Archive save and load against gzip and openssl on the same data, the raw
// cipher against OpenSSL's BF_ecb_encrypt, and the peak memory of save and load.
//
//   bench_archive [work folder] [--size MiB] [--rounds N] [--no-large]
//
// Save and load run in a child process each (this program again), so that
// their peak resident memory is theirs alone. Every figure is the best of N rounds.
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
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/archive_writer.h"
#include "archive/blowfish.h"
#include "archive/compression.h"
#include "model/uadata.h"
#include "process_timing.h"

#ifdef LTPK_HAVE_OPENSSL
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#endif

namespace {

using bench::Best;
using bench::Clock;
using bench::Run;
using bench::TimeProcess;
constexpr std::size_t kMiB = 1 << 20;
// 16 bytes: the longest code the library takes, and openssl's Blowfish key length.
constexpr char kCode[] = "0123456789abcdef";
constexpr char kCodeHex[] = "30313233343536373839616263646566";

// ---- The child: one save or one load --------------------------------------

int ChildSave(const char* source, const char* archive, bool withCode) {
  ltc::CUAData document;
  document.name = "bench";
  auto* task = document.Make<ltc::Task>();
  task->name = "task";
  task->destinationFolder = "down";
  auto* src = document.Make<ltc::Source>();
  src->name = "attached";
  src->protocol = ltc::kProtocolAttachment;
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
  return ltc::SaveArchive(archive, document, withCode ? 1 : 0, kCode, withCode ? 16 : 0) ? 0 : 1;
}

int ChildLoad(const char* archive, const char* folder, bool withCode) {
  ltc::CUAData document;
  return ltc::LoadArchive(archive, folder, document, kCode, withCode ? 16 : 0, nullptr) ? 0 : 1;
}

// ---- Timing processes ---------------------------------------------------------

Run Shell(const std::string& command) { return TimeProcess({"/bin/sh", "-c", command}); }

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
  std::mt19937_64 random(20240601);
  std::vector<std::uint64_t> block(kMiB / 8);
  static const char kWords[][12] = {"cairn ", "lattice ", "archive ", "attachment ", "task ", "source ",
                                    "folder ", "stone ", "hill ", "path\n", "file ", "list "};
  bool ok = true;
  for (std::size_t i = 0; ok && i < mib; ++i) {
    if (mixed && i % 2 == 1) {
      std::string text;
      while (text.size() < kMiB) text += kWords[random() % 12];
      ok = std::fwrite(text.data(), 1, kMiB, f) == kMiB;
    } else {
      for (std::uint64_t& w : block) w = random();
      ok = std::fwrite(block.data(), 1, kMiB, f) == kMiB;
    }
  }
  return std::fclose(f) == 0 && ok;
}

std::uint64_t SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool HaveProgram(const char* name) { return Shell(std::string("command -v ") + name + " >/dev/null").ok; }

std::string OpensslEnc(const char* direction) {
  return std::string("openssl enc ") + direction + " -bf-ecb -nopad -K " + kCodeHex +
         " -provider legacy -provider default";
}

// ---- Report -----------------------------------------------------------------

void Line(const char* what, const Run& r, double mib) {
  if (!r.ok) {
    std::printf("  %-46s failed\n", what);
    return;
  }
  std::printf("  %-46s %7.2f s %8.1f MB/s", what, r.seconds, mib * kMiB / 1e6 / r.seconds);
  if (r.peakKiB) std::printf("   peak %6.1f MiB", r.peakKiB / 1024.0);
  std::printf("\n");
}

void Ratio(const char* what, const Run& ours, const Run& theirs, double goal) {
  if (!ours.ok || !theirs.ok) return;
  const double ratio = ours.seconds / theirs.seconds;
  std::printf("  %-58s %5.3f  (goal <= %.2f: %s)\n", what, ratio, goal, ratio <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
    const bool withCode = argc >= 6 && std::strcmp(argv[5], "code") == 0;
    if (std::strcmp(argv[2], "save") == 0) return ChildSave(argv[3], argv[4], withCode);
    if (std::strcmp(argv[2], "load") == 0) return ChildLoad(argv[3], argv[4], withCode);
    return 2;
  }

  std::string work;
  std::size_t mib = 256;
  int rounds = 3;
  bool large = true;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) mib = std::strtoul(argv[++i], nullptr, 10);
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

  const std::string mixed = work + "/mixed.bin", random = work + "/random.bin";
  const std::string archive = work + "/out.cra", gz = work + "/out.gz", folder = work + "/unpacked";
  mkdir(folder.c_str(), 0700);
  std::printf("Archive benchmark: %zu MiB, best of %d, in %s\n", mib, rounds, work.c_str());
  if (!WriteData(mixed, mib, true) || !WriteData(random, mib, false)) return 1;

  auto save = [&](const std::string& source, bool code) {
    return Best(rounds, [&] { return TimeProcess({exe, "--child", "save", source, archive, code ? "code" : "plain"}); });
  };
  auto load = [&](bool code) {
    return Best(rounds, [&] { return TimeProcess({exe, "--child", "load", archive, folder, code ? "code" : "plain"}); });
  };

  std::printf("\nSave, mixed data (half random, half text):\n");
  const Run comp = Best(rounds, [&] { return TimeInProcess([&] { return compfile(gz.c_str(), mixed.c_str()) == 1; }); });
  Line("compfile alone", comp, mib);
  const Run save0 = save(mixed, false);
  Line("SaveArchive, no code", save0, mib);
  std::printf("  (archive %.1f MiB)\n", SizeOf(archive) / double(kMiB));
  const Run load0 = load(false);
  const Run save1 = save(mixed, true);
  Line("SaveArchive, with code", save1, mib);
  const Run load1 = load(true);
  Run gzip, pipe, unpipe, saveR, pipeR;
  if (tools) {
    gzip = Best(rounds, [&] { return Shell("gzip -6 -c '" + mixed + "' > '" + gz + "'"); });
    Line("gzip -6 -c", gzip, mib);
    pipe = Best(rounds, [&] {
      return Shell("gzip -6 -c '" + mixed + "' | " + OpensslEnc("-e") + " > '" + gz + ".bf' 2>/dev/null; true");
    });
    Line("gzip -6 -c | openssl enc -bf-ecb -nopad", pipe, mib);
  }

  std::printf("\nSave, random data:\n");
  saveR = save(random, true);
  Line("SaveArchive, with code", saveR, mib);
  if (tools) {
    pipeR = Best(rounds, [&] {
      return Shell("gzip -6 -c '" + random + "' | " + OpensslEnc("-e") + " > '" + gz + ".bf' 2>/dev/null; true");
    });
    Line("gzip -6 -c | openssl enc -bf-ecb -nopad", pipeR, mib);
  }

  std::printf("\nLoad, mixed data:\n");
  Line("LoadArchive, no code", load0, mib);
  Line("LoadArchive, with code", load1, mib);
  if (tools) {
    // The pipeline's input: the gzip stream padded to whole blocks, encrypted by openssl.
    Shell("gzip -6 -c '" + mixed + "' > '" + gz + "' && truncate -s %8 '" + gz + "' && " + OpensslEnc("-e") +
          " < '" + gz + "' > '" + gz + ".bf'");
    unpipe = Best(rounds, [&] {
      return Shell(OpensslEnc("-d") + " < '" + gz + ".bf' | gzip -dcq > '" + folder + "/pipe.out'; true");
    });
    Line("openssl enc -d -bf-ecb -nopad | gzip -dc", unpipe, mib);
  }

  std::printf("\nCipher on one %zu MiB buffer:\n", std::min<std::size_t>(mib, 64));
  {
    std::vector<unsigned char> buffer(std::min<std::size_t>(mib, 64) * kMiB, 0x5A);
    const double bufMiB = static_cast<double>(buffer.size()) / kMiB;
    ltc::CBlowfish bf;
    bf.SetKey(kCode, 16);
    const auto size = static_cast<std::uint32_t>(buffer.size());
    const Run enc = Best(rounds, [&] { return TimeInProcess([&] { return bf.EncryptBuffer(buffer.data(), buffer.data(), size) == size; }); });
    const Run dec = Best(rounds, [&] { return TimeInProcess([&] { bf.DecryptBuffer(buffer.data(), buffer.data(), size); return true; }); });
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
    const Run osslEnc = Best(rounds, [&] { return ecb(BF_ENCRYPT); });
    const Run osslDec = Best(rounds, [&] { return ecb(BF_DECRYPT); });
    Line("BF_ecb_encrypt, encrypt", osslEnc, bufMiB);
    Line("BF_ecb_encrypt, decrypt", osslDec, bufMiB);
    std::printf("\nRatios (time ours / time theirs):\n");
    Ratio("EncryptBuffer / BF_ecb_encrypt", enc, osslEnc, 1.0);
    Ratio("DecryptBuffer / BF_ecb_encrypt (decrypt)", dec, osslDec, 1.0);
#else
    std::printf("  (built without OpenSSL: BF_ecb_encrypt not timed)\n\nRatios (time ours / time theirs):\n");
#endif
  }
  Ratio("save, no code / compfile", save0, comp, 1.05);
  Ratio("save, no code / gzip -6 -c", save0, gzip, 1.0);
  Ratio("save with code / gzip | openssl, mixed", save1, pipe, 1.0);
  Ratio("save with code / gzip | openssl, random", saveR, pipeR, 1.0);
  Ratio("load with code / openssl -d | gzip -dc", load1, unpipe, 1.0);

  if (large) {
    std::printf("\nPeak memory, 16 MiB against 1 GiB (mixed, with code):\n");
    for (const std::size_t m : {std::size_t{16}, std::size_t{1024}}) {
      const std::string data = work + "/memory.bin";
      if (!WriteData(data, m, true)) return 1;
      const Run s = TimeProcess({exe, "--child", "save", data, archive, "code"});
      const Run l = TimeProcess({exe, "--child", "load", archive, folder, "code"});
      std::printf("  %4zu MiB: save peak %5.1f MiB (%s), load peak %5.1f MiB (%s)\n", m, s.peakKiB / 1024.0,
                  s.ok ? "ok" : "failed", l.peakKiB / 1024.0, l.ok ? "ok" : "failed");
      unlink(data.c_str());
    }
  }

  for (const std::string& p : {mixed, random, archive, gz, gz + ".bf", folder + "/data.bin", folder + "/pipe.out"})
    unlink(p.c_str());
  rmdir(folder.c_str());
  return 0;
}
