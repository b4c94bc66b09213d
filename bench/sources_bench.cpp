// cairn check --sources against curl: 10,000 files on one loopback HTTP server
// (tests/fixtures/servers/http_server.py), asked by `cairn check --sources` and
// by `xargs -P 8 curl -sI` over the same URLs (one curl per URL, as a shell
// script would ask them; and, for comparison, 8 curls of 1,250 URLs each, which
// keep their connections too). Goal: cairn at most 1.0 times the one-per-URL form.
//
//   bench_sources [work folder] [--files N] [--rounds N]
//
// The cairn program is taken from beside this one. Every figure is the best of N rounds.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "process_timing.h"

namespace {

using bench::Best;
using bench::ChildOutput;
using bench::Run;
using bench::TimeProcess;
constexpr double kGoal = 1.0;
constexpr int kCurlJobs = 8;

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  std::string self(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
  return self.substr(0, self.rfind('/'));
}

// The loopback server, killed when this program ends.
struct Server {
  pid_t pid = -1;
  int port = 0;
  ~Server() {
    if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
  }
};

bool StartServer(const std::string& logs, Server& server) {
  int out[2];
  if (pipe(out) != 0) return false;
  const std::string script = std::string(LTPK_BENCH_SERVERS) + "/http_server.py";
  server.pid = fork();
  if (server.pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl("/usr/bin/python3", "python3", script.c_str(), logs.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // The port and its line feed may come in two writes: the whole line is read.
  std::string line;
  char buffer[32];
  for (ssize_t n; line.find('\n') == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    line.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  server.port = std::atoi(line.c_str());
  return server.port > 0;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "/tmp";
  int files = 10000;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--files") && i + 1 < argc) files = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
    else folder = argv[i];
  }
  const std::string work = folder + "/bench_sources." + std::to_string(getpid());
  if (mkdir(work.c_str(), 0700) != 0) return std::perror(work.c_str()), 1;
  Server server;
  if (!StartServer(work, server)) return std::fprintf(stderr, "the loopback server did not start\n"), 1;

  std::string urls;
  for (int i = 0; i < files; ++i)
    urls += "http://127.0.0.1:" + std::to_string(server.port) + "/ok/" + std::to_string(i) + "\n";
  const std::string list = work + "/urls", doc = work + "/bench.cr";
  const std::string cairn = ProgramFolder() + "/cairn";
  if (!WriteText(list, urls)) return std::perror(list.c_str()), 1;
  const Run built = TimeProcess({"/bin/sh", "-c", "\"$0\" build -q -o \"$1\" --name Bench - < \"$2\"", cairn, doc, list},
                                ChildOutput::kSilent);
  if (!built.ok) return std::fprintf(stderr, "cairn build failed\n"), 1;

  const Run check = Best(rounds, [&] { return TimeProcess({cairn, "check", "--sources", "-q", doc}, ChildOutput::kSilent); });
  const std::string jobs = std::to_string(kCurlJobs);
  const Run curlEach = Best(rounds, [&] {
    return TimeProcess({"/bin/sh", "-c", "xargs -P \"$1\" -n 1 curl -sI -o /dev/null < \"$0\"", list, jobs},
                       ChildOutput::kSilent);
  });
  const std::string share = std::to_string((files + kCurlJobs - 1) / kCurlJobs);
  const Run curlShared = Best(rounds, [&] {
    return TimeProcess({"/bin/sh", "-c", "xargs -P \"$1\" -n \"$2\" curl -sI -o /dev/null < \"$0\"", list, jobs, share},
                       ChildOutput::kSilent);
  });
  std::printf("%d files on one loopback HTTP server, best of %d rounds\n", files, rounds);
  std::printf("  cairn check --sources          %8.3f s%s\n", check.seconds, check.ok ? "" : "  (failed)");
  std::printf("  xargs -P 8 -n 1 curl -sI       %8.3f s%s\n", curlEach.seconds, curlEach.ok ? "" : "  (failed)");
  std::printf("  xargs -P 8 -n %s curl -sI    %8.3f s%s\n", share.c_str(), curlShared.seconds,
              curlShared.ok ? "" : "  (failed)");
  bench::PrintTimeRow("check --sources of " + std::to_string(files) + " HTTP files", "xargs -P 8 -n 1 curl -sI",
                      curlEach, check, kGoal);
  const double ratio = curlEach.seconds > 0 ? check.seconds / curlEach.seconds : 0;
  std::printf("ratio cairn / curl per URL: %.2f (goal at most %.1f) %s\n", ratio, kGoal, ratio <= kGoal ? "met" : "NOT met");
  if (curlShared.seconds > 0)
    std::printf("ratio cairn / 8 curls sharing connections: %.2f\n", check.seconds / curlShared.seconds);
  for (const char* name : {"/urls", "/bench.cr", "/requests", "/connections", "/connections.tmp"})
    unlink((work + name).c_str());
  rmdir(work.c_str());
  return check.ok && curlEach.ok ? 0 : 1;
}
