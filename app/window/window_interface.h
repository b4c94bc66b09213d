#pragma once
// The user interface as the window uses it: the authoring logic's questions plus
// what only the window asks of the desktop.
#include <cstddef>
#include <string>
#include <vector>

#include "app/authoring/user_interface.h"

class QWidget;

namespace ltpk {

class WindowUserInterface : public UserInterface {
 public:
  // Shows a local HTML page (UTF-8 path) with the desktop's viewer; false when it cannot.
  virtual bool OpenPage(const std::string& path) = 0;
  // The modal file chooser in open mode for an existing file of |filterName|; the
  // chosen absolute path (UTF-8), or an empty text when cancelled.
  virtual std::string ChooseOpenFile(const std::string& filterName) = 0;
  // A modal question box with one button per text of |buttons| (a mnemonic marked
  // with "&"), |defaultButton| the default; the last button also answers Esc and the
  // close box. The index of the button pressed.
  virtual std::size_t AskChoice(const std::string& text, const std::string& caption,
                                const std::vector<std::string>& buttons, std::size_t defaultButton) = 0;
  // The window that owns boxes and dialogs from now on; null for none.
  virtual void SetOwner(QWidget* owner) = 0;
};

}  // namespace ltpk
