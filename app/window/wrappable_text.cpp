/*
 * Counts the characters of each unbroken ASCII run and starts afresh after a break, so 100 such
 * characters get breaks after 40 and 80.
 */
#include "app/window/wrappable_text.h"

namespace ltpk {

QString Wrappable(const QString& text) {
  constexpr char16_t kZeroWidthSpace = u'\u200B';
  QString out;
  out.reserve(text.size());
  qsizetype run = 0;
  for (const QChar c : text) {
    const bool inRun = c.unicode() > u' ' && c.unicode() < 0x7F;
    run = inRun ? run + 1 : 0;
    out += c;
    if (run == kUnbrokenRunChars) {
      out += QChar(kZeroWidthSpace);
      run = 0;
    }
  }
  return out;
}

}  // namespace ltpk
