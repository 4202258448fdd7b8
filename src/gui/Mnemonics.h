#pragma once
// Keyboard mnemonics for a row of menu titles: each title gets an '&' before a letter no other
// title of the row uses (Alt+letter opens it), its first letter where that is still free. Titles
// are UTF-8; only ASCII letters are chosen, a title without a free one stays without a mnemonic.
// A '&' already in a title is doubled, so that it is shown as it is.
#include <string>
#include <vector>

namespace dz {

std::vector<std::string> WithMnemonics(const std::vector<std::string>& titles);

} // namespace dz
