// Menu titles get a letter of their own for Alt+letter.
#include "gui/Mnemonics.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(Mnemonics, EachTitleALetterOfItsOwn) {
    using V = std::vector<std::string>;
    const struct {
        V titles, marked;
    } cases[] = {
        {{"File", "Edit", "View", "Channel", "Extras", "Help"},
         {"&File", "&Edit", "&View", "&Channel", "E&xtras", "&Help"}},
        {{"Archivo", "Editar", "Vista", "Canal", "Extras", "Ayuda"},
         {"&Archivo", "&Editar", "&Vista", "&Canal", "E&xtras", "A&yuda"}},
        // A later word's first letter before an inner letter; case does not make two letters.
        {{"Copy all", "copy graph", "Y-Scale"}, {"&Copy all", "copy &graph", "&Y-Scale"}},
        // Letters outside ASCII are not offered; a title without a free letter stays as it is.
        {{"Öl", "L", "l"}, {"Ö&l", "L", "l"}},
        {{"A & B", "a"}, {"A && &B", "&a"}},
        // A title whose only letter is taken gets it when the earlier one can move to another.
        {{"Ab", "A", "Bar"}, {"A&b", "&A", "Ba&r"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(WithMnemonics(c.titles), c.marked);
}

} // namespace
} // namespace dz
