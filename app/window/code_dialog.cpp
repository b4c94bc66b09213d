/*
 * Builds a modal prompt with one masked line edit; Ask runs it and moves the typed text out of the
 * field with TakeSecret. The destructor empties the field the same way, which covers a dialog
 * destroyed without Ask.
 */
#include "app/window/code_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/authoring/messages.h"
#include "app/window/dialog_units.h"
#include "app/window/qt_text.h"
#include "app/window/secret_field.h"

namespace ltpk {

CodeDialog::CodeDialog(QWidget* parent, const QString& text) : QDialog(parent), code_(new QLineEdit(this)) {
  setFont(DialogFont());
  setWindowTitle(Q(text::kProgramTitle));
  setObjectName("codeDialog");
  code_->setObjectName("code");
  code_->setEchoMode(QLineEdit::Password);
  auto* label = new QLabel(text, this);
  label->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Q(text::kOkButton), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(text::kMessageBoxCancel), QDialogButtonBox::RejectRole);
  ok->setObjectName("ok");
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(code_);
  layout->addWidget(buttons);
  code_->setFocus();
}

CodeDialog::~CodeDialog() { (void)TakeSecret(*code_); }

std::optional<ltclib::SecretText> CodeDialog::Ask() {
  // Declared before the code, so it is destroyed after it: the hold spans the dialog's event loop
  // and the taking of the text.
  const ltclib::SecretHold hold;
  const bool accepted = exec() == QDialog::Accepted;
  // Taken before the answer is looked at, so that Cancel empties the field too. OK on an empty
  // field still returns a value, not nullopt.
  ltclib::SecretText code = TakeSecret(*code_);
  if (!accepted) return std::nullopt;
  return code;
}

}  // namespace ltpk
