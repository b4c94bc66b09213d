/*
 * Filters the drag events of watched fields: those that offer URLs are accepted as copies, and the
 * drop goes to the item list's target. Other events go on to the field.
 */
#include "app/window/field_drop_relay.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "app/window/item_drop_target.h"

namespace ltpk {

void FieldDropRelay::Watch(QWidget* field) { field->installEventFilter(this); }

bool FieldDropRelay::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QObject::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);  // DragEnter and DragMove derive from it
  if (!drop->mimeData() || CItemDropTarget::OfferedUrls(*drop->mimeData()).isEmpty())
    return QObject::eventFilter(watched, event);
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) target_.Drop(*drop->mimeData());
  // True ends the event here; otherwise the field would also insert the dropped text.
  return true;
}

}  // namespace ltpk
