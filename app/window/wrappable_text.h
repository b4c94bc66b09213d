#pragma once
// Message texts that a box can wrap: a long run without spaces (a URL, a path) gets
// break opportunities, so that the box shows it whole instead of growing off screen.
#include <QString>

namespace ltpk {

inline constexpr qsizetype kUnbrokenRunChars = 40;  // the longest run left without a break

// |text| with a zero-width space after every kUnbrokenRunChars characters of each run
// of ASCII characters without a space; everything else as it is.
QString Wrappable(const QString& text);

}  // namespace ltpk
