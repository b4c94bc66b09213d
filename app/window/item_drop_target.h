#pragma once
// CItemDropTarget: what is dropped on the item list, or pasted, becomes items, each
// through AddItem. A list of URLs (as file managers and browsers offer, also beside a
// text) is taken as the list: every local file in order (a refused one does not stop
// the others) and the first remote URL. Otherwise plain text is one item. Nothing
// dropped is moved or changed.
#include <QList>
#include <QUrl>

class QMimeData;

namespace ltpk {

class ItemList;

class CItemDropTarget {
 public:
  explicit CItemDropTarget(ItemList& list) : list_(list) {}

  // False when the data offers neither URLs nor text.
  bool Drop(const QMimeData& data);

  // The URLs |data| offers: its URI list, else the files a GNOME file manager copied.
  static QList<QUrl> OfferedUrls(const QMimeData& data);

 private:
  ItemList& list_;
};

}  // namespace ltpk
