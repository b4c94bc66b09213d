/*
 * Forwards the Send command to SendDocument, lending it the outbox that lives as long as this
 * object.
 */
#include "app/window/mail_document.h"

namespace ltpk {

bool CLTDoc::OnFileSendMail(const DocumentFields& fields, const std::vector<ItemEntry>& items,
                            const LibraryLink& library, UserInterface& ui, SaveProgressSink* progress) {
  return SendDocument(fields, items, library, ui, outbox_, progress);
}

}  // namespace ltpk
