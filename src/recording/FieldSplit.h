#pragma once
// Splitting a log line into items: the header and rows with ';', channel descriptions with ','.
// Outside quotes a blank (any character <= ' ') separates items just as the separator does; a
// separator right after blanks belongs to the same gap; two separators in a row give an empty
// item; a separator at the end gives an empty last item. A quoted item runs to the next quote
// that is not doubled (or to the end of the line when there is none); a doubled quote inside
// stands for one.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class FieldSplitter {
public:
    // Splits `line`; the items stay valid until the next Split or until `line` goes away.
    const std::vector<std::string_view>& Split(std::string_view line, char separator);
    const std::vector<std::string_view>& Items() const { return items_; }

private:
    std::vector<std::string_view> items_;
    std::deque<std::string> unquoted_; // items whose doubled quotes had to be undone
    size_t unquotedUsed_ = 0;
};

// Convenience form that copies the items.
std::vector<std::string> SplitFields(std::string_view line, char separator);

} // namespace dz
