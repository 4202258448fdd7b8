/*
 * Converts UTF-8 to a QString and removes each character from U+202A to U+202E and from U+2066 to
 * U+2069; all other characters stay.
 */
#include "gui/DrawnText.h"

namespace dz {

namespace {

bool IsDirectionControl(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString DrawnText(std::string_view utf8) {
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    s.removeIf([](QChar c) { return IsDirectionControl(c.unicode()); });
    return s;
}

} // namespace dz
