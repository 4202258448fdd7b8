#pragma once
// Texts from files (channel names, titles, comments, file names) as they are drawn. The explicit
// direction controls - embeddings, overrides, isolates and their ends, U+202A to U+202E and U+2066
// to U+2069 - are left out: a right-to-left override in a title would turn the letters after it
// around, so that the graph or the report shows another word than the file holds ("evil" as
// "live"), and it would reach into what is drawn after the text on the same line. Letters of
// right-to-left scripts keep their own direction.
#include <QString>
#include <string_view>

namespace dz {

QString DrawnText(std::string_view utf8);

} // namespace dz
