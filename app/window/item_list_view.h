#pragma once
// CItemListCtrl: the item list as a two-column report view. Rows are selected whole,
// several at a time, and never sorted; dropped files, text and URLs are added. The
// save-name column fits its names (at least 100 pixels, at most half the view), the
// other fills the rest. Delete, Ctrl+V and a double-click ask for the list commands.
#include <QTreeView>

#include <optional>
#include <vector>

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
  // The save-name column fitted to its names; the other column fills the rest.
  void SizeColumns();
  // SizeColumns once the changes in hand are done (when the event loop next runs).
  void SizeColumnsSoon();

  // The lowest selected row, if any.
  std::optional<std::size_t> FirstSelectedRow() const;
  // Every selected row, in ascending order.
  std::vector<std::size_t> SelectedRows() const;

  CItemDropTarget& dropTarget() { return dropTarget_; }

 signals:
  void deleteRequested();
  void pasteRequested();
  void editRequested(std::size_t row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // An empty list has no row to show the focus on: the view shows a focus mark itself.
  void paintEvent(QPaintEvent* event) override;

 private:
  ItemListModel* model_;
  CItemDropTarget dropTarget_;
  bool sizingPosted_ = false;
};

}  // namespace ltpk
