/*
 * Computes each placement from the geometry recorded by Add, never from the present one, so
 * repeated resizing adds up no error.
 */
#include "app/window/dialog_anchors.h"

#include <QWidget>

namespace ltpk {

void DialogAnchors::Add(QWidget* widget, unsigned flags) { controls_.push_back({widget, widget->geometry(), flags}); }

void DialogAnchors::Follow(QSize growth) const {
  // Negative growth counts as 0: a window smaller than the template keeps the template's places.
  const int dx = growth.width() > 0 ? growth.width() : 0;
  const int dy = growth.height() > 0 ? growth.height() : 0;
  for (const Anchored& control : controls_) {
    QRect rect = control.base;
    if (control.flags & kMovesRight) rect.translate(dx, 0);
    if (control.flags & kMovesDown) rect.translate(0, dy);
    if (control.flags & kGrowsWide) rect.setWidth(rect.width() + dx);
    if (control.flags & kGrowsTall) rect.setHeight(rect.height() + dy);
    control.widget->setGeometry(rect);
  }
}

}  // namespace ltpk
