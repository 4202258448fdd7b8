#pragma once
// The built-in translation table, for Language.cpp.
#include "base/TextIds.h"

#include <string_view>

namespace dz::detail {

struct TextRow {
    text::Id Id;
    std::string_view Cells[5]; // German, English, French, Spanish, Italian
};

extern const TextRow kTextTable[text::Count];

} // namespace dz::detail
