#include "recording/LogLineReader.h"

#include "base/TextHelpers.h"
#include "recording/RowSplit.h"

namespace dz {

LogLineReader::Kind LogLineReader::Read(std::string_view line, bool hasComma, const char* readableEnd,
                                        float* values, size_t stride) {
    if (line.size() >= 2 && line[0] == '#') {
        const char kind = line[1];
        return kind == 'C' || kind == 'R' || kind == 'T' ? Kind::Description : Kind::End;
    }
    if (!hasComma) return Kind::Skipped;
    if (line[0] < '0' || line[0] > '9') return Kind::End;
    const size_t needed = static_cast<size_t>(channels_) + 2;
    const std::string_view* items = rowItems_.data();
    size_t count = 0, rest = 0;
    if (!SplitUnquotedRow(line, readableEnd, needed, rowItems_.data(), count, rest)) {
        // Quotes: the general rule.
        const auto& split = splitter_.Split(line, ';', needed);
        items = split.data();
        count = split.size();
        rest = splitter_.RestOffset();
    }
    if (count < needed) return Kind::End;
    date_ = items[0];
    timeItem_ = items[1];
    for (int32_t c = 0; c < channels_; ++c)
        values[static_cast<size_t>(c) * stride] = ParseLogValue(items[static_cast<size_t>(c) + 2]);
    return FinishRow(line, rest);
}

LogLineReader::Kind LogLineReader::FinishRow(std::string_view line, size_t rest) {
    time_ = rowTime_.Read(date_, timeItem_);
    if (!haveFirst_)
        SetFirstTime(time_);
    else if (time_ < firstTime_ - 0.01 || time_ > firstTime_ + 1000)
        return Kind::End;
    ReadRemark(line, rest);
    return Kind::Row;
}

void LogLineReader::ReadRemark(std::string_view line, size_t rest) {
    // Every further item followed by a blank, then trimmed. Only separators and blanks left (the
    // devices end every row with ';') make no remark.
    remark_ = {};
    size_t k = rest;
    while (k < line.size() && (line[k] == ';' || static_cast<unsigned char>(line[k]) <= 32)) ++k;
    if (k >= line.size()) return;
    FieldCursor cursor(line, ';', rest, false);
    std::string_view item;
    if (!cursor.Next(item, scratch_)) return;
    if (cursor.AtEnd()) {
        // One item: the remark is a part of the line (or of the scratch), no copy needed.
        remark_ = Trim(item);
        return;
    }
    remarkText_.assign(item);
    remarkText_.push_back(' ');
    while (cursor.Next(item, scratch_)) {
        remarkText_.append(item);
        remarkText_.push_back(' ');
    }
    remark_ = Trim(remarkText_);
}

} // namespace dz
