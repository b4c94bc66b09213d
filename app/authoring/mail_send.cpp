/*
 * Turns the document into a file that a mail program can attach. The mail name is made fit to be a
 * file name, the outbox gives a fresh numbered folder, the build writes the file there, and its
 * path goes to the user interface. The outbox creates its root folder on first use and deletes the
 * whole tree in its destructor, so it must outlive the mail program's reading.
 */
#include "app/authoring/mail_send.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

constexpr std::size_t kMaxFileNameBytes = NAME_MAX;  // one component of a path

// The mail name as one file name: "/" becomes "_", and a name longer than the file
// system takes is cut at a character boundary before its extension.
std::string MailFileName(std::string name) {
  for (char& c : name)
    if (c == '/') c = '_';
  if (name.size() <= kMaxFileNameBytes) return name;
  const std::size_t dot = name.rfind('.');
  const std::string extension = name.substr(dot);
  // With a limit of 255 and the extension ".cra", keep starts at 251; if byte 251 continues a
  // character, the cut moves back to that character's first byte.
  std::size_t keep = kMaxFileNameBytes - extension.size();
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;  // UTF-8 continuation
  return name.substr(0, keep) + extension;
}

}  // namespace

MailOutbox::~MailOutbox() {
  if (root_.empty()) return;
  std::error_code error;
  // The error_code form reports failure without a filesystem_error, which must not leave a
  // destructor.
  std::filesystem::remove_all(root_, error);
}

std::optional<std::string> MailOutbox::NewFolder() {
  if (root_.empty()) {
    std::string pattern = ltclib::TempFolder() + "/LTXXXXXX";
    // mkdtemp writes the final name into pattern's own buffer; root_ is set only on success, so a
    // later call can try again.
    if (!mkdtemp(pattern.data())) return std::nullopt;
    root_ = pattern;
  }
  const std::string folder = root_ + "/" + std::to_string(++next_);
  std::error_code error;
  // An existing folder gives false with no error set, so both results are tested.
  if (!std::filesystem::create_directory(folder, error) || error) return std::nullopt;
  return folder;
}

bool SendDocument(const DocumentFields& fields, const std::vector<ItemEntry>& items, const LibraryLink& library,
                  UserInterface& ui, MailOutbox& outbox, SaveProgressSink* progress) {
  const std::string fileName = MailFileName(MailName(fields, HasAttachments(items)));

  const std::optional<std::string> folder = outbox.NewFolder();
  if (!folder) {
    ui.ShowMessage(text::Tr(text::kSaveFailed), text::Tr(text::kCaptionError), MessageIcon::kStop);
    return false;
  }
  const std::string path = *folder + "/" + fileName;
  if (!BuildAndSave(fields, items, library, ui, {.path = path, .progress = progress})) {
    std::error_code error;
    // Drops whatever a refused or stopped build left behind; after SendMail the folder stays, even
    // on false.
    std::filesystem::remove_all(*folder, error);
    return false;
  }
  return ui.SendMail(path);
}

}  // namespace ltpk
