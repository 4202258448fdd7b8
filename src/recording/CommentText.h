#pragma once
// Comment texts as stored in a log: 'C' followed by plain text, 'c' followed by the text in
// hexadecimal (two upper-case digits per byte), anything else taken as it is.
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Two upper-case hexadecimal digits per byte.
std::string HexEncode(std::string_view bytes);
// Pairs of digits to bytes; a character that is not a hexadecimal digit counts as 0, an odd last
// digit is ignored.
std::string HexDecode(std::string_view hex);
// The text a comment shows: "" for an empty comment, the rest after 'C', the decoded rest after
// 'c', else the whole text; at most 255 bytes (never cutting a UTF-8 character in half).
std::string CommentDisplayText(std::string_view stored);
// A comment of kind 'c' for an edited text: the text is cut to 255 bytes, encoded, and the whole
// cut to 255 characters including the 'c', so that the first 127 bytes survive.
std::string MakeHexComment(std::string_view text);
// Cuts s to at most maxBytes bytes without splitting a UTF-8 sequence.
std::string_view CutUtf8(std::string_view s, size_t maxBytes);

// The lines of a comment label: comma text after 'C', the decoded text after 'c' split at its
// line breaks; nothing for an empty comment or one of another kind (those are not drawn).
std::vector<std::string> CommentLabelLines(std::string_view stored);

// What a comment's label on the graph shows: the lines of CommentLabelLines, but at most
// LabelMostLines of them, each at most LabelMostLineBytes bytes (never cutting a UTF-8 character in
// half). A line cut short, and the last line shown when the text goes on, end with "…". Only the
// first LabelReadBytes bytes after the kind letter are read, so that a huge comment costs no more to
// draw than a short one; the tables keep the whole text.
constexpr size_t LabelMostLines = 10;
constexpr size_t LabelMostLineBytes = 255;
constexpr size_t LabelReadBytes = 8192;
std::vector<std::string> CommentLabelShownLines(std::string_view stored);
// The part of a stored comment its shown label depends on: two comments with the same part show
// the same label.
std::string_view CommentLabelSource(std::string_view stored);

// Lines of a text: split at CR LF, CR or LF; a final line break ends the last line.
std::vector<std::string> TextLines(std::string_view text);
// True when the comment is of a kind the graph draws.
bool IsDrawnComment(std::string_view stored);

} // namespace dz
