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
// Row n of the language table.
inline QString T(int n) {
    return Q(text(n));
}

} // namespace dz
