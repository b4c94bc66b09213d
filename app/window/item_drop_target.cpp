/*
 * Turns dropped or pasted data into list items. Drop looks for URLs first and falls back to plain
 * text; a lone local file may go to the opener before it is added.
 */
#include "app/window/item_drop_target.h"

#include <QMimeData>
#include <QStringList>

#include "app/authoring/document_open.h"
#include "app/authoring/item_list.h"
#include "app/window/qt_text.h"

namespace ltpk {
namespace {

// "copy" or "cut", then one URL a line.
constexpr char kGnomeCopiedFiles[] = "x-special/gnome-copied-files";

}  // namespace

QList<QUrl> CItemDropTarget::OfferedUrls(const QMimeData& data) {
  if (data.hasUrls()) return data.urls();
  QList<QUrl> urls;
  if (!data.hasFormat(QLatin1String(kGnomeCopiedFiles))) return urls;
  const QStringList lines = QString::fromUtf8(data.data(QLatin1String(kGnomeCopiedFiles))).split(QLatin1Char('\n'));
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (!lines[i].trimmed().isEmpty()) urls.push_back(QUrl(lines[i].trimmed()));
  return urls;
}

bool CItemDropTarget::Drop(const QMimeData& data) {
  const QList<QUrl> urls = OfferedUrls(data);
  if (!urls.isEmpty()) {
    if (opener_ && urls.size() == 1 && urls.front().isLocalFile()) {
      const std::string path = U(urls.front().toLocalFile());
      // When the opener returns false, the path falls through to the loop below and is added like
      // any other.
      if (LooksLikeCairnFile(path) && opener_(path)) return true;
    }
    for (const QUrl& url : urls)
      list_.AddItem(U(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)));
    return true;
  }
  if (data.hasText()) {
    list_.AddItem(U(data.text()));
    return true;
  }
  return false;
}

}  // namespace ltpk
