// The window's list with thousands of rows, on the offscreen platform with the
// window's own model and view: a folder of 10,000 files added and shown, an
// opened document's 10,000 items shown, and 3,000 selected rows deleted. Each
// time runs until the view has laid out and fitted its columns.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QItemSelectionModel>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/authoring/item_list.h"
#include "app/window/item_list_view.h"
#include "quiet_ui.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kDeleted = 3000;

// The list and its view, shown: the window's own model and view.
struct ShownList {
  explicit ShownList(ltpk::UserInterface& ui) : list(ui), view(list, nullptr) {
    view.resize(640, 400);
    view.show();
  }
  ltpk::ItemList list;
  ltpk::CItemListCtrl view;
};

// A folder of kFiles small files, 50 to a subfolder, removed at the end.
struct FileTree {
  FileTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ltpk-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root = pattern;
    for (int i = 0; i < kFiles; ++i) {
      const std::string folder = root + "/d" + std::to_string(i / 50);
      std::filesystem::create_directories(folder);
      if (FILE* f = std::fopen((folder + "/file" + std::to_string(i) + ".txt").c_str(), "wb")) {
        std::fputs("a small file\n", f);
        std::fclose(f);
      }
    }
  }
  ~FileTree() {
    std::error_code error;
    if (!root.empty()) std::filesystem::remove_all(root, error);
  }
  std::string root;
};

const FileTree& Tree() {
  static const FileTree tree;
  return tree;
}

// The view shown and laid out, its posted work (the column fitting) done.
void Settle(ltpk::CItemListCtrl& view) {
  QApplication::processEvents();
  view.doItemsLayout();
  benchmark::DoNotOptimize(view.columnWidth(0));
}

void BM_AddFolderOf10000Files(benchmark::State& state) {
  if (Tree().root.empty()) return state.SkipWithError("no scratch folder");
  ltpk::bench::QuietUi ui(true);  // OK to the folder question
  for (auto _ : state) {
    ShownList shown(ui);
    shown.list.AddItem(Tree().root);
    Settle(shown.view);
    if (shown.list.size() != kFiles) return state.SkipWithError("not every file was added");
  }
}
BENCHMARK(BM_AddFolderOf10000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<ltpk::ItemEntry> OpenedItems() {
  std::vector<ltpk::ItemEntry> items(kFiles);
  for (int i = 0; i < kFiles; ++i) {
    items[i].serviceType = ltpk::kServiceCarried;
    items[i].saveName = "file" + std::to_string(i) + ".txt";
    items[i].source = "(in the archive)";
  }
  return items;
}

void BM_Show10000OpenedItems(benchmark::State& state) {
  ltpk::bench::QuietUi ui;
  const std::vector<ltpk::ItemEntry> items = OpenedItems();
  for (auto _ : state) {
    ShownList shown(ui);
    shown.list.ReplaceAll(items);
    Settle(shown.view);
  }
}
BENCHMARK(BM_Show10000OpenedItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Delete3000SelectedRows(benchmark::State& state) {
  ltpk::bench::QuietUi ui;
  const std::vector<ltpk::ItemEntry> items = OpenedItems();
  for (auto _ : state) {
    state.PauseTiming();
    ShownList shown(ui);
    ltpk::ItemList& list = shown.list;
    ltpk::CItemListCtrl& view = shown.view;
    list.ReplaceAll(items);
    Settle(view);
    // Every third row, as a Ctrl-click selection leaves it: 3,000 runs of one row.
    QItemSelection selection;
    for (int row = 0; row < 3 * kDeleted; row += 3)
      selection.select(view.model()->index(row, 0), view.model()->index(row, 1));
    view.selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    state.ResumeTiming();
    list.RemoveRows(view.SelectedRows());
    Settle(view);
    if (list.size() != kFiles - kDeleted) return state.SkipWithError("not every selected row was deleted");
  }
}
BENCHMARK(BM_Delete3000SelectedRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("QT_QPA_PLATFORM") && !getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
