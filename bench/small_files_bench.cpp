// Many small files: `cairn build` of a tree of them against `tar -cf - | pigz -6`,
// and `cairn extract` of the archive against `pigz -dc | tar -x` of the tarball,
// on the same disk, at 10,000 and 100,000 files; and the build of 200 files of
// 5 MiB (1 MiB blocks of text and random bytes in turn) against the same peer. The tree: 70 % text files of
// 1-16 KiB and 30 % random ones of 1-64 KiB, 50 to a folder. Goals: each at most
// 1.0x its peer, the time per file at 100,000 within 1.2x of that at 10,000,
// peak memory at most 100 MiB, the default threads no slower than --threads 1.
//
//   bench_small_files [work folder] [--files N] [--rounds N] [--no-medium]
//
// --files N times N files only (without it, 10,000 and 100,000). The cairn
// program is taken from beside this one. Every figure is the best of N rounds;
// each round runs every command once, back to back, and before each command
// what an earlier one wrote is removed and the disk synced (untimed).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
constexpr long kMemoryGoalKiB = 100 * 1024;
constexpr double kGoal = 1.0, kLinearGoal = 1.2;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// |command| (cairn, then its command word) with --threads 1 after the command word.
std::vector<std::string> OnOneThread(std::vector<std::string> command) {
  command.insert(command.begin() + 2, {"--threads", "1"});
  return command;
}

// Removes |path| (untimed) and syncs the disk, then runs |args|.
Run Afresh(const std::string& path, const std::vector<std::string>& args) {
  const std::string clear = "rm -rf " + Quoted(path) + " && sync";
  if (std::system(clear.c_str()) != 0) return {};
  return TimeProcess(args, ChildOutput::kSilent);
}

Run Shell(const std::string& path, const std::string& command) { return Afresh(path, {"/bin/sh", "-c", command}); }

std::size_t FilesIn(const std::string& folder) {
  const std::string command = "find " + Quoted(folder) + " -type f | wc -l";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  unsigned long count = 0;
  if (std::fscanf(pipe, "%lu", &count) != 1) count = 0;
  pclose(pipe);
  return count;
}

struct Figures {
  Run tarBuild, build, build1, tarExtract, extract, extract1;
};

Figures Measure(const std::string& work, const std::string& cairn, std::size_t files, int rounds, bool threads1) {
  Figures f;
  const std::string tree = work + "/tree", tarball = work + "/tree.tar.gz", archive = work + "/tree.cra",
                    out = work + "/out";
  std::printf("\n%zu files (%zu to a folder) in %s\n", files, bench::kFilesPerFolder, tree.c_str());
  std::fflush(stdout);
  if (std::system(("rm -rf " + Quoted(tree)).c_str()) != 0 || !bench::WriteTree(tree, files)) {
    std::printf("could not write the tree\n");
    return f;
  }
  const std::string tarCommand = "tar -cf - -C " + Quoted(work) + " tree | pigz -6 > " + Quoted(tarball);
  const std::string untarCommand =
      "mkdir " + Quoted(out) + " && pigz -dc " + Quoted(tarball) + " | tar -xf - -C " + Quoted(out);
  const std::vector<std::string> build = {cairn, "build", "-q", "-o", archive, "--name", "bench", tree};
  const std::vector<std::string> build1 = OnOneThread(build);
  const std::vector<std::string> extract = {cairn, "extract", "-q", archive, out};
  const std::vector<std::string> extract1 = OnOneThread(extract);
  for (int round = 0; round < rounds; ++round) {
    const bool first = round == 0;
    KeepBest(f.tarBuild, Shell(tarball, tarCommand), first);
    KeepBest(f.build, Afresh(archive, build), first);
    if (threads1) KeepBest(f.build1, Afresh(archive, build1), first);
    KeepBest(f.tarExtract, Shell(out, untarCommand), first);
    KeepBest(f.extract, Afresh(out, extract), first);
    if (first && f.extract.ok && FilesIn(out) != files) {
      std::printf("cairn extract left %zu files, not %zu\n", FilesIn(out), files);
      f.extract.ok = false;
    }
    if (threads1) KeepBest(f.extract1, Afresh(out, extract1), first);
  }
  [[maybe_unused]] const int removed = std::system(("rm -rf " + Quoted(tree) + " " + Quoted(out) + " " + Quoted(tarball) + " " + Quoted(archive)).c_str());
  return f;
}

constexpr std::size_t kMediumFiles = 200, kMediumMiB = 5;

// |kMediumFiles| files of |kMediumMiB| MiB in the new folder |tree|.
bool WriteMediumFiles(const std::string& tree) {
  constexpr std::size_t kMiB = 1 << 20;
  if (mkdir(tree.c_str(), 0755) != 0) return false;
  std::mt19937_64 random(kMediumFiles);
  std::string text;
  while (text.size() < kMiB) text += "a cairn of stones on the hill " + std::to_string(random() % 1000) + "\n";
  std::string bytes(kMiB, '\0');
  for (std::size_t i = 0; i < kMediumFiles; ++i) {
    std::string data;
    for (std::size_t k = 0; k < kMediumMiB; ++k) {
      if ((i + k) % 2 == 0) {
        data.append(text, 0, kMiB);
        continue;
      }
      for (char& c : bytes) c = static_cast<char>(random());
      data += bytes;
    }
    if (!bench::WriteFileBytes(tree + "/m" + std::to_string(i) + ".bin", data)) return false;
  }
  return true;
}

// The build of the medium files: tar | pigz, the default threads and --threads 1.
struct MediumFigures {
  Run tarBuild, build, build1;
};
MediumFigures MeasureMedium(const std::string& work, const std::string& cairn, int rounds) {
  MediumFigures f;
  const std::string tree = work + "/medium", tarball = work + "/medium.tar.gz", archive = work + "/medium.cra";
  std::printf("\n%zu files of %zu MiB in %s\n", kMediumFiles, kMediumMiB, tree.c_str());
  std::fflush(stdout);
  if (std::system(("rm -rf " + Quoted(tree)).c_str()) != 0 || !WriteMediumFiles(tree)) {
    std::printf("could not write the files\n");
    return f;
  }
  const std::string tarCommand = "tar -cf - -C " + Quoted(work) + " medium | pigz -6 > " + Quoted(tarball);
  const std::vector<std::string> build = {cairn, "build", "-q", "-o", archive, "--name", "bench", tree};
  const std::vector<std::string> build1 = OnOneThread(build);
  for (int round = 0; round < rounds; ++round) {
    const bool first = round == 0;
    KeepBest(f.tarBuild, Shell(tarball, tarCommand), first);
    KeepBest(f.build, Afresh(archive, build), first);
    KeepBest(f.build1, Afresh(archive, build1), first);
  }
  [[maybe_unused]] const int removed =
      std::system(("rm -rf " + Quoted(tree) + " " + Quoted(tarball) + " " + Quoted(archive)).c_str());
  return f;
}

std::string Count(std::size_t files) { return std::to_string(files / 1000) + "k"; }

// The time per file at |large| files over that at |small|.
double PerFileGrowth(const Run& small, std::size_t smallFiles, const Run& large, std::size_t largeFiles) {
  if (!small.ok || !large.ok || small.seconds <= 0) return 0;
  return (large.seconds / static_cast<double>(largeFiles)) / (small.seconds / static_cast<double>(smallFiles));
}

bool LinearRow(const char* work, const Run& peerSmall, const Run& peerLarge, const Run& small, const Run& large,
               std::size_t smallFiles, std::size_t largeFiles) {
  char peer[32], ours[32];
  const double growth = PerFileGrowth(small, smallFiles, large, largeFiles);
  std::snprintf(peer, sizeof peer, "%.2fx", PerFileGrowth(peerSmall, smallFiles, peerLarge, largeFiles));
  std::snprintf(ours, sizeof ours, "%.2fx", growth);
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %.2fx", kLinearGoal);
  const bool met = growth > 0 && growth <= kLinearGoal;
  bench::PrintRow(std::string(work) + ": time per file at " + Count(largeFiles) + " / at " + Count(smallFiles),
                  "the same for the peer", peer, ours, growth, goal, met);
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Scratch scratch;
  if (!bench::ReadScratch(argc, argv, "bench_small_files", scratch)) return 1;
  bool oneSize = false, medium = true;
  for (int i = 1; i < argc; ++i) {
    oneSize = oneSize || std::strcmp(argv[i], "--files") == 0;
    medium = medium && std::strcmp(argv[i], "--no-medium") != 0;
  }
  const std::vector<std::size_t> sizes =
      oneSize ? std::vector<std::size_t>{scratch.files} : std::vector<std::size_t>{10000, 100000};
  const std::string cairn = bench::ProgramFolder() + "/cairn";
  std::printf("Small files: cairn build and extract against tar and pigz, best of %d, in %s\n", scratch.rounds,
              scratch.folder.c_str());

  std::vector<Figures> figures;
  for (const std::size_t files : sizes)
    figures.push_back(Measure(scratch.folder, cairn, files, scratch.rounds, files == sizes.front()));
  const MediumFigures mediumFigures = medium ? MeasureMedium(scratch.folder, cairn, scratch.rounds) : MediumFigures{};

  std::printf("\n| work | peer | peer | ours | ratio | goal | load |\n|---|---|---|---|---|---|---|\n");
  bool met = true;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const Figures& f = figures[i];
    const std::string n = Count(sizes[i]);
    met = bench::PrintTimeRow("build " + n + " small files", "tar -cf - | pigz -6", f.tarBuild, f.build, kGoal) && met;
    met = bench::PrintTimeRow("extract " + n + " small files", "pigz -dc | tar -x", f.tarExtract, f.extract, kGoal) &&
          met;
    met = bench::PrintMemoryRow("build " + n + ": peak memory", "tar | pigz", f.tarBuild, f.build, 0,
                                kMemoryGoalKiB) &&
          met;
    met = bench::PrintMemoryRow("extract " + n + ": peak memory", "pigz | tar", f.tarExtract, f.extract, 0,
                                kMemoryGoalKiB) &&
          met;
    if (f.build1.ok || f.extract1.ok) {
      met = bench::PrintTimeRow("build " + n + ": default threads", "cairn build --threads 1", f.build1, f.build,
                                kGoal) &&
            met;
      met = bench::PrintTimeRow("extract " + n + ": default threads", "cairn extract --threads 1", f.extract1,
                                f.extract, kGoal) &&
            met;
    }
  }
  if (sizes.size() == 2) {
    met = LinearRow("build", figures[0].tarBuild, figures[1].tarBuild, figures[0].build, figures[1].build, sizes[0],
              sizes[1]) &&
          met;
    met = LinearRow("extract", figures[0].tarExtract, figures[1].tarExtract, figures[0].extract, figures[1].extract,
              sizes[0], sizes[1]) &&
          met;
  }
  if (medium) {
    const std::string work = "build " + std::to_string(kMediumFiles) + " x " + std::to_string(kMediumMiB) + " MiB";
    met = bench::PrintTimeRow(work, "tar -cf - | pigz -6", mediumFigures.tarBuild, mediumFigures.build, kGoal) && met;
    met = bench::PrintTimeRow(work + ": default threads", "cairn build --threads 1", mediumFigures.build1,
                              mediumFigures.build, kGoal) &&
          met;
  }
  std::printf("goals: %s\n", met ? "met" : "NOT all met");
  rmdir(scratch.folder.c_str());
  return met ? 0 : 2;
}
