/*
 * Builds a small fixed dialog of two edits, OK and Cancel, placed in dialog units. A caller runs
 * SetFields, then exec, then Fields; Fields returns whatever the edits hold, even after Cancel, so
 * exec's result must be checked first.
 */
#include "app/window/save_name_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/authoring/messages.h"
#include "app/window/cp932_limit.h"
#include "app/window/dialog_units.h"
#include "app/window/mnemonic.h"
#include "app/window/qt_text.h"
#include "library/ltclib.h"

namespace ltpk {

CSaveNameDlg::CSaveNameDlg(QWidget* parent)
    : QDialog(parent),
      saveName_(new QLineEdit(this)),
      source_(new QLineEdit(this)),
      ok_(new QPushButton(Q(text::kOkButton), this)),
      cancel_(new QPushButton(Q(text::kCancelButton), this)) {
  setFont(DialogFont());
  setWindowTitle(Q(text::kSaveNameDialogTitle));
  setObjectName("saveNameDialog");
  saveName_->setObjectName("saveName");
  source_->setObjectName("source");
  ok_->setObjectName("ok");
  cancel_->setObjectName("cancel");
  // setValidator takes no ownership, so each validator is made a child of its edit and goes with
  // it.
  saveName_->setValidator(new Cp932LimitValidator(LTC_MAX_TEXT_BYTES, saveName_));
  source_->setValidator(new Cp932LimitValidator(LTC_MAX_TEXT_BYTES, source_));
  source_->setFocusPolicy(Qt::ClickFocus);  // not in the tab order
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* saveNameLabel = BuddyLabel(this, Q(text::kSaveNameLabel), 'N', saveName_);
  auto* sourceLabel = BuddyLabel(this, Q(text::kSourceLabel), 'F', source_);
  // Built from the dialog's font, so setFont must have run before.
  DialogUnits units(font());
  units.Lay({
      {saveName_, 10, 23, 100, 12, false},
      {source_, 10, 58, 166, 15, false},
      {ok_, 125, 14, 50, 14, true},
      {cancel_, 125, 31, 50, 14, true},
      {saveNameLabel, 5, 8, 50, 10, true},
      {sourceLabel, 3, 46, 40, 10, true},
  });
  // The source edit ends at 10 + 166 = 176 across and 58 + 15 = 73 down, inside 183 by 81.
  setFixedSize(units.ToPixels(183, 81));
  setTabOrder(saveName_, ok_);
  setTabOrder(ok_, cancel_);
}

void CSaveNameDlg::SetFields(const SaveNameFields& fields) {
  SetFieldText(saveName_, Q(fields.saveName));
  SetFieldText(source_, Q(fields.source));
  // With the whole name selected, typing replaces it.
  saveName_->selectAll();
  saveName_->setFocus();
}

SaveNameFields CSaveNameDlg::Fields() const { return {U(saveName_->text()), U(source_->text())}; }

}  // namespace ltpk
