#pragma once
// Controls laid out for a template's size that follow a larger window: each keeps its
// distance to the edges it is anchored to, so that at the template's size the
// template's layout stands exactly.
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace ltpk {

enum AnchorFlags : unsigned {
  kStays = 0,
  kMovesRight = 1u << 0,  // keeps its distance to the right edge
  kMovesDown = 1u << 1,   // keeps its distance to the bottom edge
  kGrowsWide = 1u << 2,   // keeps its left and its distance to the right edge
  kGrowsTall = 1u << 3,   // keeps its top and its distance to the bottom edge
};

class DialogAnchors {
 public:
  // Records |widget| at its present geometry, which is its place at the template's size.
  void Add(QWidget* widget, unsigned flags);
  // Places every control for a window |growth| larger than the template.
  void Follow(QSize growth) const;

 private:
  struct Anchored {
    QWidget* widget;
    QRect base;
    unsigned flags;
  };
  std::vector<Anchored> controls_;
};

}  // namespace ltpk
