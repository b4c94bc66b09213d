/*
 * While an object of this class lives, it is the library's message hook and shows each CP932
 * message, converted to UTF-8, as an exclamation box.
 */
#include "app/window/library_messages.h"

#include <string>

#include "app/authoring/messages.h"
#include "app/authoring/user_interface.h"
#include "library/ltclib.h"
#include "library/ltclib_tools.h"

namespace ltpk {

LibraryMessageBoxes::LibraryMessageBoxes(UserInterface& ui) : ui_(ui) {
  SetMessageHook(&LibraryMessageBoxes::Show, this);
}

// Unhooks first, as the hook's context points to this object.
LibraryMessageBoxes::~LibraryMessageBoxes() { SetMessageHook(nullptr, nullptr); }


void LibraryMessageBoxes::Show(const char* cp932, void* context) {
  auto* self = static_cast<LibraryMessageBoxes*>(context);
  self->ui_.ShowMessage(ltclib::Cp932ToUtf8OrRaw(cp932 ? cp932 : ""), std::string(text::kProgramTitle),
                        MessageIcon::kExclamation);
}

}  // namespace ltpk
