#include "app/window/cp932_limit.h"

#include <QLineEdit>

#include <algorithm>
#include <string>

#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

// The length of the character that ends at |end| (1, or 2 for a surrogate pair).
int CharBefore(const QString& text, int end) {
  return end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate() ? 2 : 1;
}

std::size_t CharBytes(const QString& text, qsizetype at, qsizetype length) {
  const std::u16string unit(reinterpret_cast<const char16_t*>(text.constData() + at), static_cast<std::size_t>(length));
  const auto cp932 = ltclib::Utf16ToCp932(unit);
  return cp932 ? cp932->size() : 2;
}

}  // namespace

std::size_t Cp932ByteCount(const QString& text) {
  std::size_t bytes = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    bytes += CharBytes(text, i, length);
    i += length;
  }
  return bytes;
}

Cp932LimitValidator::Cp932LimitValidator(std::size_t limit, QLineEdit* edit)
    : QValidator(edit), limit_(limit), shownBytes_(Cp932ByteCount(edit->text())) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shownBytes_ = Cp932ByteCount(text); });
}

QValidator::State Cp932LimitValidator::validate(QString& input, int& pos) const {
  if (presetting_) return Acceptable;
  // A change may grow the text up to the limit, or up to what it was when it was longer.
  const std::size_t allowed = std::max(limit_, shownBytes_);
  std::size_t bytes = Cp932ByteCount(input);
  // The new characters stand before the cursor: drop them from the end until the text fits.
  while (bytes > allowed) {
    if (pos <= 0) return Invalid;
    const int length = CharBefore(input, pos);
    bytes -= CharBytes(input, pos - length, length);
    input.remove(pos - length, length);
    pos -= length;
  }
  return Acceptable;
}

void SetFieldText(QLineEdit* edit, const QString& text) {
  auto* limit = qobject_cast<Cp932LimitValidator*>(const_cast<QValidator*>(edit->validator()));
  if (limit) limit->presetting_ = true;
  edit->setText(text);
  if (limit) limit->presetting_ = false;
}

}  // namespace ltpk
