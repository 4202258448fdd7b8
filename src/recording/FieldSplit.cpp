#include "recording/FieldSplit.h"

namespace dz {

namespace {

inline bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

const std::vector<std::string_view>& FieldSplitter::Split(std::string_view line, char sep) {
    items_.clear();
    unquotedUsed_ = 0;
    const size_t n = line.size();
    size_t i = 0;
    bool first = true;
    while (true) {
        if (!first && i < n && line[i] == sep) ++i;
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) {
            if (!first) items_.emplace_back();
            break;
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
                items_.push_back(raw);
            } else {
                if (unquotedUsed_ == unquoted_.size()) unquoted_.emplace_back();
                std::string& s = unquoted_[unquotedUsed_++];
                s.clear();
                for (size_t k = 0; k < raw.size(); ++k) {
                    s.push_back(raw[k]);
                    if (raw[k] == '"' && k + 1 < raw.size() && raw[k + 1] == '"') ++k;
                }
                items_.emplace_back(s);
            }
        } else {
            size_t start = i;
            while (i < n && !IsBlank(line[i]) && line[i] != sep) ++i;
            items_.push_back(line.substr(start, i - start));
        }
        first = false;
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) break;
    }
    return items_;
}

std::vector<std::string> SplitFields(std::string_view line, char separator) {
    FieldSplitter s;
    const auto& items = s.Split(line, separator);
    return {items.begin(), items.end()};
}

} // namespace dz
