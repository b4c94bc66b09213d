// Reading a large plain Cairn: `cairn show`, `cairn check` and `cairn edit --list`
// of a .cr of many HTTP files (built by cairn build --files-from) against
// `xmllint --noout --schema` of the same file with the same schema, time and
// peak resident memory side by side. Goal: each at most 1.0x xmllint in both.
// The rounds run the peer and the commands back to back; each figure is the
// best of its rounds.
//
//   bench_cairn_read [work folder] [--files N] [--rounds N]
//
// The cairn program and its data folder are taken from beside this one. Each
// run's peak memory is its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "process_timing.h"

namespace {

using bench::ChildOutput;
using bench::KeepBest;
using bench::Run;
using bench::TimeProcess;
constexpr double kGoal = 1.0;

// Takes away what a run leaves, however it ends: the whole folder when the run
// made it (with the settings folders the programs made inside), else the files
// it wrote there.
class ScratchCleanup {
 public:
  ScratchCleanup(const bench::Scratch& scratch, std::vector<std::string> files)
      : folder_(scratch.folder), whole_(scratch.made), files_(std::move(files)) {}
  ~ScratchCleanup() {
    std::error_code ignored;
    if (whole_) {
      std::filesystem::remove_all(folder_, ignored);
      return;
    }
    for (const std::string& path : files_) std::filesystem::remove(path, ignored);
  }
  ScratchCleanup(const ScratchCleanup&) = delete;
  ScratchCleanup& operator=(const ScratchCleanup&) = delete;

 private:
  std::string folder_;
  bool whole_;
  std::vector<std::string> files_;
};

// One URL per line, each with a save name of its own.
bool WriteUrls(const std::string& path, std::size_t files) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  for (std::size_t i = 0; i < files; ++i) std::fprintf(f, "http://www.example.com/pub/data/file%zu.dat\n", i);
  return std::fclose(f) == 0;
}

// The machine's load, which these figures depend on.
void PrintLoad(const char* when) {
  double load[3] = {};
  if (getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

// Prints |run| beside the peer's figures, and its two rows of the benchmark
// table (time, peak memory); true when both ratios are within the goal.
bool Print(const char* what, const Run& run, const Run& peer, std::size_t files) {
  if (!run.ok) std::printf("%-22s failed\n", what);
  else
    std::printf("%-22s %7.3f s %5.2fx   peak %7ld KiB %5.2fx\n", what, run.seconds, run.seconds / peer.seconds,
                run.peakKiB, static_cast<double>(run.peakKiB) / static_cast<double>(peer.peakKiB));
  const std::string work = std::string(what) + " of a .cr of " + std::to_string(files) + " URLs";
  const std::string peerCommand = "xmllint --noout --schema";
  const bool time = bench::PrintTimeRow(work, peerCommand, peer, run, kGoal);
  const bool memory = bench::PrintMemoryRow(work + ", peak memory", peerCommand, peer, run, kGoal);
  return time && memory;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Scratch scratch;
  if (!bench::ReadScratch(argc, argv, "bench_cairn_read", scratch)) return 1;
  const std::string& folder = scratch.folder;
  const std::size_t files = scratch.files;
  const int rounds = scratch.rounds;
  const std::string cairn = bench::ProgramFolder() + "/cairn";
  const std::string schema = bench::ProgramFolder() + "/data/Lattice1.xml";
  const std::string urls = folder + "/urls.txt", doc = folder + "/doc.cr";
  const ScratchCleanup cleanup(scratch, {urls, doc});
  if (!WriteUrls(urls, files)) return 1;
  const Run built = TimeProcess({cairn, "build", "-q", "-o", doc, "--name", "bench", "--files-from", urls},
                                ChildOutput::kSilent);
  if (!built.ok) {
    std::printf("cairn build of %zu URLs failed\n", files);
    return 1;
  }
  std::printf("a .cr of %zu HTTP files in %s (built in %.3f s)\n", files, folder.c_str(), built.seconds);

  struct Command {
    const char* label;
    std::vector<std::string> args;
    Run best;
  };
  std::vector<Command> commands = {
      {"xmllint --schema", {"xmllint", "--noout", "--schema", schema, doc}, {}},
      {"cairn show", {cairn, "show", doc}, {}},
      {"cairn check", {cairn, "check", "-q", doc}, {}},
      {"cairn edit --list", {cairn, "edit", "--list", doc}, {}},
  };
  // Each round runs the peer and every command back to back, so that a change
  // of the machine's load falls on all of them alike.
  PrintLoad("before");
  for (int round = 0; round < rounds; ++round)
    for (Command& c : commands) KeepBest(c.best, TimeProcess(c.args, ChildOutput::kSilent), round == 0);
  PrintLoad("after");
  const Run& xmllint = commands.front().best;
  if (!xmllint.ok) {
    std::printf("xmllint --noout --schema failed (libxml2-utils)\n");
    return 1;
  }
  std::printf("%-22s %7.3f s          peak %7ld KiB\n", "xmllint --schema", xmllint.seconds, xmllint.peakKiB);
  bool met = true;
  for (std::size_t i = 1; i < commands.size(); ++i)
    met = Print(commands[i].label, commands[i].best, xmllint, files) && met;
  std::printf("goal: each at most %.1fx xmllint in time and memory: %s\n", kGoal, met ? "met" : "NOT met");
  return met ? 0 : 2;
}
