#pragma once
// Dialog templates are laid out in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down.
#include <QFont>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace ltpk {

// The dialog font: "ＭＳ Ｐゴシック" 9 point, or the desktop's Japanese sans-serif font.
QFont DialogFont();

// One control of a template and its rectangle in dialog units.
struct Placement {
  QWidget* widget;
  int x, y, width, height;
  bool showsText;  // a label, button or check box: its text must fit the width
};

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  QRect ToPixels(int x, int y, int width, int height) const;
  QSize ToPixels(int width, int height) const;

  // Widens the unit, when a text would not fit its control, so that every text of
  // |controls| fits, and places each control at its rectangle.
  void Lay(const std::vector<Placement>& controls);

 private:
  int baseX_;
  int baseY_;
};

}  // namespace ltpk
