#pragma once
// CodeDialog: asks for one encryption code, the typed characters masked. The
// code leaves the field once, into a wiping holder, and the field is wiped.
#include <QDialog>

#include <optional>

#include "library/ltclib_tools.h"

class QLineEdit;

namespace ltpk {

class CodeDialog : public QDialog {
  Q_OBJECT
 public:
  CodeDialog(QWidget* parent, const QString& text);
  ~CodeDialog() override;  // wipes the field

  // Runs the dialog: the code typed (UTF-8) on OK, nothing on Cancel. The field
  // is wiped either way, and the process holds its secrets while it is open.
  std::optional<ltclib::SecretText> Ask();

  QLineEdit* codeEdit() const { return code_; }

 private:
  QLineEdit* code_;
};

}  // namespace ltpk
