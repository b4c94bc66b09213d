#pragma once
// The code of the opened archive's encrypted attachments: tested, and asked for
// when a save needs it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/item_entry.h"
#include "app/authoring/user_interface.h"

namespace ltpk {

// True when |items| carry an encrypted record.
bool CarriesEncrypted(const std::vector<ItemEntry>& items);

// True when the CP932 |code| opens every encrypted record that |items| carry (a
// wrong code passes once in 2^24 per record). The archive |library|'s document
// was loaded from is read through the file its load holds open.
bool CodeOpensCarried(const std::vector<ItemEntry>& items, std::string_view code, const LibraryLink& library);

// Asks with |archiveName| (UTF-8) in the question until the answer opens every
// encrypted record of |items|; a wrong one is told. The CP932 code, or nothing
// when the user cancelled.
std::optional<ltclib::SecretText> AskCarriedCode(const std::vector<ItemEntry>& items, const std::string& archiveName,
                                                 const LibraryLink& library, UserInterface& ui);

// Before a save of |items| with |fields| (CP932): gives the library the code their
// encrypted records are under, from the opened code, the new code when it opens
// them, or the user, and hands it to |settled| (CP932; left empty when no record is
// encrypted). False when it is needed and the user cancelled.
bool SettleCarriedCode(const DocumentFields& fields, const std::vector<ItemEntry>& items, const LibraryLink& library,
                       UserInterface& ui, ltclib::SecretText* settled);

}  // namespace ltpk
