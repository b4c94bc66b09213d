// Editing, listing and checking an archive against the tools a user would pick
// instead, side by side in one run:
//   - one large attachment under a code: `cairn edit --title` and a change of code
//     (`--new-code-file`: every byte re-keyed, on every core) against `cp && sync`
//     of the archive (the edit's file is on the disk when it replaces another);
//   - an archive of many small files (70 % text of 1-16 KiB, 30 % random of
//     1-64 KiB, 50 to a folder): a title edit against `cp && sync`, `cairn show`
//     against `unzip -l` and `cairn check` against `unzip -tq` of a zip of the
//     same files.
//
//   bench_edit [work folder] [--size MiB] [--files N] [--rounds N]
//
// --size 0 or --files 0 leaves that part out. The cairn program is taken from
// beside this one. Every figure is the best of N rounds; each round runs the
// peer and ours back to back, with what an earlier command wrote removed and
// the disk synced before each (untimed).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "file_tree.h"
#include "process_timing.h"

namespace {

using bench::ChildOutput;
using bench::KeepBest;
using bench::Run;
using bench::TimeProcess;
constexpr std::size_t kMiB = 1 << 20;
constexpr double kEditGoal = 1.5, kListGoal = 1.0;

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

long long SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Removes |written| (untimed) and syncs the disk, then runs |args|.
Run Afresh(const std::string& written, const std::vector<std::string>& args) {
  if (!written.empty()) std::remove(written.c_str());
  sync();
  return TimeProcess(args, ChildOutput::kSilent);
}

// One pair of commands: the peer's and ours, the best of |rounds| each, run back to back.
struct Pair {
  Run theirs, ours;
};
Pair Measure(int rounds, const std::string& written, const std::vector<std::string>& theirs,
             const std::vector<std::string>& ours) {
  Pair best;
  for (int i = 0; i < rounds; ++i) {
    KeepBest(best.theirs, Afresh(written, theirs), i == 0);
    KeepBest(best.ours, Afresh(written, ours), i == 0);
  }
  std::remove(written.c_str());
  return best;
}

std::vector<std::string> CopyAndSync(const std::string& from, const std::string& to) {
  return {"/bin/sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", from, to};
}

// The large attachment: a title edit and a change of code against cp && sync.
bool LargeAttachment(const std::string& cairn, const std::string& folder, std::size_t mib, int rounds) {
  const std::string data = folder + "/data.bin", archive = folder + "/big.cra", edited = folder + "/edited.cra",
                    code = folder + "/code", other = folder + "/other";
  std::printf("preparing a %zu MiB attachment in %s\n", mib, folder.c_str());
  if (!WriteNoise(data, mib) || !bench::WriteFileBytes(code, "first code\n") || !bench::WriteFileBytes(other, "second code\n")) return false;
  const Run built = TimeProcess({cairn, "build", "-q", "-o", archive, "--name", "Bench", "--title", "T",
                                 "--code-file", code, data},
                                ChildOutput::kSilent);
  std::remove(data.c_str());
  if (!built.ok) {
    std::printf("cairn build failed\n");
    return false;
  }
  std::printf("archive: %lld bytes (built in %.2f s)\n", SizeOf(archive), built.seconds);
  const std::string size = std::to_string(mib) + " MiB";
  const Pair title = Measure(rounds, edited, CopyAndSync(archive, edited),
                             {cairn, "edit", "-q", archive, "--code-file", code, "--title", "Edited", "-o", edited});
  const Pair rekey = Measure(rounds, edited, CopyAndSync(archive, edited),
                             {cairn, "edit", "-q", archive, "--code-file", code, "--new-code-file", other, "-o", edited});
  bool met = bench::PrintTimeRow("title edit, one " + size + " attachment", "cp && sync", title.theirs, title.ours,
                                 kEditGoal);
  met = bench::PrintTimeRow("re-key, one " + size + " attachment", "cp && sync", rekey.theirs, rekey.ours,
                            kEditGoal) && met;
  for (const std::string& path : {archive, code, other}) std::remove(path.c_str());
  return met;
}

// Many small files: a title edit against cp && sync, show and check against unzip.
bool ManyRecords(const std::string& cairn, const std::string& folder, std::size_t files, int rounds) {
  const std::string tree = folder + "/tree", archive = folder + "/many.cra", zip = folder + "/many.zip",
                    edited = folder + "/edited.cra";
  std::printf("preparing %zu small files in %s\n", files, tree.c_str());
  if (!bench::WriteTree(tree, files)) return false;
  const Run built = TimeProcess({cairn, "build", "-q", "-o", archive, "--name", "Bench", "--title", "T", tree},
                                ChildOutput::kSilent);
  const Run zipped = TimeProcess({"/bin/sh", "-c", "cd \"$0\" && zip -qr \"$1\" tree", folder, zip},
                                 ChildOutput::kSilent);
  std::error_code ignored;
  std::filesystem::remove_all(tree, ignored);
  if (!built.ok || !zipped.ok) {
    std::printf("%s failed\n", built.ok ? "zip" : "cairn build");
    return false;
  }
  std::printf("archive: %lld bytes, zip: %lld bytes\n", SizeOf(archive), SizeOf(zip));
  const std::string count = std::to_string(files) + " records";
  const Pair title = Measure(rounds, edited, CopyAndSync(archive, edited),
                             {cairn, "edit", "-q", archive, "--title", "Edited", "-o", edited});
  const Pair show = Measure(rounds, "", {"unzip", "-l", zip}, {cairn, "show", archive});
  const Pair check = Measure(rounds, "", {"unzip", "-tq", zip}, {cairn, "check", archive});
  bool met = bench::PrintTimeRow("title edit, " + count, "cp && sync", title.theirs, title.ours, kEditGoal);
  met = bench::PrintTimeRow("show, " + count, "unzip -l", show.theirs, show.ours, kListGoal) && met;
  met = bench::PrintTimeRow("check, " + count, "unzip -tq", check.theirs, check.ours, kListGoal) && met;
  for (const std::string& path : {archive, zip}) std::remove(path.c_str());
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  // --size is this benchmark's own; the rest is the common command line.
  std::size_t mib = 1024;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) mib = std::strtoul(argv[++i], nullptr, 10);
    else rest.push_back(argv[i]);
  }
  bench::Scratch scratch;
  if (!bench::ReadScratch(static_cast<int>(rest.size()), rest.data(), "bench_edit", scratch)) return 1;
  const std::string cairn = bench::ProgramFolder() + "/cairn";
  bool met = true;
  if (mib > 0) met = LargeAttachment(cairn, scratch.folder, mib, scratch.rounds) && met;
  if (scratch.files > 0) met = ManyRecords(cairn, scratch.folder, scratch.files, scratch.rounds) && met;
  if (scratch.made) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch.folder, ignored);
  }
  return met ? 0 : 2;
}
