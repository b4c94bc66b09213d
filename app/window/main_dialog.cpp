#include "app/window/main_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>

#include <utility>

#include "app/authoring/messages.h"
#include "app/window/about_dialog.h"
#include "app/window/cp932_limit.h"
#include "app/window/dialog_units.h"
#include "app/window/item_list_view.h"
#include "app/window/mail_document.h"
#include "app/window/program_icon.h"
#include "app/window/qt_text.h"
#include "app/window/save_progress.h"
#include "app/window/window_interface.h"
#include "library/ltclib.h"

namespace ltpk {
namespace {

QLineEdit* LimitedEdit(QWidget* parent, const char* objectName, std::size_t limit) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(objectName);
  edit->setValidator(new Cp932LimitValidator(limit, edit));
  return edit;
}

// |text| with the mnemonic |key| after it, as Japanese buttons show it: "保存(&S)".
QString WithMnemonic(std::string_view text, char key) {
  return Q(text) + QStringLiteral("(&") + QLatin1Char(key) + QLatin1Char(')');
}

QPushButton* Button(QWidget* parent, const char* objectName, std::string_view text, char mnemonic) {
  auto* button = new QPushButton(WithMnemonic(text, mnemonic), parent);
  button->setObjectName(objectName);
  return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* objectName, std::string_view text) {
  auto* box = new QCheckBox(Q(text), parent);
  box->setObjectName(objectName);
  return box;
}

}  // namespace

CLTpkDlg::CLTpkDlg(MainDialogContext context) : QDialog(nullptr), context_(std::move(context)), list_(context_.ui) {
  setObjectName("mainDialog");
  setWindowTitle(Q(text::kProgramTitle));
  // A caption with the close box and no minimise box, as a window of its own in the task bar.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  CreateControls();
  context_.ui.SetOwner(this);
}

CLTpkDlg::~CLTpkDlg() {
  context_.ui.SetOwner(nullptr);
  delete listView_;  // its model follows list_, which goes before the dialog's children
}

void CLTpkDlg::CreateControls() {
  // In template order, which is the tab order.
  temporaryFolderBox_ = CheckBox(this, "temporaryFolder", text::kTemporaryFolderBox);
  nameEdit_ = LimitedEdit(this, "name", LTC_MAX_TEXT_BYTES);
  nameEdit_->setPlaceholderText(Q(text::kNamePrompt));
  titleEdit_ = LimitedEdit(this, "title", LTC_MAX_TEXT_BYTES);
  subtitleBox_ = CheckBox(this, "useSubtitle", text::kSubtitleBox);
  subtitleEdit_ = LimitedEdit(this, "subtitle", LTC_MAX_TEXT_BYTES);
  pasteButton_ = Button(this, "paste", text::kPasteButton, 'V');
  editButton_ = Button(this, "edit", text::kEditButton, 'E');
  deleteButton_ = Button(this, "delete", text::kDeleteButton, 'D');
  deleteAllButton_ = Button(this, "deleteAll", text::kDeleteAllButton, 'L');
  listView_ = new CItemListCtrl(list_, this);
  listView_->setObjectName("list");
  urlEdit_ = LimitedEdit(this, "url", LTC_MAX_TEXT_BYTES);
  addButton_ = Button(this, "add", text::kAddButton, 'I');
  encryptBox_ = CheckBox(this, "encrypt", text::kEncryptBox);
  codeEdit_ = LimitedEdit(this, "code", LTC_CODE_BYTES);
  codeEdit_->setEchoMode(QLineEdit::Password);
  confirmationEdit_ = LimitedEdit(this, "confirmation", LTC_CODE_BYTES);
  confirmationEdit_->setEchoMode(QLineEdit::Password);
  // Help, with the version information in its menu (the arrow beside it).
  helpButton_ = new QToolButton(this);
  helpButton_->setObjectName("help");
  helpButton_->setText(WithMnemonic(text::kHelpButton, 'H'));
  helpButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  helpButton_->setPopupMode(QToolButton::MenuButtonPopup);
  helpButton_->setFocusPolicy(Qt::StrongFocus);
  auto* helpMenu = new QMenu(helpButton_);
  versionAction_ = helpMenu->addAction(Q(text::kVersionEntry));
  versionAction_->setObjectName("version");
  helpButton_->setMenu(helpMenu);
  sendButton_ = Button(this, "send", text::kSendButton, 'M');
  saveButton_ = Button(this, "save", text::kSaveButton, 'S');
  exitButton_ = Button(this, "exit", text::kExitButton, 'X');
  auto* nameLabel = new QLabel(Q(text::kNameLabel), this);
  auto* titleLabel = new QLabel(Q(text::kTitleLabel), this);
  auto* urlLabel = new QLabel(Q(text::kUrlLabel), this);
  codeLabel_ = new QLabel(Q(text::kCodeLabel), this);
  codeLabel_->setObjectName("codeLabel");
  auto* group = new QGroupBox(Q(text::kEncryptionGroup), this);
  confirmationLabel_ = new QLabel(Q(text::kConfirmationLabel), this);
  confirmationLabel_->setObjectName("confirmationLabel");

  saveButton_->setDefault(true);
  QWidget* const order[] = {temporaryFolderBox_, nameEdit_,     titleEdit_,       subtitleBox_, subtitleEdit_,
                            pasteButton_,       editButton_,   deleteButton_,    deleteAllButton_, listView_,
                            urlEdit_,           addButton_,    encryptBox_,      codeEdit_,    confirmationEdit_,
                            helpButton_,        sendButton_,   saveButton_,      exitButton_};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  DialogUnits units(font());
  units.Lay({
      {temporaryFolderBox_, 30, 5, 87, 10, true},
      {nameEdit_, 30, 23, 187, 15, false},
      {titleEdit_, 30, 50, 186, 15, false},
      {subtitleBox_, 5, 74, 51, 10, true},
      {subtitleEdit_, 62, 72, 155, 15, false},
      {pasteButton_, 7, 97, 44, 14, true},
      {editButton_, 63, 97, 44, 14, true},
      {deleteButton_, 116, 97, 44, 14, true},
      {deleteAllButton_, 169, 97, 44, 14, true},
      {listView_, 7, 121, 210, 115, false},
      {urlEdit_, 27, 245, 139, 15, false},
      {addButton_, 172, 245, 44, 14, true},
      {encryptBox_, 11, 275, 98, 10, true},
      {codeEdit_, 99, 288, 113, 14, false},
      {confirmationEdit_, 99, 310, 113, 14, false},
      {helpButton_, 4, 342, 41, 14, true},
      {sendButton_, 50, 342, 50, 14, true},
      {saveButton_, 106, 342, 50, 14, true},
      {exitButton_, 167, 342, 50, 14, true},
      {nameLabel, 13, 26, 15, 8, true},
      {titleLabel, 5, 53, 23, 8, true},
      {urlLabel, 8, 248, 14, 8, true},
      {codeLabel_, 60, 291, 32, 8, true},
      {group, 5, 264, 213, 69, false},
      {confirmationLabel_, 77, 314, 15, 8, true},
  });
  group->lower();  // the frame stays behind the controls it surrounds
  FitIntoGroup(group, {encryptBox_, codeLabel_, codeEdit_, confirmationLabel_, confirmationEdit_});
  AnchorControls(group, {nameLabel, titleLabel, urlLabel});
  templateSize_ = units.ToPixels(223, 367);
  setMinimumSize(templateSize_);
  resize(templateSize_);

  connect(pasteButton_, &QPushButton::clicked, this, &CLTpkDlg::OnPaste);
  connect(editButton_, &QPushButton::clicked, this, &CLTpkDlg::OnEdit);
  connect(deleteButton_, &QPushButton::clicked, this, &CLTpkDlg::OnDelete);
  connect(deleteAllButton_, &QPushButton::clicked, this, &CLTpkDlg::OnDeleteAll);
  connect(addButton_, &QPushButton::clicked, this, &CLTpkDlg::OnAdd);
  connect(encryptBox_, &QCheckBox::clicked, this, &CLTpkDlg::OnEncryptChanged);
  connect(subtitleBox_, &QCheckBox::clicked, this, &CLTpkDlg::OnSubtitleChanged);
  connect(helpButton_, &QToolButton::clicked, this, &CLTpkDlg::OnHelp);
  connect(versionAction_, &QAction::triggered, this, &CLTpkDlg::OnAbout);
  connect(listView_, &CItemListCtrl::deleteRequested, this, &CLTpkDlg::OnDelete);
  connect(listView_, &CItemListCtrl::pasteRequested, this, &CLTpkDlg::OnPaste);
  connect(listView_, &CItemListCtrl::editRequested, this, &CLTpkDlg::OnEditRow);
  connect(sendButton_, &QPushButton::clicked, this, &CLTpkDlg::OnSend);
  connect(saveButton_, &QPushButton::clicked, this, &CLTpkDlg::OnSave);
  connect(exitButton_, &QPushButton::clicked, this, &CLTpkDlg::OnExit);

  // F1 is where Linux users look for help.
  new QShortcut(QKeySequence::HelpContents, this, this, &CLTpkDlg::OnHelp);
}

void CLTpkDlg::FitIntoGroup(QGroupBox* group, std::initializer_list<QWidget*> inside) const {
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  const QRect contents = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
  int top = group->height();
  for (const QWidget* widget : inside) top = std::min(top, widget->y() - group->y());
  const int shift = contents.top() + group->style()->pixelMetric(QStyle::PM_LayoutTopMargin) / 2 - top;
  if (shift <= 0) return;
  for (QWidget* widget : inside) widget->move(widget->x(), widget->y() + shift);
  int bottom = 0;
  for (const QWidget* widget : inside) bottom = std::max(bottom, widget->geometry().bottom() - group->y());
  if (bottom + shift > group->height()) group->resize(group->width(), bottom + shift);
}

void CLTpkDlg::AnchorControls(QGroupBox* group, std::initializer_list<QWidget*> labels) {
  // Above the list: the edits grow wide; the list takes all the growth; below it
  // everything moves down, the edits and the frame grow wide, the buttons on the
  // right move right.
  for (QWidget* label : labels) anchors_.Add(label, label->y() > listView_->y() ? kMovesDown : kStays);
  for (QWidget* widget : {temporaryFolderBox_, static_cast<QCheckBox*>(subtitleBox_)}) anchors_.Add(widget, kStays);
  for (QWidget* widget : {nameEdit_, titleEdit_, subtitleEdit_}) anchors_.Add(widget, kGrowsWide);
  for (QWidget* widget : {static_cast<QWidget*>(pasteButton_), static_cast<QWidget*>(editButton_),
                          static_cast<QWidget*>(deleteButton_), static_cast<QWidget*>(deleteAllButton_)})
    anchors_.Add(widget, kStays);
  anchors_.Add(listView_, kGrowsWide | kGrowsTall);
  anchors_.Add(urlEdit_, kMovesDown | kGrowsWide);
  anchors_.Add(addButton_, kMovesDown | kMovesRight);
  anchors_.Add(group, kMovesDown | kGrowsWide);
  for (QWidget* widget : {static_cast<QWidget*>(encryptBox_), static_cast<QWidget*>(codeLabel_),
                          static_cast<QWidget*>(confirmationLabel_), static_cast<QWidget*>(helpButton_)})
    anchors_.Add(widget, kMovesDown);
  for (QWidget* widget : {codeEdit_, confirmationEdit_}) anchors_.Add(widget, kMovesDown | kGrowsWide);
  for (QWidget* widget : {sendButton_, saveButton_, exitButton_}) anchors_.Add(widget, kMovesDown | kMovesRight);
}

void CLTpkDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  anchors_.Follow(size() - templateSize_);
}

void CLTpkDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier && urlEdit_->hasFocus() && !urlEdit_->text().isEmpty()) {
    OnAdd();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CLTpkDlg::SetName(const QString& name) { name_ = name == Q(text::kNamePrompt) ? QString() : name; }

void CLTpkDlg::InitDialog() {
  LoadFields();

  // The version entry: in the window's context menu and on Alt+A, there being no
  // system menu to extend.
  if (!text::kAboutMenuEntry.empty() && !aboutAction_) {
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
  for (const std::string& parameter : context_.parameters) list_.AddItem(parameter);

  ApplyEncryptRule();
  ApplySubtitleRule();
  temporaryFolderBox_->setFocus();
}

int CLTpkDlg::DoModal() {
  InitDialog();
  return exec();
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

DocumentFields CLTpkDlg::Fields() const {
  DocumentFields fields;
  fields.name = U(name_);
  fields.title = U(title_);
  fields.useSubtitle = useSubtitle_;
  fields.subtitle = U(subtitle_);
  fields.encrypt = encrypt_;
  fields.code = U(code_);
  fields.confirmation = U(confirmation_);
  fields.temporaryFolder = temporaryFolder_;
  return fields;
}

void CLTpkDlg::ApplyEncryptRule() {
  for (QWidget* control : {static_cast<QWidget*>(codeLabel_), static_cast<QWidget*>(codeEdit_),
                           static_cast<QWidget*>(confirmationLabel_), static_cast<QWidget*>(confirmationEdit_)})
    control->setEnabled(encrypt_);
}

void CLTpkDlg::ApplySubtitleRule() { subtitleEdit_->setEnabled(useSubtitle_); }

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
  if (!pasted || !listView_->dropTarget().Drop(*pasted)) return;
  url_.clear();
  urlEdit_->clear();
}

void CLTpkDlg::OnEdit() {
  if (const std::optional<std::size_t> row = listView_->FirstSelectedRow()) OnEditRow(*row);
}

void CLTpkDlg::OnEditRow(std::size_t row) { list_.EditItem(row); }

void CLTpkDlg::OnDelete() {
  const std::vector<std::size_t> rows = listView_->SelectedRows();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) list_.RemoveAt(*row);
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
    context_.ui.ShowMessage(std::string(text::kHelpNotShown), std::string(text::kProgramTitle),
                            MessageIcon::kExclamation);
}

void CLTpkDlg::OnSave() {
  TakeFields();
  {
    SaveProgress progress(this);
    BuildAndSave(Fields(), list_.entries(), context_.library, context_.ui, {}, &progress);
  }
}

void CLTpkDlg::OnSend() {
  TakeFields();
  {
    SaveProgress progress(this);
    context_.document.OnFileSendMail(Fields(), list_.entries(), context_.library, context_.ui, &progress);
  }
}

void CLTpkDlg::OnExit() {
  if (!context_.ui.AskOkCancel(std::string(text::kExitQuestion), std::string(text::kProgramTitle))) return;
  if (CanExit())
    QDialog::reject();
  else
    hide();
}

void CLTpkDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

}  // namespace ltpk
