#pragma once
// Texts from files in what spreadsheets open (the value table, the CSV of the view's values, the
// batch tool's sample dump). Spreadsheet programs take a cell that begins with '=', '+', '-', '@',
// a tab or a carriage return for a formula, so a comment or a channel name in a log could become
// a live link or a calculation. Such a text gets an apostrophe in front, the usual mark of a cell
// that is text; a text that reads as a plain number (-12,5 or +3e4) keeps its bytes, and so does
// every other text.
#include <string>
#include <string_view>

namespace dz {

// `text` as a spreadsheet reads it as text.
std::string SpreadsheetText(std::string_view text);

} // namespace dz
