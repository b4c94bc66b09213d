// Editing an archive against copying it: `cairn edit --title` of an archive with
// one large attachment, and `cp` of the same archive. The edit carries the record
// as it is, so it should cost about a copy (goal: at most 1.2 times cp). A change
// of code (the record re-keyed, not recompressed) is timed beside it.
//
//   bench_edit [work folder] [--size MiB] [--rounds N]
//
// The cairn program is taken from beside this one. Every figure is the best of N rounds.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "process_timing.h"

namespace {

using bench::Best;
using bench::ChildOutput;
using bench::Run;
using bench::TimeProcess;
constexpr std::size_t kMiB = 1 << 20;
constexpr double kGoal = 1.2;

// |mib| MiB that gzip cannot shrink, so the archive is as large as the file.
bool WriteNoise(const std::string& path, std::size_t mib) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::mt19937_64 generator(42);
  std::vector<std::uint64_t> block(kMiB / sizeof(std::uint64_t));
  bool ok = true;
  for (std::size_t i = 0; ok && i < mib; ++i) {
    for (auto& word : block) word = generator();
    ok = std::fwrite(block.data(), 1, kMiB, f) == kMiB;
  }
  return std::fclose(f) == 0 && ok;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fputs(text.c_str(), f) >= 0;
  return std::fclose(f) == 0 && ok;
}

long long SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void Print(const char* what, const Run& run, double reference) {
  if (!run.ok) {
    std::printf("%-34s failed\n", what);
    return;
  }
  std::printf("%-34s %8.3f s  %6.2fx cp  peak %ld KiB\n", what, run.seconds, run.seconds / reference, run.peakKiB);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::size_t mib = 1024;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) mib = std::strtoul(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::atoi(argv[++i]);
    else folder = argv[i];
  }
  if (folder.empty()) {
    char pattern[] = "/tmp/bench_edit_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    folder = pattern;
  }
  const std::string cairn = bench::ProgramFolder() + "/cairn";
  const std::string data = folder + "/data.bin", archive = folder + "/big.cra", copy = folder + "/copy.cra",
                    edited = folder + "/edited.cra", code = folder + "/code", other = folder + "/other";
  setenv("HOME", folder.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);

  std::printf("preparing a %zu MiB attachment in %s\n", mib, folder.c_str());
  if (!WriteNoise(data, mib) || !WriteText(code, "first code\n") || !WriteText(other, "second code\n")) return 1;
  const Run built = TimeProcess({cairn, "build", "-q", "-o", archive, "--name", "Bench", "--title", "T",
                                 "--code-file", code, data},
                                ChildOutput::kSilent);
  if (!built.ok) {
    std::printf("cairn build failed\n");
    return 1;
  }
  std::remove(data.c_str());
  std::printf("archive: %lld bytes (built in %.2f s, compressed once)\n", SizeOf(archive), built.seconds);

  const Run cp = Best(rounds, [&] { return TimeProcess({"cp", archive, copy}, ChildOutput::kSilent); });
  // The edit's file is on the disk when it replaces another (synced before the rename); cp's is not.
  const Run cpSync = Best(rounds, [&] {
    return TimeProcess({"/bin/sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", archive, copy}, ChildOutput::kSilent);
  });
  const Run title = Best(rounds, [&] {
    return TimeProcess({cairn, "edit", "-q", archive, "--code-file", code, "--title", "Edited", "-o", edited},
                       ChildOutput::kSilent);
  });
  const Run rekey = Best(rounds, [&] {
    return TimeProcess({cairn, "edit", "-q", archive, "--code-file", code, "--new-code-file", other, "-o", edited},
                       ChildOutput::kSilent);
  });
  if (!cp.ok) return 1;
  std::printf("%-34s %8.3f s  peak %ld KiB\n", "cp", cp.seconds, cp.peakKiB);
  Print("cp, then sync of the copy", cpSync, cp.seconds);
  Print("cairn edit --title", title, cp.seconds);
  Print("cairn edit --new-code-file", rekey, cp.seconds);
  const bool met = title.ok && title.seconds <= kGoal * cp.seconds;
  std::printf("goal: title edit at most %.1fx cp: %s", kGoal, met ? "met" : "NOT met");
  if (title.ok && cpSync.ok) std::printf(" (%.2fx a copy that is on the disk, as the edit's is)", title.seconds / cpSync.seconds);
  std::printf("\n");
  for (const std::string& path : {archive, copy, edited, code, other}) std::remove(path.c_str());
  return met ? 0 : 2;
}
