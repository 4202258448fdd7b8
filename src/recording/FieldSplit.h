#pragma once
// Splitting a log line into items: the header and rows with ';', channel descriptions with ','.
// Outside quotes a blank (any character <= ' ') separates items just as the separator does; a
// separator right after blanks belongs to the same gap; two separators in a row give an empty
// item; a separator at the end gives an empty last item. A quoted item runs to the next quote
// that is not doubled (or to the end of the line when there is none); a doubled quote inside
// stands for one.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Walks a line item by item without storing the items.
class FieldCursor {
public:
    // `offset` and `first` let a walk continue where FieldSplitter::Split stopped.
    FieldCursor(std::string_view line, char separator, size_t offset = 0, bool first = true)
        : line_(line), sep_(separator), pos_(offset), first_(first) {}
    // The next item, false when the line has none left. An item with doubled quotes is built in
    // `scratch`; the view is valid until the next call with the same scratch.
    bool Next(std::string_view& item, std::string& scratch);
    size_t Position() const { return pos_; }
    bool AtEnd() const { return done_; }

private:
    std::string_view line_;
    char sep_;
    size_t pos_;
    bool first_;
    bool done_ = false;
};

class FieldSplitter {
public:
    // Splits `line`; the items stay valid until the next Split or until `line` goes away.
    // With maxItems the split stops after that many items; RestOffset() then tells where the
    // walk can go on (FieldCursor(line, sep, RestOffset(), false)).
    const std::vector<std::string_view>& Split(std::string_view line, char separator,
                                               size_t maxItems = static_cast<size_t>(-1));
    const std::vector<std::string_view>& Items() const { return items_; }
    size_t RestOffset() const { return rest_; }
    // True when the last Split stopped at maxItems with more of the line left.
    bool Truncated() const { return truncated_; }

private:
    std::vector<std::string_view> items_;
    std::deque<std::string> unquoted_; // items whose doubled quotes had to be undone
    std::string scratch_;
    size_t rest_ = 0;
    bool truncated_ = false;
};

// Convenience form that copies the items.
std::vector<std::string> SplitFields(std::string_view line, char separator);

} // namespace dz
