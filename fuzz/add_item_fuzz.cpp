// AddItem on arbitrary texts, several into one list. The input's lines are the
// texts, except the first, which scripts the user's answers one byte each. The
// user interface is a fake: local paths have a status made from their bytes and
// folders hold a few made-up entries, so nothing of the real file system is read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/authoring/item_list.h"
#include "app/authoring/url_parser.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kMostTexts = 16;
constexpr std::size_t kDeepestFolder = 3;

class ScriptedUser : public ltpk::UserInterface {
 public:
  explicit ScriptedUser(std::string_view script) : script_(script) {}

  void ShowMessage(const std::string&, const std::string&, ltpk::MessageIcon) override { ++messages; }
  bool AskOkCancel(const std::string&, const std::string&) override {
    ++questions;
    return Next() & 1;
  }

  // Cancel, OK with an empty name, OK unchanged, or OK with a name of its own.
  bool EditSaveName(ltpk::SaveNameFields& fields) override {
    if (position_ >= script_.size()) return false;
    const unsigned char answer = Next();
    switch (answer >> 6) {
      case 0: return false;
      case 1: fields.saveName.clear(); return true;
      case 2: return true;
      default: fields.saveName = "name" + std::to_string(answer) + "-" + std::to_string(position_); return true;
    }
  }
  std::string ChooseSaveFile(const ltpk::SaveFileRequest&) override { return {}; }

  ltpk::FileStatus StatusOf(const std::string& path) override {
    unsigned sum = 0;
    for (const char c : path) sum += static_cast<unsigned char>(c);
    return static_cast<ltpk::FileStatus>(sum % 4);
  }
  std::vector<ltpk::FolderEntry> ListFolder(const std::string& path) override {
    std::size_t depth = 0;
    for (const char c : path) depth += c == '/';
    if (depth > kDeepestFolder) return {};
    return {{"b", ltpk::FileStatus::kFolder}, {"a.txt", ltpk::FileStatus::kFile}, {"c", ltpk::FileStatus::kOther},
            {"d.txt", ltpk::FileStatus::kFile}};
  }
  bool SendMail(const std::string&) override { return false; }

  int messages = 0;
  int questions = 0;

 private:
  unsigned char Next() { return position_ < script_.size() ? static_cast<unsigned char>(script_[position_++]) : 0; }
  std::string_view script_;
  std::size_t position_ = 0;
};

bool SameParts(const ltpk::ItemEntry& a, const ltpk::ItemEntry& b) {
  return a.serviceType == b.serviceType && a.server == b.server && a.object == b.object && a.port == b.port;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t firstEnd = input.find('\n');
  if (firstEnd == std::string_view::npos) return 0;
  ScriptedUser user(input.substr(0, firstEnd));
  ltpk::ItemList list(user);
  std::string_view rest = input.substr(firstEnd + 1);
  for (std::size_t n = 0; n < kMostTexts && !rest.empty(); ++n) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    const std::size_t before = list.size();
    const int messagesBefore = user.messages;
    const int questionsBefore = user.questions;
    const bool added = list.AddItem(text);
    ltc::fuzz::Check(added == (list.size() > before), "AddItem's result and the list disagree");
    // A refusal is told; only a folder the user declined goes without a message.
    ltc::fuzz::Check(added || user.messages > messagesBefore || user.questions > questionsBefore,
                     "a refusal without a message");
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  const auto& entries = list.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint32_t type = entries[i].serviceType;
    ltc::fuzz::Check(type == ltpk::kServiceFtp || type == ltpk::kServiceHttp || type == ltpk::kServiceFile,
                     "an entry of a service the list does not take");
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      ltc::fuzz::Check(!SameParts(entries[i], entries[j]), "the same item twice");
  }
  return 0;
}
