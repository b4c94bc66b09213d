/*
 * Marks a key letter in a text with "&", takes the mark out again for assistive names, and ties a
 * marked label to the field it focuses.
 */
#include "app/window/mnemonic.h"

#include <QLabel>

#include "app/window/qt_text.h"

namespace ltpk {

QString WithMnemonic(const QString& shown, char key) {
  if (shown.contains(QLatin1Char('&'))) return shown;
  // The first match in either case wins: 'F' turns "Source file" into "Source &file".
  const qsizetype at = shown.indexOf(QLatin1Char(key), 0, Qt::CaseInsensitive);
  if (at >= 0) return shown.left(at) + QLatin1Char('&') + shown.mid(at);
  return shown + QStringLiteral("(&") + QLatin1Char(key) + QLatin1Char(')');
}

QString WithMnemonic(const text::Shown& text, char key) { return WithMnemonic(Q(text), key); }

QString WithoutMnemonic(QString shown) {
  const qsizetype open = shown.indexOf(QStringLiteral("(&"));
  // Four characters must remain: "保存(&S)" has 6, the group starts at 2, and "保存" is left.
  if (open >= 0 && shown.endsWith(QLatin1Char(')')) && shown.size() - open == 4) return shown.left(open);
  return shown.remove(QLatin1Char('&'));
}

QLabel* BuddyLabel(QWidget* parent, const QString& text, char key, QWidget* buddy) {
  auto* label = new QLabel(WithMnemonic(text, key), parent);
  label->setBuddy(buddy);
  buddy->setAccessibleName(WithoutMnemonic(text));
  return label;
}

}  // namespace ltpk
