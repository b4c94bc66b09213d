#include "app/authoring/mail_send.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/authoring/messages.h"
#include "platform/temp_file.h"

namespace ltpk {

MailOutbox::~MailOutbox() {
  if (root_.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(root_, error);
}

std::optional<std::string> MailOutbox::NewFolder() {
  if (root_.empty()) {
    std::string pattern = ltc::TempFolder() + "/LTXXXXXX";
    if (!mkdtemp(pattern.data())) return std::nullopt;
    root_ = pattern;
  }
  const std::string folder = root_ + "/" + std::to_string(++next_);
  std::error_code error;
  if (!std::filesystem::create_directory(folder, error) || error) return std::nullopt;
  return folder;
}

bool SendDocument(const DocumentFields& fields, const std::vector<ItemEntry>& items, const LibraryLink& library,
                  UserInterface& ui, MailOutbox& outbox) {
  const std::string mailName = MailName(fields, HasAttachments(items));
  // Only the last component names the file (a subtitle may hold "/").
  const std::size_t slash = mailName.rfind('/');
  const std::string fileName = slash == std::string::npos ? mailName : mailName.substr(slash + 1);

  const std::optional<std::string> folder = outbox.NewFolder();
  if (!folder) {
    ui.ShowMessage(std::string(text::kSaveFailed), std::string(text::kCaptionError), MessageIcon::kStop);
    return false;
  }
  const std::string path = *folder + "/" + fileName;
  if (!BuildAndSave(fields, items, library, ui, path)) {
    std::error_code error;
    std::filesystem::remove_all(*folder, error);
    return false;
  }
  return ui.SendMail(path);
}

}  // namespace ltpk
