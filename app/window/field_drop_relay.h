#pragma once
// Files and URLs dropped on a text field of the window go to the item list, as a drop
// on the list would take them, instead of their text into the field; other text
// dropped stays the field's.
#include <QObject>

class QWidget;

namespace ltpk {

class CItemDropTarget;

class FieldDropRelay : public QObject {
 public:
  FieldDropRelay(CItemDropTarget& target, QObject* parent) : QObject(parent), target_(target) {}

  // Drops on |field| are looked at from now on.
  void Watch(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CItemDropTarget& target_;
};

}  // namespace ltpk
