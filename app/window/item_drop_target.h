#pragma once
// CItemDropTarget: what is dropped on the item list, or pasted, becomes items, each
// through AddItem. A list of URLs (as file managers and browsers offer, also beside a
// text) is taken as the list: every local file and remote URL in order, each with its
// own messages (a refused one does not stop the others). Otherwise plain text is one item. Nothing
// dropped is moved or changed. One Cairn file dropped alone may be opened instead,
// when the opener says so.
#include <QList>
#include <QUrl>

#include <functional>
#include <string>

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

  // Called with the path (UTF-8) of one local Cairn file dropped alone; true when it
  // took the file (opened it, or the open was refused or cancelled: nothing is added),
  // false to add it as an item.
  void SetCairnOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  ItemList& list_;
  std::function<bool(const std::string&)> opener_;
};

}  // namespace ltpk
