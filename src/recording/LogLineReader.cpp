#include "recording/LogLineReader.h"

#include "base/TextHelpers.h"

#include <algorithm>
#include <cstring>

namespace dz {

namespace {

inline bool IsDigit(char c) {
    return static_cast<unsigned>(c - '0') < 10;
}

} // namespace

LogLineReader::LogLineReader(int32_t channels, bool rowShapes)
    : channels_(channels), rowShapes_(rowShapes), valueItems_(static_cast<size_t>(std::max(channels, 0))) {}

LogLineReader::Kind LogLineReader::ReadGeneral(const char* p, const char* e, const char* readableEnd,
                                               const char*& lineEnd, float* values, size_t stride) {
    bool hasComma = false;
    lineEnd = FindLineEnd(p, e, readableEnd, hasComma);
    const std::string_view line(p, static_cast<size_t>(lineEnd - p));
    if (line.size() >= 2 && line[0] == '#') {
        const char kind = line[1];
        return kind == 'C' || kind == 'R' || kind == 'T' ? Kind::Description : Kind::End;
    }
    if (!hasComma) return Kind::Skipped;
    if (line[0] < '0' || line[0] > '9') return Kind::End;
    outOfRange_.clear();
    size_t rest = 0;
    if (!ReadItems(line, values, stride, rest)) return Kind::End;
    time_ = rowTime_.Read(date_, timeItem_);
    if (!haveFirst_)
        SetFirstTime(time_);
    else if (time_ < earliest_ || time_ > latest_)
        return Kind::End;
    ReadRemark(line, rest);
    if (rowShapes_ && remark_.empty()) LearnShape(line);
    return Kind::Row;
}

// The field rule: the first items of the line, as many as a row has.
bool LogLineReader::ReadItems(std::string_view line, float* values, size_t stride, size_t& rest) {
    FieldCursor cursor(line, ';');
    if (!cursor.Next(date_, dateScratch_) || !cursor.Next(timeItem_, timeScratch_)) return false;
    for (int32_t c = 0; c < channels_; ++c) {
        std::string_view& item = valueItems_[static_cast<size_t>(c)];
        if (!cursor.Next(item, scratch_)) return false;
        if (!ReadLogValue(item, values[static_cast<size_t>(c) * stride])) outOfRange_.push_back(c);
    }
    rest = cursor.Position();
    return true;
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

// The row just read the general way, without remark, becomes a shape when its time has the
// devices' form and every value the short form - each item a part of the line. It takes the place
// of the older of the two shapes.
void LogLineReader::LearnShape(std::string_view line) {
    // Shapes that read fewer rows than they missed since one was learnt are learnt anew only now
    // and then: rows whose shape keeps changing are not worth learning each.
    if (shapes_[newest_].length) {
        ++misses_;
        if (hits_ < misses_ && misses_ % 64 != 0) return;
    }
    const char* const p = line.data();
    const auto inLine = [&](std::string_view item) {
        return item.data() >= p && item.data() + item.size() <= p + line.size();
    };
    uint64_t ms;
    if (!inLine(timeItem_) || !RowTimeReader::DeviceTimeOfDay(timeItem_, ms)) return;
    short_value::Layout layout;
    for (const std::string_view item : valueItems_)
        if (!inLine(item) || !short_value::LayoutOf(item, layout)) return;

    hits_ = misses_ = 0;
    newest_ = 1 - newest_;
    RowShape& s = shapes_[newest_];
    const auto offset = [&](std::string_view item) { return static_cast<size_t>(item.data() - p); };
    // Which bytes may be any digit: those of the time and of the values.
    std::vector<bool>& digit = learnDigits_;
    digit.assign(line.size(), false);
    for (size_t k = offset(timeItem_); k < offset(timeItem_) + timeItem_.size(); ++k) digit[k] = IsDigit(p[k]);
    s.values.resize(valueItems_.size());
    for (size_t c = 0; c < s.values.size(); ++c) {
        const std::string_view item = valueItems_[c];
        RowShape::Value& v = s.values[c];
        short_value::LayoutOf(item, v.layout);
        v.at = offset(item);
        for (size_t k = 0; k < item.size(); ++k) digit[v.at + k] = IsDigit(item[k]);
    }

    s.chunks.assign((line.size() + 15) / 16, RowShape::Chunk{});
    for (size_t k = 0; k < line.size(); ++k) {
        RowShape::Chunk& chunk = s.chunks[k / 16];
        chunk.bytes[k % 16] = p[k];
        (digit[k] ? chunk.digit : chunk.same)[k % 16] = '\xFF';
        chunk.counted = static_cast<uint16_t>(chunk.counted | (1u << (k % 16)));
    }
    // The short form's mantissa reads eight bytes from a value's start.
    s.readable = std::max(16 * s.chunks.size(), line.size() + 7);
    s.timeAt = offset(timeItem_);
    s.date = rowTime_.LastDate();
    s.length = line.size();
}

} // namespace dz
