#include "app/window/secret_field.h"

#include <QLineEdit>
#include <QStringEncoder>

#include <cstring>

namespace ltpk {

ltclib::SecretText SecretUtf8(QStringView text) {
  QStringEncoder encoder(QStringConverter::Utf8);
  ltclib::SecretText utf8;
  utf8.resize(static_cast<std::size_t>(encoder.requiredSpace(text.size())));
  const char* const end = encoder.appendToBuffer(utf8.data(), text);
  utf8.resize(static_cast<std::size_t>(end - utf8.data()));
  return utf8;
}

void WipeShared(QString& text) {
  // Text of static storage (a literal) has no buffer of its own to wipe.
  if (text.data_ptr().isMutable())
    explicit_bzero(const_cast<QChar*>(text.constData()), sizeof(QChar) * static_cast<std::size_t>(text.capacity()));
  text = QString();
}

ltclib::SecretText TakeSecret(QLineEdit& field) {
  QString typed = field.text();  // shares the field's buffer
  ltclib::SecretText code = SecretUtf8(typed);
  WipeShared(typed);
  field.setText(QString());  // also forgets the field's undo steps
  return code;
}

}  // namespace ltpk
