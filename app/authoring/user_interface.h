#pragma once
// Everything the authoring logic asks of the user or the desktop, as one small
// interface. The window implements it with Qt widgets, the command-line program
// with the terminal, the tests with a scripted fake.
//
// Encoding: every text that crosses this interface is UTF-8 (messages, captions,
// dialog fields, file-system paths). The window converts to and from its UTF-16;
// the authoring logic converts to and from the library's code page 932.
#include <optional>
#include <string>
#include <vector>

#include "library/ltclib_tools.h"

namespace ltpk {

enum class MessageIcon { kStop, kExclamation, kQuestion };

// The two fields of the save-name dialog, in and out.
struct SaveNameFields {
  std::string saveName;  // at most 260 CP932 bytes can be typed
  std::string source;    // the file name or URL; at most 260 CP932 bytes
};

// One save-mode file chooser.
struct SaveFileRequest {
  std::string filterName;    // "Cairn (*.cr)" or "Cairn アーカイブ (*.cra)"
  std::string extension;     // "cr" or "cra", without the dot
  std::string proposedName;  // a file name to propose; empty proposes nothing
};

enum class FileStatus { kMissing, kFile, kFolder, kOther };

struct FolderEntry {
  std::string name;  // one component, no "/"
  FileStatus status;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal message box with an OK button.
  virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;

  // A modal message box with an OK button and a second, informative text under the
  // message (the file concerned and the system's reason). By default one box with both.
  virtual void ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string& caption,
                                   MessageIcon icon) {
    ShowMessage(detail.empty() ? text : text + "\n" + detail, caption, icon);
  }

  // A modal OK/Cancel box with the question icon; true for OK.
  virtual bool AskOkCancel(const std::string& text, const std::string& caption) = 0;

  // A message and a question about one item among many (|item|: the path, UTF-8),
  // so that the user knows which one is meant: by default the item is shown under
  // the text.
  virtual void ShowItemMessage(const std::string& text, const std::string& item, const std::string& caption,
                               MessageIcon icon) {
    ShowDetailedMessage(text, item, caption, icon);
  }
  virtual bool AskItemOkCancel(const std::string& text, const std::string& item, const std::string& caption) {
    return AskOkCancel(text + "\n" + item, caption);
  }

  // The modal save-name dialog, opened with |fields|, the save-name text selected.
  // On OK, |fields| holds what the user left in both fields and the result is true;
  // on Cancel the result is false and |fields| is not used. The dialog checks nothing.
  virtual bool EditSaveName(SaveNameFields& fields) = 0;

  // The modal file chooser in save mode: hides the read-only option and asks before
  // replacing an existing file. Returns the chosen absolute path (the caller adds the
  // request's extension where the name lacks it); an empty text when cancelled.
  virtual std::string ChooseSaveFile(const SaveFileRequest& request) = 0;

  // The status of a local path, following symbolic links (kMissing when it cannot be read).
  virtual FileStatus StatusOf(const std::string& path) = 0;

  // The entries of a local folder, except "." and "..", in any order; a symbolic
  // link is reported as kOther unless it names a regular file. Empty when unreadable.
  virtual std::vector<FolderEntry> ListFolder(const std::string& path) = 0;

  // A modal box that asks for an encryption code with |text|, the typed characters
  // masked. The code (UTF-8) in a wiping holder, put there as it leaves the box (no
  // other copy stays), or nothing when the user cancelled or cannot be asked.
  virtual std::optional<ltclib::SecretText> AskCode(const std::string& text) {
    (void)text;
    return std::nullopt;
  }

  // Hands |attachmentPath| (a complete file whose last component is the name the mail
  // shows) to the user's mail program as the one attachment of a new message. The file
  // stays until the caller's outbox is removed. False, after telling the user, when
  // no mail program could take it.
  virtual bool SendMail(const std::string& attachmentPath) = 0;
};

// The local file system for implementations of StatusOf and ListFolder.
FileStatus LocalFileStatus(const std::string& path);
std::vector<FolderEntry> LocalFolderEntries(const std::string& path);

}  // namespace ltpk
