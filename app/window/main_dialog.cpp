#include "app/window/main_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>
#include <utility>

#include "app/authoring/document_open.h"
#include "app/authoring/messages.h"
#include "app/window/about_dialog.h"
#include "app/window/cp932_limit.h"
#include "app/window/dialog_units.h"
#include "app/window/item_list_view.h"
#include "app/window/mail_document.h"
#include "app/window/program_icon.h"
#include "app/window/qt_text.h"
#include "app/window/save_progress.h"
#include "app/window/secret_field.h"
#include "app/window/source_check_dialog.h"
#include "app/window/window_interface.h"

namespace ltpk {

CLTpkDlg::CLTpkDlg(MainDialogContext context) : QDialog(nullptr), context_(std::move(context)), list_(context_.ui) {
  setObjectName("mainDialog");
  UpdateCaption();
  // A caption with the close box and no minimise box, as a window of its own in the task bar.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  CreateControls();
  context_.ui.SetOwner(this);
}

CLTpkDlg::~CLTpkDlg() {
  // Takes back the pointer given in the constructor, so that the interface does not keep a
  // destroyed window as its owner.
  context_.ui.SetOwner(nullptr);
  delete listView_;  // its model follows list_, which goes before the dialog's children
}

void CLTpkDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Asks the control itself, as url_ is stale until the next TakeFields. Returning here keeps the
  // key from QDialog, which would press the default button and save.
  if (enter && event->modifiers() == Qt::NoModifier && urlEdit_->hasFocus() && !urlEdit_->text().isEmpty()) {
    OnAdd();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Changes the member alone; the edit shows it at the next LoadFields, so the stored name has to be
// set before InitDialog. The prompt is compared in its source wording, not its translation.
void CLTpkDlg::SetName(const QString& name) { name_ = name == Q(std::string_view(text::kNamePrompt.source)) ? QString() : name; }

void CLTpkDlg::InitDialog() {
  LoadFields();

  // The version entry: in the window's context menu and on Alt+A, there being no
  // system menu to extend.
  if (!openAction_) {
    openAction_ = new QAction(Q(text::kOpenEntry), this);
    openAction_->setObjectName("open");
    openAction_->setShortcut(QKeySequence::Open);
    connect(openAction_, &QAction::triggered, this, &CLTpkDlg::OnOpen);
    addAction(openAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  if (!findChild<QAction*>("checkSources", Qt::FindDirectChildrenOnly))
    AddSourceCheckAction(*this, context_.library, list_);
  if (!text::Tr(text::kAboutMenuEntry).empty() && !aboutAction_) {
    aboutAction_ = new QAction(Q(text::kAboutMenuEntry), this);
    aboutAction_->setObjectName("about");
    aboutAction_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    connect(aboutAction_, &QAction::triggered, this, &CLTpkDlg::OnAbout);
    addAction(aboutAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  setWindowIcon(ProgramIcon());

  title_ = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  SetFieldText(titleEdit_, title_);
  titleEdit_->selectAll();

  listView_->RegisterDropTarget();
  list_.RemoveAll();
  listView_->SizeColumns();
  // The first Cairn on the command line is opened and every other argument added to
  // it, which changes it; a further Cairn is not opened, and the user is told.
  const std::vector<std::string>& parameters = context_.parameters;
  const auto cairn = std::find_if(parameters.begin(), parameters.end(), LooksLikeCairnFile);
  if (cairn != parameters.end()) OpenDocument(*cairn, false);
  bool added = false;
  for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter) {
    if (parameter == cairn) continue;
    if (LooksLikeCairnFile(*parameter))
      context_.ui.ShowMessage(text::Format(text::kCairnNotOpened, *parameter), text::Tr(text::kCaptionCaution),
                              MessageIcon::kExclamation);
    else
      added = list_.AddItem(*parameter) || added;
  }

  ApplyEncryptRule();
  ApplySubtitleRule();
  setWindowModified(added);
  temporaryFolderBox_->setFocus();
}

void CLTpkDlg::LoadFields() {
  temporaryFolderBox_->setChecked(temporaryFolder_);
  SetFieldText(nameEdit_, name_);
  SetFieldText(titleEdit_, title_);
  subtitleBox_->setChecked(useSubtitle_);
  SetFieldText(subtitleEdit_, subtitle_);
  SetFieldText(urlEdit_, url_);
  encryptBox_->setChecked(encrypt_);
  SetFieldText(codeEdit_, code_);
  SetFieldText(confirmationEdit_, confirmation_);
}

void CLTpkDlg::TakeFields() {
  temporaryFolder_ = temporaryFolderBox_->isChecked();
  name_ = nameEdit_->text();
  title_ = titleEdit_->text();
  useSubtitle_ = subtitleBox_->isChecked();
  subtitle_ = subtitleEdit_->text();
  url_ = urlEdit_->text();
  encrypt_ = encryptBox_->isChecked();
  code_ = codeEdit_->text();
  confirmation_ = confirmationEdit_->text();
}

// Listens to textEdited and clicked, which Qt sends for the user's input but not for setText or
// setChecked, so loading the fields does not count as a change. The list has no such distinction:
// its model signals come for program changes as well. The URL edit is left out because its text is
// not part of the document until it is added.
void CLTpkDlg::TrackChanges() {
  for (QLineEdit* edit : {nameEdit_, titleEdit_, subtitleEdit_, codeEdit_, confirmationEdit_})
    connect(edit, &QLineEdit::textEdited, this, &CLTpkDlg::MarkModified);
  for (QCheckBox* box : {temporaryFolderBox_, subtitleBox_, encryptBox_})
    connect(box, &QCheckBox::clicked, this, &CLTpkDlg::MarkModified);
  QAbstractItemModel* rows = listView_->model();
  connect(rows, &QAbstractItemModel::rowsInserted, this, &CLTpkDlg::MarkModified);
  connect(rows, &QAbstractItemModel::rowsRemoved, this, &CLTpkDlg::MarkModified);
  connect(rows, &QAbstractItemModel::dataChanged, this, &CLTpkDlg::MarkModified);
  connect(rows, &QAbstractItemModel::modelReset, this, &CLTpkDlg::MarkModified);
}

void CLTpkDlg::UpdateCaption() {
  const QString program = Q(text::kProgramTitle);
  if (openedPath_.empty()) {
    // Qt shows [*] as an asterisk while the window is modified and as nothing otherwise;
    // setWindowModified needs it in the title.
    setWindowTitle(program + QStringLiteral("[*]"));
    return;
  }
  const std::size_t slash = openedPath_.rfind('/');
  // "/home/docs/a.cr" gives "a.cr"; a path without a slash is taken whole.
  const std::string file = openedPath_.substr(slash == std::string::npos ? 0 : slash + 1);
  setWindowTitle(Q(file) + QStringLiteral("[*] - ") + program);
}

void CLTpkDlg::ShowOpened(const OpenedDocument& opened) {
  const DocumentFields& f = opened.fields;
  name_ = Q(f.name);
  title_ = Q(f.title);
  useSubtitle_ = f.useSubtitle;
  subtitle_ = Q(f.subtitle);
  temporaryFolder_ = f.temporaryFolder;
  encrypt_ = f.encrypt;
  code_ = Q(f.code);
  confirmation_ = Q(f.confirmation);
  url_.clear();
  LoadFields();
  list_.ReplaceAll(opened.items);
  openedPath_ = opened.path;
  openedCode_ = f.openedCode;
  ApplyEncryptRule();
  ApplySubtitleRule();
  // Has to follow ReplaceAll, whose model signals set the mark.
  setWindowModified(false);
  UpdateCaption();
}

bool CLTpkDlg::LeaveChanges(const text::Shown& question) {
  if (!isWindowModified()) return true;
  const std::vector<std::string> buttons = {text::Tr(text::kSaveChoice), text::Tr(text::kDiscardChoice),
                                            text::Tr(text::kMessageBoxCancel)};
  switch (context_.ui.AskChoice(text::Tr(question), std::string(text::kProgramTitle), buttons, 2)) {
    case 0:
      OnSave();
      return !isWindowModified();
    case 1: return true;
    default: return false;
  }
}

bool CLTpkDlg::OpenDocument(const std::string& path, bool confirm) {
  if (confirm && !LeaveChanges(text::kUnsavedOpenQuestion)) return false;
  const std::optional<OpenedDocument> opened =
      OpenCairnFile(path, context_.library, context_.ui, OpenCode::kAsk, UnnamedRecords::kRefuse);
  if (!opened) return false;
  ShowOpened(*opened);
  return true;
}

void CLTpkDlg::OnOpen() {
  const std::string path = context_.ui.ChooseOpenFile(std::string(text::kOpenFilter));
  if (!path.empty()) OpenDocument(path);
}

DocumentFields CLTpkDlg::Fields() const {
  DocumentFields fields;
  fields.name = U(name_);
  fields.title = U(title_);
  fields.useSubtitle = useSubtitle_;
  fields.subtitle = U(subtitle_);
  fields.encrypt = encrypt_;
  fields.code = SecretUtf8(code_);
  fields.confirmation = SecretUtf8(confirmation_);
  fields.temporaryFolder = temporaryFolder_;
  fields.openedCode = openedCode_;
  fields.openedPath = openedPath_;
  return fields;
}

void CLTpkDlg::HoldWhileCodeTyped() {
  // Reads the edits directly, because code_ and confirmation_ lag behind the typing.
  const bool typed = !codeEdit_->text().isEmpty() || !confirmationEdit_->text().isEmpty();
  // One hold lasts from the first character until both edits are empty; further keystrokes leave
  // it in place.
  if (typed && !codeHold_) codeHold_.emplace();
  if (!typed) codeHold_.reset();
}

void CLTpkDlg::ApplyEncryptRule() {
  for (QWidget* control : {static_cast<QWidget*>(codeLabel_), static_cast<QWidget*>(codeEdit_),
                           static_cast<QWidget*>(confirmationLabel_), static_cast<QWidget*>(confirmationEdit_)})
    control->setEnabled(encrypt_);
}

void CLTpkDlg::ApplySubtitleRule() { subtitleEdit_->setEnabled(useSubtitle_); }

// The rule reads encrypt_, so the new state of the box is taken first.
void CLTpkDlg::OnEncryptChanged() {
  TakeFields();
  ApplyEncryptRule();
}

void CLTpkDlg::OnSubtitleChanged() {
  TakeFields();
  ApplySubtitleRule();
}

void CLTpkDlg::OnPaste() {
  const QMimeData* pasted = QApplication::clipboard()->mimeData();
  // When nothing was taken from the clipboard, a half-typed URL stays in its edit.
  if (!pasted || !listView_->dropTarget().Drop(*pasted)) return;
  url_.clear();
  urlEdit_->clear();
}

void CLTpkDlg::OnEdit() {
  if (const std::optional<std::size_t> row = listView_->FirstSelectedRow()) OnEditRow(*row);
}

void CLTpkDlg::OnEditRow(std::size_t row) { list_.EditItem(row); }

void CLTpkDlg::OnDelete() {
  list_.RemoveRows(listView_->SelectedRows());
}

void CLTpkDlg::OnDeleteAll() { list_.ConfirmRemoveAll(); }

void CLTpkDlg::OnAdd() {
  TakeFields();
  if (url_.isEmpty()) return;
  if (list_.AddItem(U(url_)))
    urlEdit_->clear();
  else
    urlEdit_->selectAll();
  urlEdit_->setFocus();
}

void CLTpkDlg::OnHelp() {
  if (!context_.ui.OpenPage(context_.helpPath))
    context_.ui.ShowMessage(text::Tr(text::kHelpNotShown), std::string(text::kProgramTitle),
                            MessageIcon::kExclamation);
}

void CLTpkDlg::OnSave() {
  TakeFields();
  {
    SaveProgress progress(this);
    SaveReport report;
    const DocumentFields fields = Fields();
    BuildAndSave(fields, list_.entries(), context_.library, context_.ui, {.progress = &progress, .report = &report});
    // A code found for the opened archive is not asked for again, even when the save failed.
    if (!report.carriedCode.empty()) openedCode_ = report.carriedCode;
    // The written file is the open one from now on, its attachments carried from it.
    if (report.savedTo.empty()) return;
    if (const std::optional<OpenedDocument> opened = OpenSavedFile(report, fields, context_.library, context_.ui))
      ShowOpened(*opened);
  }
}

void CLTpkDlg::OnSend() {
  TakeFields();
  {
    SaveProgress progress(this);
    // The result is not used and the mark stays as it is: mailing does not count as saving.
    context_.document.OnFileSendMail(Fields(), list_.entries(), context_.library, context_.ui, &progress);
  }
}

void CLTpkDlg::OnExit() {
  if (isWindowModified() ? !LeaveChanges(text::kUnsavedExitQuestion)
                         : !context_.ui.AskOkCancel(text::Tr(text::kExitQuestion), std::string(text::kProgramTitle)))
    return;
  QDialog::reject();
}

void CLTpkDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

}  // namespace ltpk
