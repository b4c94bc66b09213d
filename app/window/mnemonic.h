#pragma once
// Alt keys of buttons, boxes and labels, in the form each language shows them.
#include <QString>

#include "app/authoring/messages.h"

class QLabel;
class QWidget;

namespace ltpk {

// |shown| with the mnemonic |key|: as a translation marks its own ("&Paste"), else on
// the key's letter where the text has it, else after it, as Japanese shows it: "保存(&S)".
QString WithMnemonic(const QString& shown, char key);
QString WithMnemonic(const text::Shown& text, char key);
// |shown| without its mnemonic mark, as a name for assistive technology.
QString WithoutMnemonic(QString shown);

// A label of |text| with the mnemonic |key| that moves the focus to |buddy|, which it
// names for assistive technology.
QLabel* BuddyLabel(QWidget* parent, const QString& text, char key, QWidget* buddy);

}  // namespace ltpk
