#pragma once
// CSaveNameDlg: the save name and the file name or URL of one item, for the user
// to change. It checks nothing; the caller reads both fields back.
#include <QDialog>

#include "app/authoring/user_interface.h"

class QLineEdit;
class QPushButton;

namespace ltpk {

class CSaveNameDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSaveNameDlg(QWidget* parent);

  void SetFields(const SaveNameFields& fields);
  SaveNameFields Fields() const;

  QLineEdit* saveNameEdit() const { return saveName_; }
  QLineEdit* sourceEdit() const { return source_; }

 private:
  QLineEdit* saveName_;
  QLineEdit* source_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace ltpk
