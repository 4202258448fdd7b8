#include "mpm/MPMFile.h"

#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "recording/CommentText.h"
#include "recording/FieldSplit.h"
#include "recording/FileKinds.h"

#include <cmath>
#include <fast_float/fast_float.h>

namespace dz {

namespace {

// The header goes into the error message; a megabyte of it helps nobody in a message box.
constexpr size_t kMaxHeaderInMessage = 200;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Lines end with LF, a CR before it belongs to the line end.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // Nothing but line ends, blanks and control characters follow: a file that ends with empty
    // lines has no further data line.
    bool AtEnd() const {
        for (size_t i = pos_; i < text_.size(); ++i)
            if (!IsBlank(text_[i])) return false;
        return true;
    }
    bool Exhausted() const { return pos_ >= text_.size(); }

    std::string_view Next() {
        size_t end = text_.find('\n', pos_);
        std::string_view line;
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
        } else {
            line = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

std::string HeaderForMessage(std::string_view header) {
    if (header.size() <= kMaxHeaderInMessage) return std::string(header);
    return std::string(CutUtf8(header, kMaxHeaderInMessage)) + "...";
}

bool IsMagnetic(char code, bool nanoTesla) {
    return code == (nanoTesla ? 'B' : 'b');
}

// Name up to the first `from` followed by `to`; a name without `from` (data sets made from
// recorded channels carry no unit in the name) keeps its name.
std::string ReplaceUnitInName(const std::string& name, std::string_view from, std::string_view to) {
    size_t p = name.find(from);
    if (p == std::string::npos) return name;
    return name.substr(0, p) + std::string(to);
}

} // namespace

double ReadMPMValue(std::string_view field) {
    // Read where it lies, with a comma taken as the full stop it stands for: a field may be as
    // long as the file.
    const size_t n = field.size();
    if (n == 0) return 0.0;
    const char* s = field.data();
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
    char point = '.';
    if (i < n && (s[i] == '.' || s[i] == ',')) {
        point = s[i];
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return 0.0;
    }
    if (i != n) return 0.0;
    const char* first = s;
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    double v = 0;
    const fast_float::parse_options options(fast_float::chars_format::general, point);
    auto res = fast_float::from_chars_advanced(first, s + n, v, options);
    if (res.ec != std::errc() || res.ptr != s + n || !std::isfinite(v)) return 0.0;
    return negative ? -v : v;
}

void ReadMPM(std::string_view text, std::string_view fileName, TMPDataSets& dataSets) {
    dataSets.clear();
    LineReader lines(text);
    FieldSplitter splitter;

    const std::string_view header = lines.Next();
    // Only the items that can matter are split, so a line of millions of ';' costs nothing: one
    // item past the most a header may have is enough to refuse it, and a data line needs only
    // the header's columns.
    const auto& head = splitter.Split(header, ';', MaxMPDataSets + 4);
    if (head.size() < 3) throw EFileFormatError("Bad Header " + HeaderForMessage(header));
    const size_t setCount = head.size() - 3;
    if (setCount > static_cast<size_t>(MaxMPDataSets))
        throw EFileFormatError("Bad Header (more than " + std::to_string(MaxMPDataSets) + " data sets)");

    const std::string_view units = head[0];
    dataSets.reserve(setCount);
    for (size_t k = 0; k < setCount; ++k) {
        auto ds = std::make_unique<TMPDataSet>();
        const char code = k < units.size() ? units[k] : ' ';
        ds->Name = std::string(head[k + 2]) + " [" + UnitTextOf(code) + "]";
        ds->UnitCode = code;
        SetThresholdsOfUnit(*ds, code);
        dataSets.push_back(std::move(ds));
    }

    int32_t r = 0;
    do {
        if (lines.AtEnd()) throw EFileFormatError("not enought points");
        if (r >= TMPDataSet::MaxPoints) throw EFileFormatError("to many points");
        const auto& fields = splitter.Split(lines.Next(), ';', setCount + 2);
        if (setCount > 0 && fields.size() < setCount + 2)
            throw EFileFormatError("Too few values in line " + std::to_string(r + 2) + " (" +
                                   std::to_string(setCount + 2) + " fields needed, " +
                                   std::to_string(fields.size()) + " found)");
        for (size_t k = 0; k < setCount; ++k) dataSets[k]->SetValue(r, ReadMPMValue(fields[k + 2]));
        ++r;
    } while (!lines.AtEnd());

    const std::string ext = UpperCase(ExtractFileExt(fileName));
    int32_t points = r;
    if (ext == ".4PM")
        points = 4;
    else if (ext == ".6PM")
        points = 6;
    for (auto& ds : dataSets) ds->PointCount = points;

    // The quantities of the first unit come first, in file order; the others follow.
    if (dataSets.empty()) return;
    const size_t last = dataSets.size() - 1;
    const char first = dataSets[0]->UnitCode;
    for (size_t i = 1; i + 1 <= last; ++i) {
        if (dataSets[i]->UnitCode == first) continue;
        for (size_t j = i + 1; j <= last; ++j)
            if (dataSets[j]->UnitCode == first && dataSets[i]->UnitCode != first)
                std::swap(dataSets[i], dataSets[j]);
    }
}

bool LoadMPMFile(const std::string& fileName, TMPDataSets& dataSets) {
    if (!IsMultiPointFileName(fileName)) return false;
    const std::string text = ReadFileBytes(fileName, MaxMPMFileBytes);
    ReadMPM(text, fileName, dataSets);
    return true;
}

void SwitchMagneticUnit(TMPDataSets& dataSets, bool toMilliGauss) {
    for (auto& ds : dataSets) {
        if (!ds || !IsMagnetic(ds->UnitCode, toMilliGauss)) continue;
        ds->ScaleBy(toMilliGauss ? 0.01 : 100.0);
        ds->UnitCode = toMilliGauss ? 'b' : 'B';
        ds->Name = toMilliGauss ? ReplaceUnitInName(ds->Name, "[nT]", "[mG]")
                                : ReplaceUnitInName(ds->Name, "[mG]", "[nT]");
    }
}

int32_t ConvertHFDataSets(TMPDataSets& dataSets, double factor) {
    int32_t n = 0;
    for (auto& ds : dataSets) {
        if (!ds || ds->UnitCode != 'U') continue;
        ds->UnitCode = 'P';
        ds->Name = "HF " + UnitTextOf('P');
        ds->ScaleBy(factor);
        SetThresholdsOfUnit(*ds, 'P');
        ++n;
    }
    return n;
}

} // namespace dz
