#pragma once
// Texts between the authoring logic (UTF-8 std::string) and Qt (QString).
#include <QString>

#include <string>
#include <string_view>

namespace ltpk {

inline QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
inline std::string U(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace ltpk
