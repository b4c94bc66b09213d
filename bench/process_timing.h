#pragma once
// Timing a child process: its seconds, its own peak resident memory, and the
// best of several rounds. Shared by the benchmarks that compare against tools.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  bool ok = false;
  double cpuSeconds = 0;  // user and system time of the process and the children it waited for
  double load = -1;       // the one-minute load average as it started (-1: not read)
};

// The one-minute load average now (-1 when it cannot be read).
inline double LoadAverage() {
  double load = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

enum class ChildOutput {
  kInherit,    // the child writes where this program does
  kSilent,     // standard output and error go to /dev/null
  kSelfTimed,  // the child reports its own seconds on standard output; errors go to /dev/null
};

// Runs |args| (the program looked up on PATH) and waits for it.
inline Run TimeProcess(const std::vector<std::string>& args, ChildOutput output = ChildOutput::kInherit) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return {};
  Run run;
  run.load = LoadAverage();
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (output != ChildOutput::kInherit) {
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(output == ChildOutput::kSelfTimed ? fds[1] : devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string reported;
  char buffer[64];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = output == ChildOutput::kSelfTimed ? std::atof(reported.c_str())
                                                  : std::chrono::duration<double>(Clock::now() - start).count();
  run.peakKiB = usage.ru_maxrss;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// The folder of this program, where the cairn program is built beside it.
inline std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  std::string self(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
  return self.substr(0, self.rfind('/'));
}

// Keeps the faster of |best| and |run| in |best| (|run| when |first|); a failed run stays.
inline void KeepBest(Run& best, const Run& run, bool first) {
  if (first || (best.ok && (!run.ok || run.seconds < best.seconds))) best = run;
}

// The fastest of |rounds| runs; the first failed run ends the rounds.
inline Run Best(int rounds, const std::function<Run()>& once) {
  Run best;
  for (int i = 0; i < rounds; ++i) {
    const Run r = once();
    if (!r.ok) return r;
    if (!best.ok || r.seconds < best.seconds) best = r;
  }
  return best;
}

// The median of |runs| by time (of an even number, the faster of the middle two);
// a failed run fails it.
inline Run Median(std::vector<Run> runs) {
  for (const Run& r : runs)
    if (!r.ok) return r;
  if (runs.empty()) return {};
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  return runs[(runs.size() - 1) / 2];
}

// The command line of the benchmarks that time whole runs: [folder] [--files N]
// [--rounds N]. Without a folder, a new one under /tmp named after |name|. HOME and
// the XDG folders point into it, so that no run reads the user's settings or store.
struct Scratch {
  std::string folder;
  std::size_t files = 100000;
  int rounds = 3;
  bool made = false;  // the folder is new, made by ReadScratch
};
inline bool ReadScratch(int argc, char** argv, const char* name, Scratch& scratch) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc) scratch.files = std::strtoul(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) scratch.rounds = std::atoi(argv[++i]);
    else if (argv[i][0] != '-') scratch.folder = argv[i];  // other options are the bench's own
  }
  if (scratch.folder.empty()) {
    std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    scratch.folder = pattern;
    scratch.made = true;
  }
  setenv("HOME", scratch.folder.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch.folder + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch.folder + "/data").c_str(), 1);
  return true;
}

// One row of the table that bench/run.sh gathers from every benchmark: a line
// of its own, starting with "| ", with the work, the peer's command and figure,
// ours, the ratio and its goal, and the load average when it was measured.
// A "|" inside a cell (a pipe in a command) is written "\|".
inline std::string Cell(const std::string& text) {
  std::string cell;
  for (const char c : text) {
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}
// |load| is the load average when ours was measured (below 0: the load now).
inline void PrintRow(const std::string& work, const std::string& peer, const std::string& peerFigure,
                     const std::string& ours, double ratio, const std::string& goal, bool met, double load = -1) {
  std::printf("| %s | %s | %s | %s | %.2fx | %s: %s | %.1f |\n", Cell(work).c_str(), Cell(peer).c_str(),
              peerFigure.c_str(), ours.c_str(), ratio, goal.c_str(), met ? "met" : "NOT met",
              load < 0 ? LoadAverage() : load);
  std::fflush(stdout);
}

inline std::string Seconds(const Run& run) {
  char text[32];
  std::snprintf(text, sizeof text, run.ok ? "%.3f s" : "failed", run.seconds);
  return text;
}

inline std::string MiB(long kib) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kib) / 1024.0);
  return text;
}

// A row of times: |ours| against the peer's |theirs|, met when at most |goal| times it.
inline bool PrintTimeRow(const std::string& work, const std::string& peer, const Run& theirs, const Run& ours,
                         double goal) {
  const double ratio = theirs.ok && ours.ok && theirs.seconds > 0 ? ours.seconds / theirs.seconds : 0;
  const bool met = theirs.ok && ours.ok && ratio <= goal;
  char text[32];
  std::snprintf(text, sizeof text, "<= %.2fx", goal);
  PrintRow(work, peer, Seconds(theirs), Seconds(ours), ratio, text, met, ours.load);
  return met;
}

// A row of peak memory: |ours| against the peer's |theirs|; the goal is at most
// |goalKiB| when given, else at most |goalRatio| times the peer's.
inline bool PrintMemoryRow(const std::string& work, const std::string& peer, const Run& theirs, const Run& ours,
                           double goalRatio, long goalKiB = 0) {
  const double ratio =
      theirs.peakKiB > 0 ? static_cast<double>(ours.peakKiB) / static_cast<double>(theirs.peakKiB) : 0;
  const bool met = ours.ok && (goalKiB > 0 ? ours.peakKiB <= goalKiB : theirs.ok && ratio <= goalRatio);
  char text[32];
  if (goalKiB > 0) std::snprintf(text, sizeof text, "<= %s", MiB(goalKiB).c_str());
  else std::snprintf(text, sizeof text, "<= %.2fx", goalRatio);
  PrintRow(work, peer, MiB(theirs.peakKiB), MiB(ours.peakKiB), ratio, text, met);
  return met;
}

}  // namespace bench
