#pragma once
// Edit limits counted as the library counts them: in code page 932 bytes.
#include <QValidator>

#include <cstddef>

class QLineEdit;

namespace ltpk {

// The code page 932 length of |text|; a character outside the code page counts two
// bytes (the authoring logic refuses such texts with a message of its own).
std::size_t Cp932ByteCount(const QString& text);

// Keeps what is typed or pasted into |edit| within |limit| bytes, as a limited edit
// control does: the new characters are cut to what still fits. A text the program
// puts there (SetFieldText) is not cut, and deleting from it is always possible.
class Cp932LimitValidator : public QValidator {
  Q_OBJECT
 public:
  Cp932LimitValidator(std::size_t limit, QLineEdit* edit);
  State validate(QString& input, int& pos) const override;
  std::size_t limit() const { return limit_; }

 private:
  friend void SetFieldText(QLineEdit* edit, const QString& text);
  std::size_t limit_;
  std::size_t shownBytes_;  // the length of the edit's present text
  bool presetting_ = false;
};

// Puts |text| into |edit| whole, whatever its limit.
void SetFieldText(QLineEdit* edit, const QString& text);

}  // namespace ltpk
