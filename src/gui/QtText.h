#pragma once
// Texts crossing between the core (UTF-8 in std::string) and Qt (QString).
#include "base/Language.h"

#include <QString>
#include <string>

namespace dz {

inline QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string S(const QString& s) {
    return s.toStdString();
}
// A text of the language table in the chosen language.
inline QString T(text::Id id) {
    return Q(Text(id));
}

} // namespace dz
