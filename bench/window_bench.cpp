// The window with thousands of rows, driven as the user drives it: the program's
// own start-up, main dialog, list and Qt user interface (its questions answered
// OK, its file choosers answered with a path), on the offscreen platform unless a
// display is given (xvfb-run). Each time runs until the window has laid out,
// fitted its columns and painted.
//   - a folder of N files typed into the URL field and added (the folder question
//     answered OK): at most 1 s;
//   - Save of those N items, against `cairn build` of the same folder run beside
//     it in the same round: at most 1.2x;
//   - a new window opening the N-record archive cairn built: at most 1 s;
//   - Delete of 3,000 selected rows of it (every third row): at most 0.2 s.
//
//   bench_window [work folder] [--files N] [--rounds N]
//
// The tree: 70 % text files of 1-16 KiB and 30 % random ones of 1-64 KiB, 50 to a
// folder. Every figure is the best of N rounds; before each save the earlier
// output is removed and the disk synced (untimed). Exit status 2: a goal missed.
#include <stdlib.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/application.h"
#include "app/window/application_setup.h"
#include "app/window/item_list_view.h"
#include "app/window/main_dialog.h"
#include "app/window/qt_user_interface.h"
#include "file_tree.h"
#include "process_timing.h"

namespace {

using bench::Run;

constexpr double kAddGoalSeconds = 1.0, kOpenGoalSeconds = 1.0, kDeleteGoalSeconds = 0.2;
constexpr double kSaveGoal = 1.2;  // times cairn build of the same files
constexpr int kDeletedEvery = 3;   // every third row selected, as Ctrl-clicks leave it
constexpr std::size_t kDeleted = 3000;

// The window's own user interface with the user's answers given at once: OK to
// every question, |savePath| and |openPath| to the file choosers. Any message is
// a failure of the run, printed.
class AnsweringUi : public ltpk::QtUserInterface {
 public:
  std::string savePath, openPath;
  int messages = 0;

  void ShowMessage(const std::string& text, const std::string& caption, ltpk::MessageIcon) override {
    ++messages;
    std::fprintf(stderr, "window message: %s: %s\n", caption.c_str(), text.c_str());
  }
  void ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string& caption,
                           ltpk::MessageIcon icon) override {
    ShowMessage(text + " (" + detail + ")", caption, icon);
  }
  bool AskOkCancel(const std::string&, const std::string&) override { return true; }
  bool AskItemOkCancel(const std::string&, const std::string&, const std::string&) override { return true; }
  std::size_t AskChoice(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                        std::size_t) override {
    ShowMessage("unexpected question: " + text, caption, ltpk::MessageIcon::kExclamation);
    return buttons.empty() ? 0 : buttons.size() - 1;
  }
  std::string ChooseSaveFile(const ltpk::SaveFileRequest&) override { return savePath; }
  std::string ChooseOpenFile(const std::string&) override { return openPath; }
};

// A started program with its window shown.
struct Window {
  explicit Window(AnsweringUi& ui) : program(ui) {
    if (!program.InitInstance({QStringLiteral("ltpk")})) return;
    dialog().show();
    Settle();
  }
  bool started() const { return program.dialog() != nullptr; }
  ltpk::CLTpkDlg& dialog() const { return *program.dialog(); }

  // The posted work done (the column fitting), the window laid out and painted.
  void Settle() const {
    QApplication::processEvents();
    dialog().listView()->doItemsLayout();
    dialog().repaint();
    QApplication::processEvents();
  }
  void Click(const char* button) const {
    if (auto* found = dialog().findChild<QAbstractButton*>(QString::fromLatin1(button))) found->click();
  }
  void Type(const char* field, const std::string& text) const {
    if (auto* found = dialog().findChild<QLineEdit*>(QString::fromLatin1(field)))
      found->setText(QString::fromStdString(text));
  }

  ltpk::CLTpkApp program;
};

// The seconds |work| takes until the window has settled; ok when |check| holds after it.
Run TimeInWindow(const Window& window, const std::function<void()>& work, const std::function<bool()>& check) {
  const auto start = bench::Clock::now();
  work();
  window.Settle();
  Run run;
  run.seconds = std::chrono::duration<double>(bench::Clock::now() - start).count();
  run.ok = check();
  return run;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

bool RemoveAndSync(const std::string& path) { return std::system(("rm -f " + Quoted(path) + " && sync").c_str()) == 0; }

// Every |kDeletedEvery|-th row of the first kDeleted * kDeletedEvery, selected.
void SelectEveryThirdRow(const ltpk::CItemListCtrl& view) {
  QItemSelection selection;
  for (int row = 0; row < static_cast<int>(kDeleted) * kDeletedEvery; row += kDeletedEvery)
    selection.select(view.model()->index(row, 0), view.model()->index(row, 1));
  view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

struct Figures {
  Run add, build, save, open, remove;
};

bool Measure(const bench::Scratch& scratch, AnsweringUi& ui, Figures& f) {
  const std::size_t files = scratch.files;
  const std::string tree = scratch.folder + "/tree", built = scratch.folder + "/built.cra";
  ui.savePath = scratch.folder + "/saved.cra";
  ui.openPath = built;
  std::printf("%zu files (%zu to a folder) in %s\n", files, bench::kFilesPerFolder, tree.c_str());
  std::fflush(stdout);
  if (std::system(("rm -rf " + Quoted(tree)).c_str()) != 0 || !bench::WriteTree(tree, files)) {
    std::printf("could not write the tree\n");
    return false;
  }
  const std::vector<std::string> build = {bench::ProgramFolder() + "/cairn", "build", "-q", "-o", built,
                                          "--name", "bench", tree};
  for (int round = 0; round < scratch.rounds; ++round) {
    const bool first = round == 0;
    {
      const Window window(ui);
      if (!window.started()) return false;
      ltpk::CLTpkDlg& dialog = window.dialog();
      window.Type("name", "bench");
      window.Type("url", tree);
      bench::KeepBest(f.add, TimeInWindow(window, [&] { window.Click("add"); },
                                          [&] { return dialog.list().size() == files; }), first);
      // cairn build of the same folder, then the window's Save, back to back.
      bench::KeepBest(f.build, RemoveAndSync(built) ? bench::TimeProcess(build, bench::ChildOutput::kSilent) : Run{},
                      first);
      if (!RemoveAndSync(ui.savePath)) return false;
      bench::KeepBest(f.save, TimeInWindow(window, [&] { window.Click("save"); },
                                           [&] { return !dialog.modified() && dialog.list().size() == files; }),
                      first);
    }
    {
      const Window window(ui);
      if (!window.started()) return false;
      ltpk::CLTpkDlg& dialog = window.dialog();
      QAction* open = dialog.findChild<QAction*>(QStringLiteral("open"));
      if (!open) return false;
      bench::KeepBest(f.open, TimeInWindow(window, [&] { open->trigger(); },
                                           [&] { return dialog.list().size() == files; }), first);
      if (files < kDeleted * kDeletedEvery) continue;
      SelectEveryThirdRow(*dialog.listView());
      window.Settle();
      bench::KeepBest(f.remove, TimeInWindow(window, [&] { window.Click("delete"); },
                                             [&] { return dialog.list().size() == files - kDeleted; }), first);
    }
  }
  [[maybe_unused]] const int removed =
      std::system(("rm -rf " + Quoted(tree) + " " + Quoted(built) + " " + Quoted(ui.savePath)).c_str());
  return ui.messages == 0;
}

// A row whose goal is a time of its own, not a peer's: the ratio is ours to the goal's.
bool PrintGoalRow(const std::string& work, const Run& ours, double goalSeconds) {
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %.1f s", goalSeconds);
  const bool met = ours.ok && ours.seconds <= goalSeconds;
  bench::PrintRow(work, "(the goal)", goal, bench::Seconds(ours), ours.ok ? ours.seconds / goalSeconds : 0, goal,
                  met);
  return met;
}

// |n| with a comma between each group of three digits.
std::string Count(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Scratch scratch;
  scratch.files = 10000;
  if (!bench::ReadScratch(argc, argv, "bench_window", scratch)) return 1;
  if (!getenv("QT_QPA_PLATFORM") && !getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  ltpk::SetUpApplication(ltpk::Language::kJapanese);
  std::printf("The window (%s platform), best of %d, in %s\n", qPrintable(QApplication::platformName()),
              scratch.rounds, scratch.folder.c_str());
  AnsweringUi ui;
  Figures f;
  const bool measured = Measure(scratch, ui, f);
  if (scratch.made) {
    [[maybe_unused]] const int removed = std::system(("rm -rf " + Quoted(scratch.folder)).c_str());
  }
  if (!measured) std::printf("the window did not finish every step (see its messages above)\n");

  const std::string n = Count(scratch.files);
  std::printf("\n| work | peer | peer | ours | ratio | goal | load |\n|---|---|---|---|---|---|---|\n");
  bool met = PrintGoalRow("window: a folder of " + n + " files added and shown after OK", f.add, kAddGoalSeconds);
  met = bench::PrintTimeRow("window: Save of those " + n + " items", "cairn build of the folder", f.build, f.save,
                            kSaveGoal) && met;
  met = PrintGoalRow("window: an archive of " + n + " records opened and shown", f.open, kOpenGoalSeconds) && met;
  met = PrintGoalRow("window: Delete of " + Count(kDeleted) + " selected rows of " + n, f.remove,
                     kDeleteGoalSeconds) && met;
  return measured ? (met ? 0 : 2) : 1;
}
