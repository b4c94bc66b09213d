#pragma once
// CLTDoc: the vehicle of the Send command. It keeps the folder of the files handed
// to the mail program for the whole run; they are removed when the program ends,
// since the mail program may read them long after the hand-off.
#include <vector>

#include "app/authoring/mail_send.h"

namespace ltpk {

class CLTDoc {
 public:
  CLTDoc() = default;
  CLTDoc(const CLTDoc&) = delete;
  CLTDoc& operator=(const CLTDoc&) = delete;

  // Builds and saves the document under its mail name and hands it to the mail program.
  bool OnFileSendMail(const DocumentFields& fields, const std::vector<ItemEntry>& items, const LibraryLink& library,
                      UserInterface& ui, SaveProgressSink* progress = nullptr);

 private:
  MailOutbox outbox_;
};

}  // namespace ltpk
