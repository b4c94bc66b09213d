#include "app/window/item_drop_target.h"

#include <QList>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "app/authoring/item_list.h"
#include "app/window/qt_text.h"

namespace ltpk {
namespace {

// Text the data carries itself; Qt would also offer a list of URLs as text.
bool HasPlainText(const QMimeData& data) {
  const QStringList formats = data.formats();
  return std::any_of(formats.begin(), formats.end(),
                     [](const QString& format) { return format.startsWith(QLatin1String("text/plain")); });
}

bool AllLocalFiles(const QList<QUrl>& urls) {
  return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace

bool CItemDropTarget::Drop(const QMimeData& data) {
  const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
  if (AllLocalFiles(urls)) {
    for (const QUrl& url : urls) list_.AddItem(U(url.toLocalFile()));
    return true;
  }
  if (HasPlainText(data)) {
    list_.AddItem(U(data.text()));
    return true;
  }
  if (!urls.isEmpty()) {
    list_.AddItem(U(urls.first().toString(QUrl::FullyEncoded)));
    return true;
  }
  return false;
}

std::optional<QString> CItemDropTarget::PasteText(const QMimeData& data) {
  if (HasPlainText(data)) return data.text();
  if (data.hasUrls() && !data.urls().isEmpty()) {
    const QUrl url = data.urls().first();
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
  }
  return std::nullopt;
}

}  // namespace ltpk
