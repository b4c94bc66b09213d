// Building from a document's JSON text against showing it: `cairn build --from`
// of a JSON of many files (one FTP source, file lists of 1,000 files each),
// `cairn show --json` of the document it built, and Python's json.load of the
// same text as a floor. Goal: building takes at most twice as long as showing.
//
//   bench_json [work folder] [--files N] [--rounds N]
//
// The cairn program is taken from beside this one. Every figure is the best of N rounds.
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
constexpr double kGoal = 2.0;
constexpr std::size_t kFilesPerList = 1000;

// A document of |files| files with every field of a file set.
std::string DocumentText(std::size_t files) {
  std::string text = "{\"name\": \"bench\", \"tasks\": [{\"name\": \"all\", \"folder\": \"data\", \"sources\": [{\"name\": "
                     "\"mirror\", \"protocol\": \"ftp\", \"server\": \"ftp.example.com\", \"port\": 2121, \"fileLists\": [";
  for (std::size_t list = 0; list * kFilesPerList < files; ++list) {
    const std::string l = std::to_string(list);
    text.append(list ? ", " : "").append("{\"name\": \"list").append(l);
    text.append("\", \"method\": \"mget\", \"mode\": \"binary\", \"remoteFolder\": \"/pub\", \"localFolder\": \"pub\\\\");
    text.append(l).append("\", \"files\": [");
    for (std::size_t i = list * kFilesPerList; i < files && i < (list + 1) * kFilesPerList; ++i) {
      const std::string n = std::to_string(i);
      text.append(i % kFilesPerList ? ",\n" : "\n").append("{\"name\": \"file").append(n);
      text.append(".dat\", \"remote\": \"/pub/file").append(n).append(".dat\", \"browseId\": \"b").append(n);
      text.append("\", \"mode\": \"ascii\", \"synchronize\": true, \"time\": ").append(std::to_string(1000000000 + i));
      text.append(", \"update\": \"up2date\", \"uncompress\": \"zip\"}");
    }
    text += "]}";
  }
  return text + "]}]}]}\n";
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

void Print(const char* what, const Run& run, double reference) {
  if (!run.ok) {
    std::printf("%-34s failed\n", what);
    return;
  }
  std::printf("%-34s %8.3f s  %6.2fx show  peak %ld KiB\n", what, run.seconds, run.seconds / reference, run.peakKiB);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Scratch scratch;
  if (!bench::ReadScratch(argc, argv, "bench_json", scratch)) return 1;
  const std::string& folder = scratch.folder;
  const std::size_t files = scratch.files;
  const int rounds = scratch.rounds;
  const std::string cairn = bench::ProgramFolder() + "/cairn";
  const std::string json = folder + "/doc.json", built = folder + "/doc.cr";
  const std::string text = DocumentText(files);
  if (!WriteText(json, text)) return 1;
  std::printf("a document of %zu files: %zu bytes of JSON in %s\n", files, text.size(), folder.c_str());

  const Run build = Best(rounds, [&] {
    return TimeProcess({cairn, "build", "-q", "--from", json, "-o", built}, ChildOutput::kSilent);
  });
  const Run show = Best(rounds, [&] { return TimeProcess({cairn, "show", "--json", built}, ChildOutput::kSilent); });
  const Run python = Best(rounds, [&] {
    return TimeProcess({"python3", "-c", "import json, sys; json.load(open(sys.argv[1], encoding='utf-8'))", json},
                       ChildOutput::kSilent);
  });
  if (!show.ok) {
    Print("cairn build --from", build, 1);
    std::printf("cairn show --json failed\n");
    return 1;
  }
  std::printf("%-34s %8.3f s  peak %ld KiB\n", "cairn show --json", show.seconds, show.peakKiB);
  Print("cairn build --from", build, show.seconds);
  Print("python3 json.load", python, show.seconds);
  const bool met = bench::PrintTimeRow("build --from of " + std::to_string(files) + " files (JSON)",
                                       "cairn show --json", show, build, kGoal);
  std::printf("goal: build --from at most %.1fx show --json: %s\n", kGoal, met ? "met" : "NOT met");
  for (const std::string& path : {json, built}) std::remove(path.c_str());
  return met ? 0 : 2;
}
