/*
 * Paints the program's icon from a table of ellipses, once for each of six pixel sizes, and
 * gathers the pixmaps in one QIcon.
 */
#include "app/window/program_icon.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace ltpk {
namespace {

struct Stone {
  QPointF centre;
  qreal rx, ry;
  QColor fill;
};

// On a 64 x 64 grid, bottom stone first.
const std::array<Stone, 4> kStones{{
    {{32, 50}, 24, 9, QColor(0x6b, 0x7b, 0x8c)},
    {{31, 35}, 17, 7.5, QColor(0x84, 0x96, 0xa8)},
    {{33, 21.5}, 11, 6.5, QColor(0xa3, 0xb4, 0xc4)},
    {{32, 11}, 5.5, 4, QColor(0xc4, 0xd1, 0xdc)},
}};

QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The table keeps its 64-unit coordinates at each size: at 16 pixels the scale is 0.25, so the
  // bottom stone's half-width of 24 becomes 6 pixels and the outline half a pixel.
  painter.scale(size / 64.0, size / 64.0);
  painter.setPen(QPen(QColor(0x3d, 0x4a, 0x57), 2));
  for (const Stone& stone : kStones) {
    painter.setBrush(stone.fill);
    painter.drawEllipse(stone.centre, stone.rx, stone.ry);
  }
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(Draw(size));
  return icon;
}

}  // namespace ltpk
