/*
 * FieldCursor::Next walks one line item by item. It remembers where it stands, whether the first
 * item was taken and whether the line has ended. FieldSplitter::Split drives a cursor up to
 * maxItems and copies items whose doubled quotes were undone, so that their views outlive the next
 * item. It also records where the walk stopped. SplitFields copies a split into strings.
 */
#include "recording/FieldSplit.h"

namespace dz {

namespace {

inline bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

bool FieldCursor::Next(std::string_view& item, std::string& scratch) {
    if (done_) return false;
    const std::string_view line = line_;
    const size_t n = line.size();
    size_t i = pos_;
    // A separator is skipped only after an item, so ";a" gives an empty first item and "a;" an
    // empty last one.
    if (!first_ && i < n && line[i] == sep_) ++i;
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) {
        done_ = true;
        pos_ = n;
        // Once an item has been taken, only blanks after a separator still give an empty item.
        if (first_) return false; // an empty line gives no item
        item = {};
        return true;
    }
    if (line[i] == '"') {
        size_t start = ++i;
        bool doubled = false;
        while (i < n) {
            if (line[i] == '"') {
                if (i + 1 < n && line[i + 1] == '"') {
                    doubled = true;
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        std::string_view raw = line.substr(start, i - start);
        if (i < n) ++i; // the closing quote; without one the item ends with the line
        if (!doubled) {
            item = raw;
        } else {
            scratch.clear();
            for (size_t k = 0; k < raw.size(); ++k) {
                scratch.push_back(raw[k]);
                // The second quote of each pair is skipped, so raw a""b becomes a"b.
                if (raw[k] == '"' && k + 1 < raw.size() && raw[k + 1] == '"') ++k;
            }
            item = scratch;
        }
    } else {
        size_t start = i;
        while (i < n && !IsBlank(line[i]) && line[i] != sep_) ++i;
        item = line.substr(start, i - start);
    }
    first_ = false;
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) done_ = true;
    pos_ = i;
    return true;
}

const std::vector<std::string_view>& FieldSplitter::Split(std::string_view line, char sep, size_t maxItems) {
    items_.clear();
    truncated_ = false;
    size_t unquotedUsed = 0;
    FieldCursor cursor(line, sep);
    std::string_view item;
    while (items_.size() < maxItems && cursor.Next(item, scratch_)) {
        // The view points into scratch_ only when Next undid doubled quotes, and the next such
        // item overwrites scratch_. The text is copied into a reused unquoted_ string; the deque
        // keeps earlier strings in place as it grows.
        if (item.data() == scratch_.data() && !scratch_.empty()) {
            // Undone quotes live in scratch; keep a copy that outlives the next item.
            if (unquotedUsed == unquoted_.size()) unquoted_.emplace_back();
            std::string& s = unquoted_[unquotedUsed++];
            s.assign(item);
            item = s;
        }
        items_.push_back(item);
    }
    rest_ = cursor.Position();
    // The split counts as cut short only when the limit was reached with some of the line left.
    truncated_ = !cursor.AtEnd() && items_.size() >= maxItems;
    return items_;
}

std::vector<std::string> SplitFields(std::string_view line, char separator) {
    FieldSplitter s;
    const auto& items = s.Split(line, separator);
    return {items.begin(), items.end()};
}

} // namespace dz
