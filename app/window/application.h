#pragma once
// CLTpkApp: the program's run. Start-up binds the library and creates its one handle,
// reads the stored name, finds the help page and the command-line items, and starts
// the main dialog; when the dialog has ended, the name is stored and the library released.
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "app/authoring/library_session.h"
#include "app/window/mail_document.h"

namespace ltpk {

class CLTpkDlg;
class LibraryMessageBoxes;
class WindowUserInterface;

class CLTpkApp {
 public:
  explicit CLTpkApp(WindowUserInterface& ui);
  ~CLTpkApp();
  CLTpkApp(const CLTpkApp&) = delete;
  CLTpkApp& operator=(const CLTpkApp&) = delete;

  // Start-up up to a started main dialog (not yet shown). False, after its message,
  // when the library cannot be used; no dialog exists then.
  bool InitInstance(const QStringList& arguments);
  // Stores the dialog's name when it is not empty and releases the library.
  void ExitInstance();
  // InitInstance, the dialog until it ends, ExitInstance; the process's exit status.
  int Run(const QStringList& arguments);

  CLTpkDlg* dialog() const { return dialog_.get(); }
  const std::string& storedName() const { return storedName_; }
  const std::vector<std::string>& parameters() const { return parameters_; }
  const std::string& helpPath() const { return helpPath_; }

 private:
  WindowUserInterface& ui_;
  std::string storedName_;
  std::vector<std::string> parameters_;
  CLTDoc document_;
  std::unique_ptr<LibrarySession> library_;
  std::unique_ptr<LibraryMessageBoxes> messages_;
  std::string helpPath_;
  std::unique_ptr<CLTpkDlg> dialog_;
};

}  // namespace ltpk
