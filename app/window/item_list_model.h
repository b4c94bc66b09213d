#pragma once
// The rows of the item list for a view: row i shows entry i, its save name in
// column 0 and its file name or URL in column 1. The model keeps its own copy of
// the two texts so that every change reaches the view in Qt's order.
#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

#include "app/authoring/item_list.h"

namespace ltpk {

class ItemListModel : public QAbstractTableModel, public ItemListObserver {
  Q_OBJECT
 public:
  ItemListModel(ItemList& list, QObject* parent);
  ~ItemListModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void RowAppended(std::size_t index) override;
  void RowChanged(std::size_t index) override;
  // Each run of neighbouring rows is told to the view as removed, from the last run
  // on; beyond kRemovedRunsTold runs the view is reset instead (each removal Qt tells
  // costs as much as the view's whole selection and its persistent indexes).
  void RowsRemoved(const std::vector<std::size_t>& rows) override;
  void AllReplaced() override;

 private:
  using Row = std::array<QString, 2>;
  Row RowOf(std::size_t index) const;
  void ReadRows();  // rows_ made anew from the list

  ItemList& list_;
  std::vector<Row> rows_;
};

}  // namespace ltpk
