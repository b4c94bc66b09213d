// cairn build writes the document that the window's Save writes: the authoring
// BuildAndSave with the file chooser's answer, on the same fields and items.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <cstring>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/authoring/library_session.h"
#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// The window's side without widgets: the chooser answers |target|, nothing else is asked.
class SaveChooser : public ltpk::UserInterface {
 public:
  explicit SaveChooser(std::string target) : target_(std::move(target)) {}
  std::vector<std::string> shown;

  void ShowMessage(const std::string& text, const std::string&, ltpk::MessageIcon) override { shown.push_back(text); }
  bool AskOkCancel(const std::string&, const std::string&) override { return true; }
  bool EditSaveName(ltpk::SaveNameFields&) override { return false; }
  std::string ChooseSaveFile(const ltpk::SaveFileRequest& request) override {
    return target_ + "." + request.extension;
  }
  ltpk::FileStatus StatusOf(const std::string& path) override { return ltpk::LocalFileStatus(path); }
  std::vector<ltpk::FolderEntry> ListFolder(const std::string& path) override {
    return ltpk::LocalFolderEntries(path);
  }
  bool SendMail(const std::string&) override { return false; }

 private:
  std::string target_;
};

std::uint32_t Word(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);  // little-endian hosts
  return value;
}

// The offsets of the seed and of every position check of a well-formed archive.
std::vector<std::size_t> SeedAndChecks(const std::string& a) {
  std::vector<std::size_t> at = {12, 16};
  const std::size_t tasks = Word(a, 20), count = Word(a, 24 + 4 * tasks);
  std::size_t p = 28 + 4 * tasks + 8 * count;
  at.push_back(p);
  p += 8 + Word(a, p + 4);  // check, document length, document
  for (std::size_t i = 0; i < count; ++i) {
    at.push_back(p);
    p += 8 + Word(a, p + 4) + 10;  // check, name length, name, flag, plain length, flag, stored length
    const std::size_t stored = Word(a, p - 4);
    at.push_back(p);
    p += 4 + stored;
  }
  at.push_back(p);
  EXPECT_EQ(p + 4, a.size());
  return at;
}

// Two archives are the same but for their seed when every check differs by the
// difference of the seeds and every other byte is equal.
void ExpectSameButForSeed(const std::string& window, const std::string& cli) {
  ASSERT_EQ(window.size(), cli.size());
  const std::vector<std::size_t> fields = SeedAndChecks(window);
  const std::uint32_t shift = Word(cli, 12) - Word(window, 12);
  std::string a = window, b = cli;
  for (const std::size_t at : fields) {
    EXPECT_EQ(Word(b, at) - Word(a, at), shift) << "at " << at;
    std::memset(a.data() + at, 0, 4);
    std::memset(b.data() + at, 0, 4);
  }
  EXPECT_TRUE(a == b);
}

struct SameCase {
  const char* label;
  ltpk::DocumentFields fields;
  std::vector<std::string> items;    // relative to the test's folder unless URLs
  std::vector<std::string> options;  // cairn's for the same fields
  bool archive;
};
void PrintTo(const SameCase& c, std::ostream* os) { *os << c.label; }

class SameDocumentTest : public ::testing::TestWithParam<SameCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", "first file\n"));
    ASSERT_TRUE(WriteFileBytes(user.root() + "/b.dat", std::string(3000, 'b')));
    ASSERT_TRUE(WriteFileBytes(user.root() + "/code", "sesame\n"));
  }
  IsolatedUser user;
};

TEST_P(SameDocumentTest, CliBuildEqualsWindowSave) {
  const SameCase& c = GetParam();
  const std::string extension = c.archive ? ".cra" : ".cr";

  // The window: the items through AddItem, then Save with the chooser's answer.
  std::string failure;
  const auto session = ltpk::LibrarySession::Open(&failure);
  ASSERT_TRUE(session) << failure;
  SaveChooser ui(user.root() + "/window");
  ltpk::ItemList list(ui);
  for (const std::string& item : c.items)
    ASSERT_TRUE(list.AddItem(item.find("://") == std::string::npos ? user.root() + "/" + item : item));
  ASSERT_TRUE(ltpk::BuildAndSave(c.fields, list.entries(), session->link(), ui, {}));
  EXPECT_EQ(ui.shown, std::vector<std::string>{});

  // The command line, from the folder of the items.
  std::vector<std::string> args = {"build", "-o", "cli"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.insert(args.end(), c.items.begin(), c.items.end());
  const CairnResult r = RunCairn({args, user.root()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "cli" + extension + "\n");

  const std::optional<std::string> window = ReadFileBytes(user.root() + "/window" + extension);
  const std::optional<std::string> cli = ReadFileBytes(user.root() + "/cli" + extension);
  ASSERT_TRUE(window && cli);
  if (c.archive) {
    ExpectSameButForSeed(*window, *cli);
  } else {
    EXPECT_EQ(*cli, *window);
  }
}

ltpk::DocumentFields Fields(std::string name, std::string title, std::string subtitle = "", bool temporary = false,
                            std::string code = "") {
  ltpk::DocumentFields fields;
  fields.name = std::move(name);
  fields.title = std::move(title);
  fields.useSubtitle = !subtitle.empty();
  fields.subtitle = std::move(subtitle);
  fields.temporaryFolder = temporary;
  fields.encrypt = !code.empty();
  fields.code = code;
  fields.confirmation = code;
  return fields;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, SameDocumentTest,
    ::testing::Values(
        SameCase{"urls",
                 Fields("資料", "2024"),
                 {"http://example.com/pub/a.zip", "ftp://ftp.example.com/b.tgz", "ftp://ftp.example.com/c/d.txt"},
                 {"--name", "資料", "--title", "2024"},
                 false},
        SameCase{"files_and_urls",
                 Fields("Doc", "T", "S", true),
                 {"a.txt", "http://example.com/x.zip", "b.dat"},
                 {"--name", "Doc", "--title", "T", "--subtitle", "S", "--temp-folder"},
                 true},
        SameCase{"encrypted",
                 Fields("Doc", "", "", false, "sesame"),
                 {"a.txt", "b.dat"},
                 {"--name", "Doc", "--code-file", "code"},
                 true}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
