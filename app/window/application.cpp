/*
 * Runs the program from start-up to exit status: the library session opens first, then the message
 * boxes, the command-line items and the dialog that uses them all. Run returns 1 if the library
 * does not open, and 0 once the dialog has ended.
 */
#include "app/window/application.h"

#include "app/authoring/messages.h"
#include "app/window/command_line_info.h"
#include "app/window/library_messages.h"
#include "app/window/main_dialog.h"
#include "app/window/qt_text.h"
#include "app/window/window_interface.h"
#include "library/ltclib_tools.h"

namespace ltpk {
CLTpkApp::CLTpkApp(WindowUserInterface& ui) : ui_(ui) {}

CLTpkApp::~CLTpkApp() {
  // Does nothing after ExitInstance, which leaves both pointers null; otherwise the dialog goes
  // before the objects it was built on.
  dialog_.reset();
  messages_.reset();
}

bool CLTpkApp::InitInstance(const QStringList& arguments) {
  std::string failure;
  library_ = LibrarySession::Open(&failure);
  if (!library_) {
    ui_.ShowMessage(failure, std::string(text::kProgramTitle), MessageIcon::kExclamation);
    return false;
  }
  messages_ = std::make_unique<LibraryMessageBoxes>(ui_);
  SetLoadNotes(0);  // a window has no terminal to note its loads on
  storedName_ = library_->StoredName();
  // The page in the language the window speaks.
  helpPath_ = ltclib::ProgramDataFolder() + text::Tr(text::kHelpPage);

  parameters_.clear();
  CLTpkCommandLineInfo commandLine(parameters_);
  // Parsed before the dialog is made, because parameters_ is part of its context.
  commandLine.Parse(arguments);

  dialog_ = std::make_unique<CLTpkDlg>(
      MainDialogContext{ui_, library_->link(), document_, parameters_, helpPath_});
  dialog_->SetName(Q(storedName_));
  dialog_->InitDialog();
  return true;
}

void CLTpkApp::ExitInstance() {
  // Makes a second call, or one after a failed start, harmless.
  if (!library_) return;
  // The name is read while the dialog and library both still exist; an empty one leaves the stored
  // name as it was.
  if (dialog_ && !dialog_->name().isEmpty()) library_->StoreName(U(dialog_->name()));
  library_.reset();
  dialog_.reset();
  messages_.reset();
}

int CLTpkApp::Run(const QStringList& arguments) {
  if (!InitInstance(arguments)) return 1;
  dialog_->exec();
  ExitInstance();
  return 0;
}

}  // namespace ltpk
