/*
 * Mirrors the item list for Qt views. The list reports its changes through the observer calls, and
 * the model alters its row copies between Qt's begin and end calls, so the view's row count stays
 * in step with what it was told. Views read the copies, since the list has already changed when a
 * notice arrives.
 */
#include "app/window/item_list_model.h"

#include "app/authoring/messages.h"
#include "app/window/qt_text.h"
#include "app/window/window_limits.h"

namespace ltpk {

ItemListModel::ItemListModel(ItemList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
  ReadRows();
  list_.SetObserver(this);
}

void ItemListModel::ReadRows() {
  rows_.clear();
  rows_.reserve(list_.size());
  for (std::size_t i = 0; i < list_.size(); ++i) rows_.push_back(RowOf(i));
}

// The list is held by reference and must outlive the model, which takes itself off here so that no
// notice reaches a destroyed observer.
ItemListModel::~ItemListModel() { list_.SetObserver(nullptr); }

ItemListModel::Row ItemListModel::RowOf(std::size_t index) const {
  const ItemEntry& entry = list_.at(index);
  return {Q(entry.SaveNameUtf8()), Q(entry.SourceUtf8())};
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows; a valid parent gets 0, which keeps the table flat.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()) return {};
  return rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  return section == 0 ? Q(text::kColumnSaveName) : Q(text::kColumnSource);
}

void ItemListModel::RowAppended(std::size_t index) {
  const int row = static_cast<int>(index);
  beginInsertRows({}, row, row);
  rows_.insert(rows_.begin() + row, RowOf(index));
  endInsertRows();
}

void ItemListModel::RowChanged(std::size_t index) {
  rows_.at(index) = RowOf(index);
  const int row = static_cast<int>(index);
  emit dataChanged(this->index(row, 0), this->index(row, 1));
}

void ItemListModel::RowsRemoved(const std::vector<std::size_t>& rows) {
  // Neighbours join only when the rows come in ascending order: 2, 3, 4, 7 gives the runs (2, 4)
  // and (7, 7).
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // first row, last row
  for (const std::size_t row : rows) {
    if (!runs.empty() && runs.back().second + 1 == row)
      runs.back().second = row;
    else
      runs.emplace_back(row, row);
  }
  // AllReplaced reads the list again, so the rows must already be gone from it.
  if (runs.size() > kRemovedRunsTold) return AllReplaced();
  // Going backwards keeps the indexes of earlier runs valid: with (2, 4) and (7, 7), row 7 goes
  // first and rows 2 to 4 have not moved when their turn comes.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    beginRemoveRows({}, static_cast<int>(run->first), static_cast<int>(run->second));
    const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(run->first);
    rows_.erase(first, first + static_cast<std::ptrdiff_t>(run->second - run->first + 1));
    endRemoveRows();
  }
}

void ItemListModel::AllReplaced() {
  beginResetModel();
  ReadRows();
  endResetModel();
}

}  // namespace ltpk
