#pragma once
// The number texts of KML coordinates: the shortest text with at most 15 significant digits,
// fast for the usual magnitudes, since an export writes millions of them.
#include <string>

namespace dz {

// The shortest text of x with at most 15 significant digits, '.' as decimal separator, an
// exponent ("5E-5", "1.5E20") below 1E-4 and from 1E15 on.
std::string FormatKmlNumber(double x);
// The same into out (at least 32 chars); returns the end of the text.
char* FormatKmlNumberTo(double x, char* out);

} // namespace dz
