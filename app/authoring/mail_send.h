#pragma once
// The Send command: the document saved under its mail name into a private folder
// and handed to the mail program.
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/document_build.h"

namespace ltpk {

// Private folders (mode 0700, names LTxxxxxx in the temporary folder) for files handed
// to the mail program, which may read them after SendMail returns. Everything in the
// outbox is removed when the outbox goes (at the end of the program).
class MailOutbox {
 public:
  MailOutbox() = default;
  MailOutbox(const MailOutbox&) = delete;
  MailOutbox& operator=(const MailOutbox&) = delete;
  ~MailOutbox();

  // A new empty folder of its own inside the outbox; nothing when none can be made.
  std::optional<std::string> NewFolder();

 private:
  std::string root_;
  unsigned next_ = 0;
};

// Composes the mail name, builds and saves the document under it and hands the file
// to the mail program. False when the build refused, the save failed or was stopped
// through |progress| (nothing is sent) or the mail program could not take it.
bool SendDocument(const DocumentFields& fields, const std::vector<ItemEntry>& items, const LibraryLink& library,
                  UserInterface& ui, MailOutbox& outbox, SaveProgressSink* progress = nullptr);

}  // namespace ltpk
