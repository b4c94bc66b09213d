/*
 * Builds the fixed-size About box: icon, version line, notice and a default OK button that accepts
 * the dialog. Positions are given in dialog units, converted through the dialog's font.
 */
#include "app/window/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/authoring/messages.h"
#include "app/window/dialog_units.h"
#include "app/window/program_icon.h"
#include "app/window/qt_text.h"

namespace ltpk {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), version_(new QLabel(this)) {
  // Must come before DialogUnits reads font(), or the layout would be measured with another font.
  setFont(DialogFont());
  setObjectName("aboutDialog");
  setWindowTitle(Q(text::kAboutCaption));
  version_->setObjectName("version");
  version_->setText(Q(text::Format(text::kAboutVersion, text::kVersion)));
  auto* icon = new QLabel(this);
  auto* notice = new QLabel(Q(text::Format("%s. %s.", text::kCopyrightNotice, text::kLicenceName)), this);
  auto* ok = new QPushButton(Q(text::kOkButton), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  DialogUnits units(font());
  units.Lay({
      {icon, 11, 17, 21, 20, false},
      {version_, 40, 10, 119, 8, true},
      {notice, 40, 25, 119, 8, true},
      {ok, 164, 7, 50, 14, true},
  });
  // Done after Lay, since the icon label's size then bounds the pixmap, up to 32 by 32.
  icon->setPixmap(ProgramIcon().pixmap(icon->size().boundedTo(QSize(32, 32))));
  setFixedSize(units.ToPixels(221, 61));
}

}  // namespace ltpk
