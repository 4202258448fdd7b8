/*
 * Edits the comments and title of a recording: collects the lines of the comments drawn at a
 * sample index for the editor, writes edited lines back as one hex comment, finds the nearest
 * comment, deletes comments and joins title lines. Deleted comments stay in rec.Comments with
 * empty text, and such an empty entry still counts as editable at its index.
 */
#include "viewer/CommentEdit.h"

#include "base/Conversions.h"
#include "recording/CommentText.h"
#include "viewer/GraphTexts.h"

#include <cstdlib>

namespace dz {

namespace {

bool IsBlank(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        for (unsigned char ch : l)
            if (ch > ' ') return false;
    return true;
}

// A comment the editor works on: one the graph draws, or one emptied earlier.
bool IsEditable(const TDisplayedComment& c) {
    return c.Text.empty() || IsDrawnComment(c.Text);
}

} // namespace

bool IsCommentIndex(const TRecording& rec, int32_t index) {
    return index >= 0 && index < rec.SampleCount();
}

std::vector<std::string> CommentEditorLines(const TRecording& rec, int32_t index) {
    std::vector<std::string> lines;
    for (const TDisplayedComment& c : rec.Comments) {
        if (c.Index != index || !IsDrawnComment(c.Text)) continue;
        std::vector<std::string> own =
            c.Text[0] == 'C' ? CommaTextSplit(std::string_view(c.Text).substr(1)) : CommentLabelLines(c.Text);
        lines.insert(lines.end(), own.begin(), own.end());
    }
    return lines;
}

bool StoreComment(TRecording& rec, int32_t index, const std::vector<std::string>& lines) {
    if (!IsCommentIndex(rec, index)) return false;
    std::string stored;
    if (!IsBlank(lines)) {
        std::string text;
        // Every line, the last included, ends in CR LF before the whole is hex-encoded.
        for (const std::string& l : lines) text += l + "\r\n";
        stored = MakeHexComment(text);
    }
    TDisplayedComment* last = nullptr;
    for (TDisplayedComment& c : rec.Comments)
        if (c.Index == index && IsEditable(c)) {
            if (last) last->Text.clear(); // its text is part of the edited one
            last = &c;
        }
    if (last)
        last->Text = std::move(stored);
    else if (!stored.empty())
        rec.Comments.push_back(TDisplayedComment{std::move(stored), TRect{}, index});
    else
        return true; // nothing written where nothing was
    // Reached only when an existing comment was rewritten or a new one appended.
    rec.Modified = true;
    return true;
}

int32_t NearestComment(const TRecording& rec, int32_t mouseIndex) {
    int32_t best = -1;
    int64_t bestDistance = 0;
    for (size_t k = 0; k < rec.Comments.size(); ++k) {
        // The difference is taken in 64 bits, so it cannot overflow for indices near the int32
        // limits.
        const int64_t d = std::llabs(static_cast<int64_t>(rec.Comments[k].Index) - mouseIndex);
        // Only a strictly smaller distance replaces the best, so ties keep the earlier entry; an
        // empty list gives -1.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int32_t>(k);
            bestDistance = d;
        }
    }
    return best;
}

bool DeleteCommentsAt(TRecording& rec, int32_t index) {
    if (index < 0) return false;
    bool any = false;
    for (TDisplayedComment& c : rec.Comments)
        if (c.Index == index) {
            c.Text.clear();
            any = true;
        }
    if (any) rec.Modified = true;
    return any;
}

bool DeleteVisibleComments(TRecording& rec) {
    bool any = false;
    // ViewEnd counts as inclusive here.
    for (TDisplayedComment& c : rec.Comments)
        if (rec.ViewStart <= c.Index && c.Index <= rec.ViewEnd) {
            // The index is reset to -1 as well, so the entry no longer matches any sample index.
            c = TDisplayedComment{std::string(), TRect{}, -1};
            any = true;
        }
    if (any) rec.Modified = true;
    return any;
}

std::vector<std::string> TitleEditorLines(const TRecording& rec) {
    return TitleLines(rec.Title);
}

void StoreTitle(TRecording& rec, const std::vector<std::string>& lines) {
    rec.Title = CommaTextJoin(lines);
    // Set even when the lines equal the current title.
    rec.Modified = true;
}

} // namespace dz
