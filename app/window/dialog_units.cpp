/*
 * Converts dialog units to pixels with two base values taken from a font. Lay may raise the
 * horizontal base, so sizes converted after it differ from those converted before.
 */
#include "app/window/dialog_units.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace ltpk {
namespace {

// Rounds to the nearest pixel: 11 units at base 6 and divisor 4 give (66 + 2) / 4 = 17.
int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

}  // namespace

QFont DialogFont() {
  QFont font;
  font.setFamilies({"MS PGothic", "ＭＳ Ｐゴシック", "Noto Sans CJK JP", "IPAPGothic", "VL PGothic", "Sans Serif"});
  font.setPointSize(9);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX_ = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
  // Japanese fonts have tall line spacing; the em height keeps the template's proportions,
  // raised where needed so that a 15-unit edit still shows a whole line of text.
  QLineEdit probe;
  probe.setFont(font);
  // Both divisions round up: a 20-pixel hint gives (160 + 14) / 15 = 11, and 15 units then span 21
  // pixels.
  baseY_ = std::max(QFontInfo(font).pixelSize(), (probe.sizeHint().height() * 8 + 14) / 15);
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return {Scale(x, baseX_, 4), Scale(y, baseY_, 8), Scale(width, baseX_, 4), Scale(height, baseY_, 8)};
}

QSize DialogUnits::ToPixels(int width, int height) const {
  return {Scale(width, baseX_, 4), Scale(height, baseY_, 8)};
}

void DialogUnits::Lay(const std::vector<Placement>& controls) {
  // The first pass must finish before anything is placed, so that all controls share one base. An
  // 80-pixel text in 50 units needs (320 + 49) / 50 = 7.
  for (const Placement& control : controls)
    if (control.showsText && control.width > 0)
      baseX_ = std::max(baseX_, (control.widget->sizeHint().width() * 4 + control.width - 1) / control.width);
  for (const Placement& control : controls)
    control.widget->setGeometry(ToPixels(control.x, control.y, control.width, control.height));
}

}  // namespace ltpk
