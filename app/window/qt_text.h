#pragma once
// Texts between the authoring logic (UTF-8 std::string) and Qt (QString).
#include <QString>

#include <string>
#include <string_view>

#include "app/authoring/messages.h"

namespace ltpk {

inline QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
// A shown text in the language in use.
inline QString Q(const text::Shown& shown) { return Q(text::Tr(shown)); }
inline std::string U(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace ltpk
