#pragma once
// CLTpkDlg: the program's one window. The user types the name, title and subtitle,
// gathers files and URLs in the item list, sets the options, and saves or mails the
// document. Its fields are exchanged with the controls only when they are loaded
// (at the start) and taken (by Save, Send, Add and the two option boxes). It opens at
// the template's size and may grow; the list takes the growth.
#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/document_open.h"
#include "app/authoring/item_list.h"
#include "app/authoring/messages.h"
#include "app/window/dialog_anchors.h"
#include "library/ltclib_tools.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ltpk {

class CItemListCtrl;
class CLTDoc;
class WindowUserInterface;

// What the application hands its dialog.
struct MainDialogContext {
  WindowUserInterface& ui;
  LibraryLink library;
  CLTDoc& document;
  std::vector<std::string> parameters;  // items from the command line, UTF-8, in order
  std::string helpPath;                 // the help page, UTF-8
};

class CLTpkDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CLTpkDlg(MainDialogContext context);
  ~CLTpkDlg() override;

  // The start of the dialog: fields loaded, today's date as the title, the list set
  // up and filled from the command line, the enabling rules applied.
  void InitDialog();

  // The name field, before the start (the stored name) and as last taken. The
  // library's stored default, the prompt to type a name, leaves the field empty
  // with the prompt as its placeholder.
  void SetName(const QString& name);
  const QString& name() const { return name_; }

  ItemList& list() { return list_; }
  CItemListCtrl* listView() const { return listView_; }
  // The fields as last taken, for building the document.
  DocumentFields Fields() const;

  // Opens the Cairn at |path| (UTF-8) in place of the window's contents; with
  // |confirm|, asks first when they hold unsaved changes. True when it was opened.
  bool OpenDocument(const std::string& path, bool confirm = true);
  // True when the window holds changes that no save or open has taken.
  bool modified() const { return isWindowModified(); }

 public slots:
  void OnPaste();
  void OnEdit();
  void OnEditRow(std::size_t row);
  // Every selected row, without asking.
  void OnDelete();
  void OnDeleteAll();
  void OnAdd();
  void OnEncryptChanged();
  void OnSubtitleChanged();
  void OnHelp();
  void OnSave();
  void OnSend();
  void OnExit();
  void OnAbout();
  // "開く" (Ctrl+O): a .cr or .cra chosen in the file chooser, after asking when the
  // window holds unsaved changes.
  void OnOpen();

  // Enter saves; Esc and the close box ask the Exit question.
  void accept() override { OnSave(); }
  void reject() override { OnExit(); }

 protected:
  // Enter in the URL edit while it holds text adds it; elsewhere Enter saves.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The labels and the encryption frame that only the layout needs.
  struct FrameLabels {
    QLabel* name = nullptr;
    QLabel* title = nullptr;
    QLabel* url = nullptr;
    QGroupBox* group = nullptr;
  };
  // The controls in template order, laid out, connected, taking drops and shortcuts.
  void CreateControls();
  void MakeNameFields();
  void MakeList();  // its buttons, the list, the URL field
  void MakeCodeFields();
  void MakeButtons();
  FrameLabels MakeLabels();
  void OrderTabs();
  void LayOut(const FrameLabels& labels);
  void ConnectControls();
  void TakeDrops();
  // Moves the controls inside the encryption frame below its caption where the style
  // draws the caption above the frame.
  void FitIntoGroup(QGroupBox* group, std::initializer_list<QWidget*> inside) const;
  void AnchorControls(QGroupBox* group, std::initializer_list<QWidget*> labels);
  void LoadFields();
  void TakeFields();
  // The fields and items of an opened document in place of the window's.
  void ShowOpened(const OpenedDocument& opened);
  // With unsaved changes, asks |question| with Save, Discard and Cancel (the default);
  // true when the changes were saved or may go.
  bool LeaveChanges(const text::Shown& question);
  // The caption: the open file's name, the program, and the unsaved-changes mark.
  void UpdateCaption();
  // Once: each call sets the caption again, on X a round of window properties per added row.
  void MarkModified() {
    if (!isWindowModified()) setWindowModified(true);
  }
  void TrackChanges();
  void ApplyEncryptRule();
  void ApplySubtitleRule();
  // Not dumpable while a code is typed in either field.
  void HoldWhileCodeTyped();

  MainDialogContext context_;
  ItemList list_;

  QString name_, title_, url_, code_, subtitle_, confirmation_;
  std::string openedPath_;         // the open file, when there is one
  ltclib::SecretText openedCode_;  // its attachments' code, when known
  bool encrypt_ = false, useSubtitle_ = false, temporaryFolder_ = false;
  std::optional<ltclib::SecretHold> codeHold_;

  QCheckBox* temporaryFolderBox_ = nullptr;  // 1010
  QPushButton* openButton_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;            // 1008
  QLineEdit* titleEdit_ = nullptr;           // 1007
  QCheckBox* subtitleBox_ = nullptr;         // 1002
  QLineEdit* subtitleEdit_ = nullptr;        // 1003
  QPushButton* pasteButton_ = nullptr;       // 1009
  QPushButton* editButton_ = nullptr;        // 1013
  QPushButton* deleteButton_ = nullptr;      // 1004
  QPushButton* deleteAllButton_ = nullptr;   // 1014
  CItemListCtrl* listView_ = nullptr;        // 1001
  QLineEdit* urlEdit_ = nullptr;             // 1005
  QPushButton* addButton_ = nullptr;         // 1006
  QCheckBox* encryptBox_ = nullptr;          // 1028
  QLineEdit* codeEdit_ = nullptr;            // 1030
  QLineEdit* confirmationEdit_ = nullptr;    // 1031
  QToolButton* helpButton_ = nullptr;        // 57670, with the version entry in its menu
  QPushButton* sendButton_ = nullptr;        // 57612
  QPushButton* saveButton_ = nullptr;        // 1
  QPushButton* exitButton_ = nullptr;        // 2
  QLabel* codeLabel_ = nullptr;              // 1029
  QLabel* confirmationLabel_ = nullptr;      // 1032
  QAction* openAction_ = nullptr;
  QAction* aboutAction_ = nullptr;           // the system menu's entry 16
  QAction* versionAction_ = nullptr;         // the same, in the help button's menu

  DialogAnchors anchors_;
  QSize templateSize_;
};

}  // namespace ltpk
