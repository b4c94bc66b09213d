#include "app/window/item_list_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

#include "app/window/item_list_model.h"

namespace ltpk {
namespace {
constexpr int kSaveNameColumnPixels = 100;
}

CItemListCtrl::CItemListCtrl(ItemList& list, QWidget* parent)
    : QTreeView(parent), model_(new ItemListModel(list, this)), dropTarget_(list) {
  setModel(model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDropIndicatorShown(false);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(false);
  header()->setStretchLastSection(true);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CItemListCtrl::RegisterDropTarget() {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

void CItemListCtrl::SizeColumns() { header()->resizeSection(0, kSaveNameColumnPixels); }

std::optional<std::size_t> CItemListCtrl::FirstSelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  const auto lowest = std::min_element(rows.begin(), rows.end(),
                                       [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  return static_cast<std::size_t>(lowest->row());
}

void CItemListCtrl::dragEnterEvent(QDragEnterEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void CItemListCtrl::dragMoveEvent(QDragMoveEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void CItemListCtrl::dropEvent(QDropEvent* event) {
  if (!event->mimeData() || !dropTarget_.Drop(*event->mimeData())) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

}  // namespace ltpk
