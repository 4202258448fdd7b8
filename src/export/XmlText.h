#pragma once
// XML 1.0 allows only some characters anywhere in a document, escaped or not: tab, LF, CR,
// U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 to U+10FFFF. A log's texts may hold any byte, and
// a parser refuses a whole file for one control character in a comment.
#include <string>
#include <string_view>

namespace dz {

// Whether every character of the UTF-8 text is one XML allows (and the text is well-formed UTF-8).
bool IsXmlText(std::string_view utf8);
// The text with every character XML forbids left out (the other control characters, U+FFFE and
// U+FFFF); a byte that starts no well-formed UTF-8 sequence, a surrogate's included, becomes
// U+FFFD. A text that IsXmlText keeps its bytes.
std::string XmlText(std::string_view utf8);
// XmlText as the content of an element: '&', '<' and '>' as references.
std::string XmlElementText(std::string_view utf8);

} // namespace dz
