/*
 * Shows the item list through a model it creates. Keys and double-clicks become signals for the
 * owner to act on, while a drop goes straight to the drop target, which adds to the list; the
 * change then comes back through the model's signals. Those signals refit the columns by a queued
 * call, a resize does so at once.
 */
#include "app/window/item_list_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

#include "app/window/item_list_model.h"

namespace ltpk {
namespace {
constexpr int kSaveNameColumnPixels = 100;  // the narrowest the save-name column gets
}

CItemListCtrl::CItemListCtrl(ItemList& list, QWidget* parent)
    : QTreeView(parent), model_(new ItemListModel(list, this)), dropTarget_(list) {
  setModel(model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Lets the view measure one row and use its height for all, which keeps a long list quick.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDropIndicatorShown(false);
  setTextElideMode(Qt::ElideMiddle);  // a long path keeps its file name in view
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(false);
  header()->setStretchLastSection(true);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Fitting the column measures every row: once after a batch of changes, not per row.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model_, signal, this, &CItemListCtrl::SizeColumnsSoon);
  connect(model_, &QAbstractItemModel::dataChanged, this, &CItemListCtrl::SizeColumnsSoon);
  connect(model_, &QAbstractItemModel::modelReset, this, &CItemListCtrl::SizeColumnsSoon);
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit editRequested(static_cast<std::size_t>(index.row())); });
}

void CItemListCtrl::RegisterDropTarget() {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

void CItemListCtrl::SizeColumnsSoon() {
  // One waiting call serves the whole batch: a hundred rows inserted before the event loop runs
  // lead to a single sizing.
  if (sizingPosted_) return;
  sizingPosted_ = true;
  QMetaObject::invokeMethod(this, [this] {
    // Cleared before the sizing, so that a change arriving during it can post another call. The
    // view is the call's context object, so Qt drops the call if the view is destroyed first.
    sizingPosted_ = false;
    SizeColumns();
  }, Qt::QueuedConnection);
}

void CItemListCtrl::SizeColumns() {
  const int fitted = std::max({kSaveNameColumnPixels, sizeHintForColumn(0), header()->sectionSizeHint(0)});
  // The cap is half the view but never under the minimum. In a view 500 pixels wide, a fitted 320
  // becomes 250; at 150 wide the cap is max(100, 75) = 100.
  header()->resizeSection(0, std::min(fitted, std::max(kSaveNameColumnPixels, viewport()->width() / 2)));
}

std::optional<std::size_t> CItemListCtrl::FirstSelectedRow() const {
  const std::vector<std::size_t> rows = SelectedRows();
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::vector<std::size_t> CItemListCtrl::SelectedRows() const {
  // Rows are selected whole, so every range is a run of whole rows (selectedRows()
  // would test each row against every range: quadratic in a scattered selection).
  std::vector<std::size_t> rows;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(static_cast<std::size_t>(row));
  // Ranges need not come in row order and can overlap. Sorting puts equal rows side by side, as
  // unique requires, and FirstSelectedRow relies on the lowest row standing first.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void CItemListCtrl::keyPressEvent(QKeyEvent* event) {
  // The key is tested as well as the shortcut, so that Delete counts with a modifier held too.
  if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Delete) {
    emit deleteRequested();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    emit pasteRequested();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void CItemListCtrl::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  // The cap on the first column depends on the viewport's width, so it is worked out again after
  // the base class has handled the resize.
  SizeColumns();
}

void CItemListCtrl::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  if (!hasFocus() || model_->rowCount() > 0) return;
  QStylePainter painter(viewport());
  QStyleOptionFocusRect option;
  option.initFrom(this);
  // One pixel in on each side, so a viewport of 200 by 100 gets a mark of 198 by 98.
  option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
  option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// The base class is left out because it would ask the model, which declares no drops. The data is
// first looked at in dropEvent.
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
  // Reports a copy even if the source proposed a move, so that the source does not remove its
  // files.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

}  // namespace ltpk
