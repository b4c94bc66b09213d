#pragma once
// Codes typed into Qt's fields: read straight into a wiping holder, and the
// field's own text wiped behind them.
#include <QString>
#include <QStringView>

#include "library/ltclib_tools.h"

class QLineEdit;

namespace ltpk {

// |text| in UTF-8, written into the holder with no other copy on the way.
ltclib::SecretText SecretUtf8(QStringView text);

// Overwrites every character the buffer of |text| holds room for, in place (so
// every copy sharing it, the field's own among them, is wiped too), then empties it.
void WipeShared(QString& text);

// The code in |field| (UTF-8), after which the field's text is wiped and emptied.
ltclib::SecretText TakeSecret(QLineEdit& field);

}  // namespace ltpk
