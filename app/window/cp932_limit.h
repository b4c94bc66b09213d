#pragma once
// Edit limits counted as the library counts them: in code page 932 bytes.
#include <QValidator>

#include <cstddef>

namespace ltpk {

// The code page 932 length of |text|; a character outside the code page counts two
// bytes (the authoring logic refuses such texts with a message of its own).
std::size_t Cp932ByteCount(const QString& text);

// Keeps an edit's text within |limit| bytes: what was typed or pasted is cut to what
// still fits, as a limited edit control does.
class Cp932LimitValidator : public QValidator {
  Q_OBJECT
 public:
  Cp932LimitValidator(std::size_t limit, QObject* parent) : QValidator(parent), limit_(limit) {}
  State validate(QString& input, int& pos) const override;
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
};

}  // namespace ltpk
