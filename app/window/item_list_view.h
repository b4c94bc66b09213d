#pragma once
// CItemListCtrl: the item list as a two-column report view. Rows are selected whole,
// several at a time, and never sorted; dropped files, text and URLs are added.
#include <QTreeView>

#include <optional>

#include "app/window/item_drop_target.h"

namespace ltpk {

class ItemList;
class ItemListModel;

class CItemListCtrl : public QTreeView {
  Q_OBJECT
 public:
  CItemListCtrl(ItemList& list, QWidget* parent);

  // Drops are taken from now on (the dialog registers the target while it starts).
  void RegisterDropTarget();
  // Column 0 at 100 pixels; column 1 always fills the rest of the width.
  void SizeColumns();

  // The lowest selected row, if any.
  std::optional<std::size_t> FirstSelectedRow() const;

  CItemDropTarget& dropTarget() { return dropTarget_; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  ItemListModel* model_;
  CItemDropTarget dropTarget_;
};

}  // namespace ltpk
