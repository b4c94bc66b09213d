/*
 * Puts the authoring logic's questions to the user as modal Qt boxes and choosers, and hands file
 * status, folder listings and mail to local helpers. Texts arrive as UTF-8 and pass through Q on
 * their way to a widget; chosen paths go back through U as absolute paths. The dialogs take owner_
 * as their parent, a guarded pointer that reads null once the window is destroyed. Questions
 * followed by the caller's work mostly create an OwnerRepaint before their dialog, and that order
 * decides when the window is painted.
 */
#include "app/window/qt_user_interface.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "app/authoring/messages.h"
#include "app/window/code_dialog.h"
#include "app/window/dialog_units.h"
#include "app/window/qt_text.h"
#include "app/window/save_name_dialog.h"
#include "app/window/wrappable_text.h"

namespace ltpk {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kStop: return QMessageBox::Critical;
    case MessageIcon::kExclamation: return QMessageBox::Warning;
    case MessageIcon::kQuestion: return QMessageBox::Question;
  }
  // A value outside the cases above gives a box without an icon.
  return QMessageBox::NoIcon;
}

// When it goes (after the box or chooser it was made before), paints |owner| at once
// where the box was, and lets the window system's exposures in (not the user's
// input): the work the answer starts may keep the event loop from it. An X display
// without a compositor showed the answered box until that work was done.
class OwnerRepaint {
 public:
  explicit OwnerRepaint(QWidget* owner) : owner_(owner) {}
  ~OwnerRepaint() {
    // The pointer is null if the owner was destroyed while the box was open, and a hidden owner
    // has nothing to paint.
    if (!owner_ || !owner_->isVisible()) return;
    owner_->repaint();
    // With user input let in, a click could start another action before the caller has acted on
    // this answer. Input held back here stays queued for the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  OwnerRepaint(const OwnerRepaint&) = delete;
  OwnerRepaint& operator=(const OwnerRepaint&) = delete;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace

void QtUserInterface::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  ShowDetailedMessage(text, {}, caption, icon);
}

void QtUserInterface::ShowDetailedMessage(const std::string& text, const std::string& detail,
                                          const std::string& caption, MessageIcon icon) {
  QMessageBox box(BoxIcon(icon), Q(caption), Wrappable(Q(text)), QMessageBox::Ok, owner_);
  box.setObjectName("message");
  box.setFont(DialogFont());
  box.setInformativeText(Wrappable(Q(detail)));
  // The program's own text replaces Qt's label, so the button follows the program's language and
  // not the Qt translations loaded.
  box.button(QMessageBox::Ok)->setText(Q(text::kOkButton));
  box.exec();
}

bool QtUserInterface::AskOkCancel(const std::string& text, const std::string& caption) {
  return AskItemOkCancel(text, {}, caption);
}

bool QtUserInterface::AskItemOkCancel(const std::string& text, const std::string& item, const std::string& caption) {
  // Locals are destroyed in reverse order, so declaring this before the box makes the box go first
  // and the owner paint after it. Declared below the box, it would paint while the box still
  // stood.
  const OwnerRepaint repaint(owner_);
  QMessageBox box(QMessageBox::Question, Q(caption), Q(text), QMessageBox::Ok | QMessageBox::Cancel, owner_);
  box.setFont(DialogFont());
  box.setInformativeText(Wrappable(Q(item)));
  box.button(QMessageBox::Ok)->setText(Q(text::kOkButton));
  box.button(QMessageBox::Cancel)->setText(Q(text::kMessageBoxCancel));
  box.setDefaultButton(QMessageBox::Ok);
  // Esc and the close box count as Cancel, so the answer is true just for OK.
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

std::size_t QtUserInterface::AskChoice(const std::string& text, const std::string& caption,
                                       const std::vector<std::string>& buttons, std::size_t defaultButton) {
  const OwnerRepaint repaint(owner_);
  QMessageBox box(QMessageBox::Question, Q(caption), Q(text), QMessageBox::NoButton, owner_);
  box.setObjectName("choice");
  box.setFont(DialogFont());
  std::vector<QPushButton*> added;
  // The last button gets the reject role: of three, 0 and 1 accept and 2 rejects. The platform may
  // order buttons by role on screen, so the answer is found later by pointer and not by position.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    added.push_back(box.addButton(Q(buttons[i]), i + 1 == buttons.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
  // Without buttons no box is shown. The lines below rely on this, since size() - 1 would wrap
  // around and back() would have no element.
  if (added.empty()) return 0;
  // A default past the end falls on the last button: 7 of three buttons becomes index 2.
  box.setDefaultButton(added.at(std::min(defaultButton, added.size() - 1)));
  box.setEscapeButton(added.back());
  box.exec();
  const auto chosen = std::find(added.begin(), added.end(), box.clickedButton());
  // A box closed with no known button pressed answers as the last button does.
  return chosen == added.end() ? added.size() - 1 : static_cast<std::size_t>(chosen - added.begin());
}

// |fields| is written after an accepted dialog; on cancel it keeps the caller's values.
bool QtUserInterface::EditSaveName(SaveNameFields& fields) {
  const OwnerRepaint repaint(owner_);
  CSaveNameDlg dialog(owner_);
  dialog.SetFields(fields);
  if (dialog.exec() != QDialog::Accepted) return false;
  fields = dialog.Fields();
  return true;
}

std::string QtUserInterface::ChooseSaveFile(const SaveFileRequest& request) {
  const OwnerRepaint repaint(owner_);
  QFileDialog chooser(owner_, Q(text::kSaveChooserTitle));
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setFileMode(QFileDialog::AnyFile);
  // The desktop's own chooser where the platform offers one (portal, GTK, KDE), else
  // Qt's; either asks before replacing a file. The build adds the filter's extension
  // where the chosen name lacks it.
  chooser.setObjectName("saveChooser");
  chooser.setNameFilter(Q(request.filterName));
  chooser.setDefaultSuffix(Q(request.extension));
  if (!request.proposedName.empty()) chooser.selectFile(Q(request.proposedName));
  // An empty string tells the caller that nothing was chosen. The test for an empty list also
  // guards first() below.
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
  return U(QFileInfo(chooser.selectedFiles().first()).absoluteFilePath());
}

std::string QtUserInterface::ChooseOpenFile(const std::string& filterName) {
  const OwnerRepaint repaint(owner_);
  QFileDialog chooser(owner_, Q(text::kOpenChooserTitle));
  chooser.setObjectName("openChooser");
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setNameFilter(Q(filterName));
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
  return U(QFileInfo(chooser.selectedFiles().first()).absoluteFilePath());
}

// The code stays in a SecretText and does not pass through U, which would leave a plain copy in a
// std::string.
std::optional<ltclib::SecretText> QtUserInterface::AskCode(const std::string& text) {
  CodeDialog dialog(owner_, Q(text));
  return dialog.Ask();
}

FileStatus QtUserInterface::StatusOf(const std::string& path) { return LocalFileStatus(path); }

std::vector<FolderEntry> QtUserInterface::ListFolder(const std::string& path) { return LocalFolderEntries(path); }

bool QtUserInterface::SendMail(const std::string& attachmentPath) {
  // Both failures are shown to the user here, each with its own text, before false is returned.
  switch (mail_.Send(attachmentPath)) {
    case MailHandOffResult::kTaken: return true;
    case MailHandOffResult::kNotStarted:
      ShowMessage(text::Tr(text::kMailNotStarted), text::Tr(text::kCaptionError), MessageIcon::kStop);
      return false;
    case MailHandOffResult::kRefused:
      ShowMessage(text::Tr(text::kMailNotTaken), text::Tr(text::kCaptionError), MessageIcon::kStop);
      return false;
  }
  return false;
}

bool QtUserInterface::OpenPage(const std::string& path) {
  // xdg-open's answer tells whether a viewer took the page; a missing page is found here.
  const QFileInfo page(Q(path));
  // The file tests come first, so a folder or a missing or unreadable page never reaches the
  // viewer. The absolute path keeps the result independent of the viewer's working folder. Unlike
  // SendMail, a failure shows no message.
  return page.isFile() && page.isReadable() && mail_.Open(U(page.absoluteFilePath())) == MailHandOffResult::kTaken;
}

}  // namespace ltpk
