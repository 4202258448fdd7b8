#pragma once
// Which reader a file goes to by its name. The log reader refuses the kinds it does not read,
// so these rules sit below it; the multi-point reader and the windows use them too.
#include <string_view>

namespace dz {

// A file of the multi-point kind: its extension, dot included and upper-cased, has "PM" as its
// 3rd and 4th characters (".4PM", ".6pm"; not ".PM" or ".10PM").
bool IsMultiPointFileName(std::string_view path);
// ".ZLG" in any case.
bool IsZlgFileName(std::string_view path);

} // namespace dz
