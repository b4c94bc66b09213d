// CLTpkDlg's controls: made in template order, laid out in dialog units, kept inside
// their frame, and anchored so that the window can grow.
#include "app/window/main_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>

#include <algorithm>

#include "app/authoring/messages.h"
#include "app/window/cp932_limit.h"
#include "app/window/dialog_units.h"
#include "app/window/field_drop_relay.h"
#include "app/window/item_list_view.h"
#include "app/window/mnemonic.h"
#include "app/window/qt_text.h"
#include "app/window/window_interface.h"
#include "library/ltclib.h"

namespace ltpk {
namespace {

QLineEdit* LimitedEdit(QWidget* parent, const char* objectName, std::size_t limit) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(objectName);
  // The validator belongs to the edit and is deleted with it. A validator is used because
  // QLineEdit's own maximum length counts characters, not bytes.
  edit->setValidator(new Cp932LimitValidator(limit, edit));
  return edit;
}

QPushButton* Button(QWidget* parent, const char* objectName, const text::Shown& text, char mnemonic) {
  auto* button = new QPushButton(WithMnemonic(text, mnemonic), parent);
  button->setObjectName(objectName);
  return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* objectName, const text::Shown& text, char mnemonic) {
  auto* box = new QCheckBox(WithMnemonic(text, mnemonic), parent);
  box->setAccessibleName(WithoutMnemonic(Q(text)));
  box->setObjectName(objectName);
  return box;
}

}  // namespace

void CLTpkDlg::CreateControls() {
  // In template order, which is the tab order.
  MakeNameFields();
  MakeList();
  MakeCodeFields();
  MakeButtons();
  const FrameLabels labels = MakeLabels();
  OrderTabs();
  LayOut(labels);
  ConnectControls();
  TrackChanges();
  TakeDrops();
  // Ctrl+V adds items wherever a text field does not take it for itself.
  new QShortcut(QKeySequence::Paste, this, this, &CLTpkDlg::OnPaste);
  // F1 is where Linux users look for help.
  new QShortcut(QKeySequence::HelpContents, this, this, &CLTpkDlg::OnHelp);
}

void CLTpkDlg::MakeNameFields() {
  temporaryFolderBox_ = CheckBox(this, "temporaryFolder", text::kTemporaryFolderBox, 'F');
  // Open where it is seen, beside the first control (Ctrl+O too).
  openButton_ = Button(this, "openButton", text::kOpenEntry, 'O');
  nameEdit_ = LimitedEdit(this, "name", LTC_MAX_TEXT_BYTES);
  nameEdit_->setPlaceholderText(Q(text::kNamePrompt));
  titleEdit_ = LimitedEdit(this, "title", LTC_MAX_TEXT_BYTES);
  subtitleBox_ = CheckBox(this, "useSubtitle", text::kSubtitleBox, 'B');
  subtitleEdit_ = LimitedEdit(this, "subtitle", LTC_MAX_TEXT_BYTES);
}

void CLTpkDlg::MakeList() {
  pasteButton_ = Button(this, "paste", text::kPasteButton, 'V');
  editButton_ = Button(this, "edit", text::kEditButton, 'E');
  deleteButton_ = Button(this, "delete", text::kDeleteButton, 'D');
  deleteAllButton_ = Button(this, "deleteAll", text::kDeleteAllButton, 'L');
  listView_ = new CItemListCtrl(list_, this);
  listView_->setObjectName("list");
  // The URL field takes any length: a longer URL is refused whole by the intake, never cut.
  urlEdit_ = new QLineEdit(this);
  urlEdit_->setObjectName("url");
  addButton_ = Button(this, "add", text::kAddButton, 'I');
}

void CLTpkDlg::MakeCodeFields() {
  encryptBox_ = CheckBox(this, "encrypt", text::kEncryptBox, 'R');
  codeEdit_ = LimitedEdit(this, "code", LTC_CODE_BYTES);
  codeEdit_->setEchoMode(QLineEdit::Password);
  confirmationEdit_ = LimitedEdit(this, "confirmation", LTC_CODE_BYTES);
  confirmationEdit_->setEchoMode(QLineEdit::Password);
}

void CLTpkDlg::MakeButtons() {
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
  saveButton_->setDefault(true);
}

CLTpkDlg::FrameLabels CLTpkDlg::MakeLabels() {
  FrameLabels labels;
  labels.name = BuddyLabel(this, Q(text::kNameLabel), 'N', nameEdit_);
  labels.title = BuddyLabel(this, Q(text::kTitleLabel), 'T', titleEdit_);
  // The subtitle's box is its label; its name goes to the field it enables.
  subtitleEdit_->setAccessibleName(WithoutMnemonic(Q(text::kSubtitleBox)));
  labels.url = BuddyLabel(this, Q(text::kUrlLabel), 'U', urlEdit_);
  codeLabel_ = BuddyLabel(this, Q(text::kCodeLabel), 'C', codeEdit_);
  codeLabel_->setObjectName("codeLabel");
  labels.group = new QGroupBox(Q(text::kEncryptionGroup), this);
  confirmationLabel_ = BuddyLabel(this, Q(text::kConfirmationLabel), 'K', confirmationEdit_);
  confirmationLabel_->setObjectName("confirmationLabel");
  listView_->setAccessibleName(Q(text::kItemListName));
  return labels;
}

void CLTpkDlg::OrderTabs() {
  QWidget* const order[] = {temporaryFolderBox_, openButton_, nameEdit_,     titleEdit_,       subtitleBox_, subtitleEdit_,
                            pasteButton_,       editButton_,   deleteButton_,    deleteAllButton_, listView_,
                            urlEdit_,           addButton_,    encryptBox_,      codeEdit_,    confirmationEdit_,
                            helpButton_,        sendButton_,   saveButton_,      exitButton_};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void CLTpkDlg::LayOut(const FrameLabels& labels) {
  DialogUnits units(font());
  units.Lay({
      {temporaryFolderBox_, 30, 5, 87, 10, true},
      {openButton_, 167, 3, 50, 14, true},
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
      {labels.name, 13, 25, 15, 10, true},
      {labels.title, 5, 52, 23, 10, true},
      {labels.url, 8, 247, 14, 10, true},
      {codeLabel_, 60, 290, 32, 10, true},
      {labels.group, 5, 264, 213, 69, false},
      {confirmationLabel_, 77, 313, 15, 10, true},
  });
  labels.group->lower();  // the frame stays behind the controls it surrounds
  FitIntoGroup(labels.group, {encryptBox_, codeLabel_, codeEdit_, confirmationLabel_, confirmationEdit_});
  AnchorControls(labels.group, {labels.name, labels.title, labels.url});
  templateSize_ = units.ToPixels(223, 367);
  setMinimumSize(templateSize_);
  resize(templateSize_);
}

void CLTpkDlg::ConnectControls() {
  connect(openButton_, &QPushButton::clicked, this, &CLTpkDlg::OnOpen);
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
  connect(codeEdit_, &QLineEdit::textChanged, this, &CLTpkDlg::HoldWhileCodeTyped);
  connect(confirmationEdit_, &QLineEdit::textChanged, this, &CLTpkDlg::HoldWhileCodeTyped);
  connect(exitButton_, &QPushButton::clicked, this, &CLTpkDlg::OnExit);
}

void CLTpkDlg::TakeDrops() {
  // A Cairn dropped alone: opened, added as an attachment, or neither.
  listView_->dropTarget().SetCairnOpener([this](const std::string& path) {
    const std::vector<std::string> buttons = {text::Tr(text::kOpenChoice), text::Tr(text::kAddChoice),
                                              text::Tr(text::kMessageBoxCancel)};
    const std::size_t choice =
        context_.ui.AskChoice(text::Format(text::kDropOpenQuestion, path), std::string(text::kProgramTitle), buttons, 0);
    if (choice == 1) return false;
    if (choice == 0) OpenDocument(path);
    return true;
  });
  // Files and URLs dropped on the name fields become items, as on the list.
  auto* relay = new FieldDropRelay(listView_->dropTarget(), this);
  for (QLineEdit* field : {nameEdit_, titleEdit_, subtitleEdit_}) relay->Watch(field);
}

void CLTpkDlg::FitIntoGroup(QGroupBox* group, std::initializer_list<QWidget*> inside) const {
  // Filled in by hand because QGroupBox keeps its own initStyleOption protected.
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  const QRect contents = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
  // Finds the topmost control, measured from the frame's top edge. The frame's height is the
  // starting value, so a control inside the frame lowers it.
  int top = group->height();
  for (const QWidget* widget : inside) top = std::min(top, widget->y() - group->y());
  // The distance by which the topmost control falls short of the style's contents area plus half a
  // layout margin. With contents from 24, a margin of 9 and the control at 20, it is 24 + 4 - 20 =
  // 8 pixels.
  const int shift = contents.top() + group->style()->pixelMetric(QStyle::PM_LayoutTopMargin) / 2 - top;
  // Controls that are already clear of the caption stay put; nothing is moved up.
  if (shift <= 0) return;
  for (QWidget* widget : inside) widget->move(widget->x(), widget->y() + shift);
  int bottom = 0;
  for (const QWidget* widget : inside) bottom = std::max(bottom, widget->geometry().bottom() - group->y());
  // bottom is measured after the move, and the shift added here leaves that much room under the
  // lowest control: a bottom of 120 and a shift of 8 make a 125-pixel frame 128 high.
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
  anchors_.Add(openButton_, kMovesRight);
}

void CLTpkDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Passes the whole growth since the template size, not the step since the last event, so a
  // series of resizes does not add up errors.
  anchors_.Follow(size() - templateSize_);
}

}  // namespace ltpk
