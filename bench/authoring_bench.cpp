// AddItem filling lists of 1,000 to 100,000 items (items per second should not fall
// with the size: an addition costs the same in any list), and BuildAndSave of 1,000 items.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/authoring/library_session.h"
#include "quiet_ui.h"

namespace {

constexpr int kItems = 1000;

using ltpk::bench::QuietUi;

std::vector<std::string> Urls(int count = kItems) {
  std::vector<std::string> urls;
  for (int i = 0; i < count; ++i)
    urls.push_back((i % 2 ? "ftp://" : "http://") + std::string("server") + std::to_string(i % 10) +
                   ".example/pub/file" + std::to_string(i) + ".zip");
  return urls;
}

void BM_AddItem(benchmark::State& state) {
  const std::vector<std::string> urls = Urls(static_cast<int>(state.range(0)));
  QuietUi ui;
  // The URLs are made before this loop and so are not timed; constructing and destroying the list
  // is, once per iteration.
  for (auto _ : state) {
    ltpk::ItemList list(ui);
    for (const std::string& url : urls) list.AddItem(url);
    benchmark::DoNotOptimize(list.size());
  }
  // Counts items rather than iterations, so the rates for the three sizes can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddItem)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A scratch folder under the system's temporary folder.
struct Scratch {
  // mkdtemp fills in the X's inside pattern's own buffer, so pattern then holds the real folder
  // name. On failure path stays empty, which the destructor and BuildAndSave1000 both test for.
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ltpk-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    if (!path.empty()) std::filesystem::remove_all(path, error);
  }
  std::string path;
};

// |local|: 1,000 small local files (an archive); otherwise 1,000 URLs (a Cairn file).
void BuildAndSave1000(benchmark::State& state, bool local) {
  // Declared first so that it is destroyed last: the folder goes only after the session and the
  // list are gone.
  Scratch scratch;
  // The library's settings and store stay inside the scratch folder.
  setenv("XDG_CONFIG_HOME", scratch.path.c_str(), 1);
  setenv("XDG_DATA_HOME", scratch.path.c_str(), 1);
  std::string failure;
  const auto session = ltpk::LibrarySession::Open(&failure);
  if (!session || scratch.path.empty()) {
    state.SkipWithError("no library or scratch folder");
    return;
  }
  QuietUi ui;
  ltpk::ItemList list(ui);
  if (local) {
    for (int i = 0; i < kItems; ++i) {
      const std::string path = scratch.path + "/f" + std::to_string(i) + ".txt";
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputs("a small attachment\n", f);
        std::fclose(f);
      }
      list.AddItem(path);
    }
  } else {
    for (const std::string& url : Urls()) list.AddItem(url);
  }
  ltpk::DocumentFields fields;
  fields.name = "bench";
  fields.title = "title";
  const std::string target = scratch.path + (local ? "/out.cra" : "/out.cr");
  bool saved = true;
  // The call stands to the left of &&, so every iteration does the full work even after a failure,
  // and one failure keeps saved false to the end. All iterations write to the same target.
  for (auto _ : state) saved = ltpk::BuildAndSave(fields, list.entries(), session->link(), ui, {.path = target}) && saved;
  if (!saved) state.SkipWithError("the library did not save");
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_BuildAndSave1000Urls(benchmark::State& state) { BuildAndSave1000(state, false); }
void BM_BuildAndSave1000LocalFiles(benchmark::State& state) { BuildAndSave1000(state, true); }
BENCHMARK(BM_BuildAndSave1000Urls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndSave1000LocalFiles)->Unit(benchmark::kMillisecond);

}  // namespace
