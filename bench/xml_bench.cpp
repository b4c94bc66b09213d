// Plain Cairn save (operation 17) and load (operation 18) of documents with
// 10,000 and 100,000 files, against xmllint on the same files, with peak memory;
// and the refusal of files whose one element holds 40,000 and 200,000
// attributes (goal: within a second, as for any file of a few MB).
//
//   bench_xml [work folder] [--rounds N] [--files N ...]
//
// Each save and load runs in a child process (this program again) that builds
// its document through the operation table first; the child times the one
// operation and reports it, and its peak resident memory is its own. xmllint
// runs as a process on the same file. Every figure is the best of N rounds.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "library/ltclib.h"
#include "process_timing.h"

namespace {

using bench::Best;
using bench::ChildOutput;
using bench::Clock;
using bench::Run;
using bench::TimeProcess;


// ---- The children -------------------------------------------------------------

LTCOperationTable Bind() {
  LTCOperationTable ops{};
  void* module = nullptr;
  int error = 0;
  BindOperations("LTCLIBPR.dll", &module, &ops, &error);
  return ops;
}

// A document of |files| files: one task, sources of 1,000 files each,
// alternately HTTP and FTP, with the attributes a downloading client uses.
int BuildDocument(const LTCOperationTable& ops, LTCHandle h, int files) {
  // Objects are made on their own and then joined by setting the child's number on the parent:
  // document to task, task to sources, source to file list, list to files. The task gets several
  // sources through the same property, so each such call has to add to the list, not replace it.
  const int doc = ops.CreateObject(h, LTC_KIND_DOCUMENT);
  ops.SetTextProperty(h, doc, LTC_PROP_NAME, "bench");
  ops.SetTextProperty(h, doc, LTC_PROP_CREATOR, "bench_xml");
  const int task = ops.CreateObject(h, LTC_KIND_TASK);
  ops.SetTextProperty(h, task, LTC_PROP_NAME, "mirror");
  ops.SetTextProperty(h, task, LTC_PROP_DESTINATION_FOLDER, "\\mirror\\pub");
  ops.SetIntProperty(h, doc, LTC_PROP_TASK_LIST, task);
  int list = -1;
  char text[64];
  for (int i = 0; i < files; ++i) {
    // True at i = 0 too, so a list exists before the first file is attached and the starting -1 is
    // never passed on. With 2,500 files this runs at 0, 1000 and 2000, and the third list holds
    // 500.
    if (i % 1000 == 0) {
      const int source = ops.CreateObject(h, LTC_KIND_SOURCE);
      // Files 0 to 999 fall under HTTP, 1000 to 1999 under FTP, and so on by the parity of the
      // thousand.
      ops.SetIntProperty(h, source, LTC_PROP_PROTOCOL, (i / 1000) % 2 ? LTC_CODE_FTP : LTC_CODE_HTTP);
      std::snprintf(text, sizeof text, "mirror%d.example.com", i / 1000);
      ops.SetTextProperty(h, source, LTC_PROP_SERVER_NAME, text);
      ops.SetIntProperty(h, task, LTC_PROP_SOURCES, source);
      list = ops.CreateObject(h, LTC_KIND_FILE_LIST);
      std::snprintf(text, sizeof text, "dir%d\\sub", i / 1000);
      ops.SetTextProperty(h, list, LTC_PROP_LOCAL_FOLDER, text);
      ops.SetIntProperty(h, source, LTC_PROP_FILE_LISTS, list);
    }
    const int file = ops.CreateObject(h, LTC_KIND_FILE);
    std::snprintf(text, sizeof text, "file%06d.dat", i);
    ops.SetTextProperty(h, file, LTC_PROP_FILE_NAME, text);
    std::snprintf(text, sizeof text, "/pub/dir%d/file%06d.dat", i / 1000, i);
    ops.SetTextProperty(h, file, LTC_PROP_REMOTE_NAME, text);
    std::snprintf(text, sizeof text, "b%d", i);
    ops.SetTextProperty(h, file, LTC_PROP_BROWSE_ID, text);
    // Adding i gives every file a different time.
    ops.SetIntProperty(h, file, LTC_PROP_FILE_TIME, 1036972800 + i);
    ops.SetIntProperty(h, list, LTC_PROP_FILES, file);
  }
  return doc;
}

// Writes the seconds of |work| to standard output; exit status 0 when it gave 1.
int TimeOperation(const std::function<int()>& work) {
  const auto start = Clock::now();
  const int result = work();
  // The end time is taken before printf writes anything, so output costs are not in the figure.
  // The line is printed for a failed operation as well; only the exit status tells the two apart.
  std::printf("%.6f\n", std::chrono::duration<double>(Clock::now() - start).count());
  return result == 1 ? 0 : 1;
}

int ChildSave(int files, const char* path) {
  const LTCOperationTable ops = Bind();
  LTCHandle h = ops.CreateLibrary();
  // Building stays outside the timed call, but it happens in the same process, so the peak memory
  // of a save includes the document it was built from.
  const int doc = BuildDocument(ops, h, files);
  const int status = TimeOperation([&] { return ops.SaveDocument(h, doc, path, 1); });
  ops.DestroyLibrary(h);
  return status;
}

int ChildLoad(const char* path) {
  const LTCOperationTable ops = Bind();
  LTCHandle h = ops.CreateLibrary();
  // Nothing is built here, so the peak memory is that of the load itself, unlike in ChildSave.
  const int status = TimeOperation([&] { return ops.LoadDocument(h, path); });
  ops.DestroyLibrary(h);
  return status;
}

// Times a load that must be refused: exit status 0 when it gave 0.
int ChildRefuse(const char* path) {
  const LTCOperationTable ops = Bind();
  LTCHandle h = ops.CreateLibrary();
  // Turns the result round for TimeOperation: a load that gives 0 becomes 1 and so exit status 0,
  // while any other result becomes 0 and exit status 1.
  const int status = TimeOperation([&] { return ops.LoadDocument(h, path) == 0 ? 1 : 0; });
  ops.DestroyLibrary(h);
  return status;
}

// A Cairn whose version element holds |count| attributes.
bool WriteManyAttributes(const std::string& path, int count) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fputs("<?xml version='1.0' encoding=\"Shift-JIS\"?>\n<Lattice xmlns=\"x-schema:lattice\"><version", f);
  // The names a0, a1, a2 and so on are all different, so the element has no duplicate attribute to
  // be refused for. Each attribute takes 6 bytes plus its digits: 40,000 of them make about 0.4 MB
  // and 200,000 about 2.3 MB.
  for (int i = 0; i < count; ++i) std::fprintf(f, " a%d=\"v\"", i);
  std::fputs(">1</version><location>local</location><tasklist/></Lattice>\n", f);
  // fclose writes out what is still buffered, so a disk that fills up at the end shows here.
  return std::fclose(f) == 0;
}

// ---- Timing processes -----------------------------------------------------------

double MegaBytes(const std::string& path) {
  struct stat st {};
  // Millions of bytes, not MiB as for the memory figures; a file that cannot be examined counts as
  // 0.
  return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1e6 : 0;
}

void Line(const char* what, const Run& r) {
  if (!r.ok) {
    std::printf("  %-52s failed\n", what);
    return;
  }
  std::printf("  %-52s %7.3f s   peak %6.1f MiB\n", what, r.seconds, static_cast<double>(r.peakKiB) / 1024.0);
}

void Ratio(const char* what, double ours, double theirs, double goal, bool ok) {
  // Prints nothing when either run failed, and keeps a zero reference from being divided by.
  if (!ok || theirs <= 0) return;
  const double ratio = ours / theirs;
  // The goal is an upper limit and is compared with the unrounded ratio: 3.0 s against 2.0 s is
  // 1.50 and meets 1.50, while 1.504 is also shown as 1.50 but does not.
  std::printf("  %-52s %6.2f  (goal <= %.2f: %s)\n", what, ratio, goal, ratio <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  // The child modes come first and return at once, so a child never reads the benchmark's own
  // options or makes a work folder. The words tested here must match those that the loops below
  // pass to exe.
  if (argc >= 4 && std::strcmp(argv[1], "--child-save") == 0) return ChildSave(std::atoi(argv[2]), argv[3]);
  if (argc >= 3 && std::strcmp(argv[1], "--child-load") == 0) return ChildLoad(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--child-refuse") == 0) return ChildRefuse(argv[2]);

  std::string work;
  int rounds = 3;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--files") && i + 1 < argc) sizes.push_back(std::atoi(argv[++i]));
    else work = argv[i];
  }
  if (sizes.empty()) sizes = {10000, 100000};
  if (work.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in place, which is why it gets the string's own writable buffer.
    // An empty TMPDIR counts as unset.
    work = std::string(tmp && *tmp ? tmp : "/tmp") + "/ltpk-bench-XXXXXX";
    if (!mkdtemp(work.data())) return 1;
  }
  // A folder the user has set is kept. Setting it here also means that getenv on the next line
  // finds a value; a std::string cannot be made from null.
  if (!std::getenv("LTPK_DATA_DIR")) setenv("LTPK_DATA_DIR", LTPK_BENCH_DATA_DIR, 1);
  const std::string schema = std::string(std::getenv("LTPK_DATA_DIR")) + "/Lattice1.xml";
  char self[4096] = {};
  // readlink adds no terminating zero, so one byte less than the zeroed buffer is offered. The
  // link leads to the running program however it was started, by a relative path or through PATH.
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  const std::string exe = self;
  const bool xmllint = TimeProcess({"xmllint", "--version"}, ChildOutput::kSilent).ok;
  std::printf("Cairn XML benchmark: best of %d, in %s%s\n", rounds, work.c_str(),
              xmllint ? "" : " (xmllint not found: no comparison)");

  for (const int files : sizes) {
    const std::string path = work + "/bench" + std::to_string(files) + ".cr";
    // The save has to come first: it writes the file that the load and every xmllint run below
    // read. Each round writes the same path again.
    const Run save = Best(rounds, [&] { return TimeProcess({exe, "--child-save", std::to_string(files), path}, ChildOutput::kSelfTimed); });
    std::printf("\n%d files (%.1f MB):\n", files, MegaBytes(path));
    Line("SaveDocument, kind 1 (operation 17)", save);
    const Run load = Best(rounds, [&] { return TimeProcess({exe, "--child-load", path}, ChildOutput::kSelfTimed); });
    Line("LoadDocument (operation 18)", load);
    if (!xmllint) continue;
    const Run parse = Best(rounds, [&] { return TimeProcess({"xmllint", "--noout", path}, ChildOutput::kSilent); });
    Line("xmllint --noout", parse);
    // Validation is the reference for load time, and the plain parse above is the reference for
    // load memory.
    const Run validate =
        Best(rounds, [&] { return TimeProcess({"xmllint", "--noout", "--schema", schema, path}, ChildOutput::kSilent); });
    Line("xmllint --noout --schema Lattice1.xml", validate);
    // xmllint parses the file and writes it all out again in the other encoding, which makes this
    // the reference for a save.
    const Run encode = Best(rounds, [&] { return TimeProcess({"xmllint", "--encode", "Shift_JIS", path}, ChildOutput::kSilent); });
    Line("xmllint --encode Shift_JIS", encode);
    std::printf("  Ratios:\n");
    Ratio("load time / xmllint --noout --schema", load.seconds, validate.seconds, 2.0, load.ok && validate.ok);
    Ratio("save time / xmllint --encode Shift_JIS", save.seconds, encode.seconds, 1.5, save.ok && encode.ok);
    const std::string n = std::to_string(files) + " files";
    // The Print functions take the reference run before ours, the reverse of Ratio, so the
    // arguments cannot be copied from one to the other.
    bench::PrintTimeRow("LoadDocument of " + n, "xmllint --noout --schema", validate, load, 2.0);
    bench::PrintTimeRow("SaveDocument of " + n, "xmllint --encode Shift_JIS", encode, save, 1.5);
    bench::PrintMemoryRow("LoadDocument of " + n + ": peak memory", "xmllint --noout", parse, load, 2.0);
    bench::PrintMemoryRow("SaveDocument of " + n + ": peak memory", "xmllint --encode", encode, save, 2.0);
    // Both peaks are in KiB, so the unit cancels out.
    Ratio("load peak memory / xmllint --noout peak", static_cast<double>(load.peakKiB),
          static_cast<double>(parse.peakKiB), 2.0, load.ok && parse.ok);
    Ratio("save peak memory / xmllint --encode peak", static_cast<double>(save.peakKiB),
          static_cast<double>(encode.peakKiB), 2.0, save.ok && encode.ok);
    unlink(path.c_str());
  }

  std::printf("\nFiles with one element of many attributes (refused):\n");
  // The second file has five times the attributes of the first: a cost that grows in step with the
  // count rises about fivefold, a quadratic one about twenty-five times.
  for (const int count : {40000, 200000}) {
    const std::string path = work + "/attributes" + std::to_string(count) + ".cr";
    if (!WriteManyAttributes(path, count)) return 1;
    // Here a good run is a refused load; a file that is accepted makes the child exit with 1.
    const Run refuse = Best(rounds, [&] { return TimeProcess({exe, "--child-refuse", path}, ChildOutput::kSelfTimed); });
    char what[96];
    std::snprintf(what, sizeof what, "LoadDocument, %d attributes (%.1f MB)", count, MegaBytes(path));
    Line(what, refuse);
    if (refuse.ok)
      std::printf("  %-52s %s\n", "  goal: refused within 1 s", refuse.seconds <= 1.0 ? "met" : "NOT met");
    unlink(path.c_str());
  }
  // rmdir removes only an empty folder, so one that still holds files stays.
  if (argc < 2 || work.find("/ltpk-bench-") != std::string::npos) rmdir(work.c_str());
  return 0;
}
