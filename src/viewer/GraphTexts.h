#pragma once
// Texts the graph writes: comment labels, title lines, value-scale labels.
#include "base/FormatSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace dz {

// The lines of a comment label: comma text after 'C', the decoded text after 'c' split at its
// line breaks; nothing for an empty comment or one of another kind (those are not drawn).
std::vector<std::string> CommentLabelLines(std::string_view stored);

// Lines of a text: split at CR LF, CR or LF; a final line break ends the last line.
std::vector<std::string> TextLines(std::string_view text);
// True when the comment is of a kind the graph draws.
bool IsDrawnComment(std::string_view stored);
// The title lines (the title is kept as comma text).
std::vector<std::string> TitleLines(std::string_view title);
// A value-scale label: five characters wide, one decimal when the scale spans less than 20
// units, else none.
std::string ValueLabelText(double value, double top, double bottom, const FormatSettings& fs);

} // namespace dz
