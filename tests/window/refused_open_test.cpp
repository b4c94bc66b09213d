// Cairns the window refuses to open, given on the command line or dropped: nothing
// is added, and the reason is the archive check's. A Cairn among other arguments,
// and a damaged record found at save.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <functional>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/authoring/messages.h"
#include "app/window/item_list_view.h"
#include "library/ltclib_tools.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ltc::test::WriteFileBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class RefusedOpenTest : public WindowTest {
 protected:
  // An archive the window's Save wrote, carrying a file of each name in |names|.
  std::string SavedArchive(const std::string& file, const std::vector<std::string>& names) {
    ItemList items(ui);
    for (const std::string& name : names) EXPECT_TRUE(items.AddItem(MakeFile(name, std::string(2000, name[0]))));
    DocumentFields fields;
    fields.name = "作者";
    const std::string path = files / file;
    EXPECT_TRUE(BuildAndSave(fields, items.entries(), session->link(), ui, {.path = path}));
    ui.log.clear();
    return path;
  }
  // The offsets of the records of the archive at |path|, in index order.
  static std::vector<long long> Offsets(const std::string& path) {
    std::vector<long long> offsets;
    ReadArchiveRecords(
        path.c_str(),
        [](const LTCArchiveRecord* record, void* context) {
          static_cast<std::vector<long long>*>(context)->push_back(record->offset);
        },
        &offsets);
    return offsets;
  }
  void Drop(const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QWidget* viewport = dialog->listView()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  std::string Refusal(const std::string& path, const std::string& reason) const {
    return "M エラー stop: " + text::Format(text::kNotCairnFile, path) + (reason.empty() ? "" : "\n" + reason);
  }
};

// |bytes| with |from| replaced by |to| (of the same length) in the document section
// only, or everywhere.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to, bool documentOnly) {
  const std::size_t end = documentOnly ? bytes.find("</Lattice>") : std::string::npos;
  for (std::size_t at = bytes.find(from); at != std::string::npos && at < end; at = bytes.find(from, at + to.size()))
    bytes.replace(at, from.size(), to);
  return bytes;
}

TEST_F(RefusedOpenTest, ARefusedCairnIsNotAddedAndTheReasonIsTheChecks) {
  struct Case {
    const char* label;
    std::function<std::string(const std::string& bytes)> damage;
    std::function<std::string(const std::vector<long long>& offsets)> reason;  // of the damaged file
  };
  const std::vector<Case> cases = {
      {"truncated in the last record", [](const std::string& b) { return b.substr(0, b.size() - 20); },
       [](const std::vector<long long>&) { return std::string("stored length exceeds the file"); }},
      {"a name that climbs out", [](const std::string& b) { return Replaced(b, "abcdefghijk", "../evil.txt", false); },
       [](const std::vector<long long>& o) {
         return "添付ファイル ../evil.txt、レコード 1、位置 " + std::to_string(o.at(0)) + ": 名前が単純なファイル名ではありません";
       }},
      {"an absolute name", [](const std::string& b) { return Replaced(b, "abcdefghijk", "/tmp/abs.tx", false); },
       [](const std::vector<long long>& o) {
         return "添付ファイル /tmp/abs.tx、レコード 1、位置 " + std::to_string(o.at(0)) + ": 名前が単純なファイル名ではありません";
       }},
      {"a record the document does not name",
       [](const std::string& b) { return Replaced(b, "zzzzzzzzzzz", "abcdefghijk", true); },
       [](const std::vector<long long>& o) {
         return "添付ファイル zzzzzzzzzzz、レコード 2、位置 " + std::to_string(o.at(1)) + ": ドキュメントに記載されていません";
       }},
  };
  const std::string good = *ReadFileBytes(SavedArchive("good.cra", {"abcdefghijk", "zzzzzzzzzzz"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = files / "damaged.cra";
    ASSERT_TRUE(WriteFileBytes(path, c.damage(good)));
    const std::vector<long long> offsets = Offsets(files / "good.cra");
    std::string reason = c.reason(offsets);

    // On the command line, beside a URL that is added.
    ui.log.clear();
    StartDialog({path, "http://a.example/x.zip"});
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_THAT(ui.Messages()[0], HasSubstr(reason));
    EXPECT_THAT(ui.Messages()[0], HasSubstr(text::Format(text::kNotCairnFile, path)));
    EXPECT_THAT(Sources(), ElementsAre("http://a.example/x.zip"));

    // Dropped, and opened: nothing is added.
    dialog->list().RemoveAll();
    dialog->setWindowModified(false);
    ui.log.clear();
    ui.choiceAnswers = {0};
    Drop(path);
    EXPECT_THAT(ui.Messages(), ElementsAre(HasSubstr(reason)));
    EXPECT_THAT(Sources(), IsEmpty());
    dialog.reset();
  }
}

TEST_F(RefusedOpenTest, ACairnAmongOtherArgumentsTakesThemAndIsMarkedChanged) {
  const std::string archive = SavedArchive("doc.cra", {"carried.bin"});
  const std::string second = SavedArchive("second.cra", {"other.bin"});
  const std::string a = MakeFile("a.txt"), b = MakeFile("b.bin");
  StartDialog({a, b, archive, "http://w.example/u.zip", second});
  EXPECT_THAT(SaveNames(), ElementsAre("carried.bin", "a.txt", "b.bin", "u.zip"));
  EXPECT_TRUE(dialog->modified());
  EXPECT_THAT(dialog->windowTitle().toStdString(), HasSubstr("doc.cra"));
  EXPECT_THAT(ui.Messages(), ElementsAre("M 注意 exclamation: " + text::Format(text::kCairnNotOpened, second)));

  // Closing now asks about the added items.
  ui.choiceAnswers = {2};
  dialog->OnExit();
  EXPECT_THAT(ui.log.back(), HasSubstr(text::Tr(text::kUnsavedExitQuestion)));

  // The Cairn alone is not changed by opening it.
  ui.log.clear();
  StartDialog({archive});
  EXPECT_FALSE(dialog->modified());
  EXPECT_THAT(ui.log, IsEmpty());
}

TEST_F(RefusedOpenTest, ADamagedRecordIsFoundBeforeTheSaveWritesAndNamed) {
  const std::string path = SavedArchive("doc.cra", {"intact.bin", "broken.bin"});
  std::string bytes = *ReadFileBytes(path);
  // A byte inside the second record's deflate data.
  const long long second = Offsets(path).at(1);
  bytes[static_cast<std::size_t>(second) + 14 + 12] ^= 0x55;
  ASSERT_TRUE(WriteFileBytes(path, bytes));

  StartDialog({path});
  EXPECT_THAT(ui.Messages(), IsEmpty());
  // Refused before anything is written, naming the record.
  const std::string target = files / "copy.cra";
  ui.chooserAnswers = {target};
  Click("save");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_THAT(ui.Messages()[0], HasSubstr(text::Format(text::kFailurePath, path)));
  EXPECT_THAT(ui.Messages()[0], HasSubstr("record 2 at offset "));
  EXPECT_THAT(ui.Messages()[0], HasSubstr(text::Format(text::kFailureItem, "broken.bin") + text::Tr(text::kItemRecordNotSound)));
  EXPECT_FALSE(ReadFileBytes(target)) << "nothing is written";
  EXPECT_EQ(*ReadFileBytes(path), bytes);
}

}  // namespace
}  // namespace ltpk::test
