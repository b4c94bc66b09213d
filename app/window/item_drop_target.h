#pragma once
// CItemDropTarget: what is dropped on the item list becomes items, each through
// AddItem. Of the dropped data the first that is offered is used: a list of local
// files (every path in order; a refused one does not stop the others), else plain
// text (the whole text once), else a URL (once). Nothing dropped is moved or changed.
#include <QString>

#include <optional>

class QMimeData;

namespace ltpk {

class ItemList;

class CItemDropTarget {
 public:
  explicit CItemDropTarget(ItemList& list) : list_(list) {}

  // False when the data offers none of the three.
  bool Drop(const QMimeData& data);

  // The text Paste takes from the clipboard's data: its text, else its first URL;
  // nothing when it has neither.
  static std::optional<QString> PasteText(const QMimeData& data);

 private:
  ItemList& list_;
};

}  // namespace ltpk
