#include "gps/GpxReader.h"

#include "base/Errors.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <expat.h>
#include <filesystem>
#include <new>

namespace dz {

namespace {

// Pieces of the text handed to the parser. A token longer than half a piece (a long comment, a
// start tag with many attributes) doubles the next piece, so that expat, which scans an
// unfinished token again with every piece, scans each byte a bounded number of times.
constexpr size_t kPiece = 256 << 10;
constexpr size_t kLargestPiece = 1 << 30;

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// "latin1" names ISO-8859-1 too; expat knows the latter only.
int XMLCALL OtherEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    if (!EqualsIgnoringCase(name, "latin1")) return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b) info->map[b] = b;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

bool StartsWithByteOrderMark(const char* p, size_t n) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) ||
           (n >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF)));
}

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One reading of one text: the parser and what LoadGPX collects from its events, by depth: the
// root (1), its children (2), among their children the first "trkseg" and a waypoint's first
// "time" (3), the segment's "trkpt" (4) and a track point's first "time" (5).
class GpxParser {
public:
    explicit GpxParser(GpxPoints& out) : out_(out), parser_(XML_ParserCreate(nullptr)) {
        if (!parser_) throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Call<&GpxParser::StartElement>, &Call<&GpxParser::EndElement>);
        XML_SetCharacterDataHandler(parser_, &Call<&GpxParser::Chars>);
        XML_SetCdataSectionHandler(parser_, &Call<&GpxParser::CdataStart>, &Call<&GpxParser::CdataEnd>);
        XML_SetCommentHandler(parser_, &Call<&GpxParser::Comment>);
        XML_SetProcessingInstructionHandler(parser_, &Call<&GpxParser::Instruction>);
        XML_SetUnknownEncodingHandler(parser_, &OtherEncoding, nullptr);
        // No external entity handler is set, and parameter entities stay unread: the text alone
        // is read, whatever its document type declares.
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    ~GpxParser() { XML_ParserFree(parser_); }
    GpxParser(const GpxParser&) = delete;
    GpxParser& operator=(const GpxParser&) = delete;

    // Parses the text that fill(out, max) writes, up to max bytes a call, fewer only at its end;
    // raises the errors ReadGpxPoints describes.
    template <class Fill> void Parse(Fill fill, const std::string& sourceName) {
        size_t piece = kPiece;
        int64_t fed = 0;
        for (;;) {
            char* buffer = static_cast<char*>(XML_GetBuffer(parser_, static_cast<int>(piece)));
            if (!buffer) throw std::bad_alloc();
            const size_t n = fill(buffer, piece);
            if (fed == 0) byteOrderMark_ = StartsWithByteOrderMark(buffer, n);
            const bool last = n < piece;
            const bool parsed = XML_ParseBuffer(parser_, static_cast<int>(n), last) == XML_STATUS_OK;
            if (failure_) std::rethrow_exception(failure_);
            if (!parsed || last) break;
            fed += static_cast<int64_t>(n);
            // After a piece, expat's position is the start of the token it could not finish.
            const int64_t unfinished = fed - XML_GetCurrentByteIndex(parser_);
            if (unfinished > static_cast<int64_t>(piece / 2) && piece < kLargestPiece) piece *= 2;
        }
        if (!rootDone_) {
            const XML_Error code = XML_GetErrorCode(parser_);
            if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
            throw EFileFormatError(ErrorText(sourceName, code));
        }
        if (timeError_) std::rethrow_exception(timeError_);
    }

private:
    enum class Seg { None, Open, Done };
    enum class Time { None, Open, Done };
    struct Point {
        ptrdiff_t index = -1; // in its array, once added
        Time time = Time::None;
    };
    // The text node being read: character data between two pieces of markup, which counts only
    // when not all blank characters as written, or a CDATA section.
    enum class Text { None, Chars, Cdata };

    // Calls a handler from expat: an exception must not pass through the parser, so it stops the
    // parsing and is raised when expat has returned.
    template <auto Handler, class... Args> static void XMLCALL Call(void* data, Args... args) {
        GpxParser& self = *static_cast<GpxParser*>(data);
        if (self.failure_) return;
        try {
            (self.*Handler)(args...);
        } catch (...) {
            self.failure_ = std::current_exception();
            XML_StopParser(self.parser_, XML_FALSE);
        }
    }

    std::string ErrorText(const std::string& sourceName, XML_Error code) const {
        std::string what = XML_ErrorString(code) ? XML_ErrorString(code) : "XML error";
        if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
        const unsigned long line = XML_GetCurrentLineNumber(parser_);
        unsigned long column = XML_GetCurrentColumnNumber(parser_) + 1;
        // Expat counts a byte order mark as the first line's first character.
        if (line == 1 && byteOrderMark_ && column > 1) --column;
        return sourceName + ": " + what + " (line " + std::to_string(line) + ", column " +
               std::to_string(column) + ")";
    }

    void CdataStart() {
        EndText();
        if (ReadingTime()) {
            text_ = Text::Cdata;
            value_.clear();
        }
    }
    void CdataEnd() {
        if (text_ != Text::Cdata) return;
        text_ = Text::None;
        ReadTime();
    }
    void Comment(const XML_Char*) { EndText(); }
    void Instruction(const XML_Char*, const XML_Char*) { EndText(); }

    void StartElement(const XML_Char* tag, const XML_Char** attributes) {
        EndText();
        const std::string_view name(tag);
        ++depth_;
        switch (depth_) {
        case 2:
            ++child_;
            seg_ = Seg::None;
            wpt_ = Point{};
            if (name == "wpt") AddPoint(attributes, true);
            break;
        case 3:
            // Only the first segment is read, even when it is empty.
            if (seg_ == Seg::None && name == "trkseg")
                seg_ = Seg::Open;
            else if (name == "time" && wpt_.index >= 0 && wpt_.time == Time::None)
                wpt_.time = Time::Open;
            break;
        case 4:
            trkpt_ = Point{};
            if (seg_ == Seg::Open && name == "trkpt") AddPoint(attributes, false);
            break;
        case 5:
            if (name == "time" && trkpt_.index >= 0 && trkpt_.time == Time::None) trkpt_.time = Time::Open;
            break;
        default:
            break;
        }
    }

    void EndElement(const XML_Char*) {
        EndText();
        switch (depth_) {
        case 1:
            // The root is the document: what follows it is not read.
            rootDone_ = true;
            XML_StopParser(parser_, XML_FALSE);
            break;
        case 2:
            wpt_ = Point{};
            seg_ = Seg::None;
            break;
        case 3:
            // The element that ends is the open segment or the waypoint's first time.
            if (seg_ == Seg::Open) seg_ = Seg::Done;
            if (wpt_.time == Time::Open) wpt_.time = Time::Done;
            break;
        case 4:
            trkpt_ = Point{};
            break;
        case 5:
            if (trkpt_.time == Time::Open) trkpt_.time = Time::Done;
            break;
        default:
            break;
        }
        --depth_;
    }

    // A point without "lat" or "lon" has no place on the map and is skipped. Only the attributes
    // written count, not defaults of a document type.
    void AddPoint(const XML_Char** attributes, bool isWpt) {
        const XML_Char* lat = nullptr;
        const XML_Char* lon = nullptr;
        const int written = XML_GetSpecifiedAttributeCount(parser_);
        for (int i = 0; i + 1 < written; i += 2) {
            if (std::strcmp(attributes[i], "lat") == 0) lat = attributes[i + 1];
            if (std::strcmp(attributes[i], "lon") == 0) lon = attributes[i + 1];
        }
        if (!lat || !lon) return;
        std::vector<TGeoPos>& points = isWpt ? out_.Wegpunkte : out_.Trackpunkte;
        TGeoPos g;
        g.Lat = TGpsTrack::StrToKoord(lat);
        g.Lon = TGpsTrack::StrToKoord(lon);
        g.Zeit = 0;
        g.HasTime = false;
        (isWpt ? wpt_ : trkpt_).index = static_cast<ptrdiff_t>(points.size());
        points.push_back(g);
    }

    // Inside a point's first "time", directly, before its first text node.
    bool ReadingTime() const {
        return (depth_ == 3 && wpt_.time == Time::Open) || (depth_ == 5 && trkpt_.time == Time::Open);
    }

    void Chars(const XML_Char* s, int n) {
        const auto length = static_cast<size_t>(n);
        if (text_ == Text::Cdata) {
            value_.append(s, length);
            return;
        }
        if (!ReadingTime()) return;
        if (text_ == Text::None) {
            text_ = Text::Chars;
            value_.clear();
            blank_ = true;
        }
        value_.append(s, length);
        if (blank_ && (!std::all_of(s, s + length, IsXmlBlank) || FromReference())) blank_ = false;
    }

    // Whether the current characters come from a reference such as "&#32;" rather than as
    // written: a blank written as a reference makes a text node.
    bool FromReference() const {
        int offset = 0, size = 0;
        const char* context = XML_GetInputContext(parser_, &offset, &size);
        if (!context || offset < 0 || offset >= size) return false;
        // '&' in one byte, or in two of UTF-16 (either order).
        return context[offset] == '&' ||
               (context[offset] == 0 && offset + 1 < size && context[offset + 1] == '&');
    }

    // At markup: the characters before it, if any, were a text node.
    void EndText() {
        if (text_ != Text::Chars) return;
        text_ = Text::None;
        if (!blank_) ReadTime();
    }

    // The point's time from the text of the first text node of its first "time" element.
    void ReadTime() {
        const bool isWpt = depth_ == 3;
        Point& p = isWpt ? wpt_ : trkpt_;
        p.time = Time::Done;
        // A waypoint is read before the track points of the same element, so its error comes
        // first; otherwise the first error stays.
        if (timeError_ && !(isWpt && errorChild_ == child_ && !errorIsWpt_)) return;
        if (Trim(value_).empty()) return;
        TGeoPos& g = (isWpt ? out_.Wegpunkte : out_.Trackpunkte)[static_cast<size_t>(p.index)];
        try {
            g.Zeit = TGpsTrack::XMLDateToDateTime(value_);
            g.HasTime = true;
        } catch (...) {
            timeError_ = std::current_exception();
            errorChild_ = child_;
            errorIsWpt_ = isWpt;
        }
    }

    GpxPoints& out_;
    XML_Parser parser_;
    bool byteOrderMark_ = false;
    bool rootDone_ = false;
    int depth_ = 0;
    long long child_ = 0; // counts the root's children
    Seg seg_ = Seg::None;
    Point wpt_, trkpt_;
    Text text_ = Text::None;
    bool blank_ = true;
    std::string value_;
    std::exception_ptr timeError_;
    std::exception_ptr failure_; // raised by a handler
    long long errorChild_ = 0;
    bool errorIsWpt_ = false;
};

} // namespace

GpxPoints ReadGpxPoints(std::string_view bytes, const std::string& sourceName) {
    GpxPoints points;
    GpxParser parser(points);
    size_t at = 0;
    parser.Parse(
        [&](char* out, size_t max) {
            const size_t n = std::min(max, bytes.size() - at);
            if (n > 0) std::memcpy(out, bytes.data() + at, n);
            at += n;
            return n;
        },
        sourceName);
    return points;
}

GpxPoints ReadGpxFile(const std::string& path, uint64_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A path that does not exist is left to the opening below, which names the reason.
    if (!ec) {
        if (!fs::is_regular_file(status))
            throw EInOutError("Cannot open file \"" + path + "\": not a regular file");
        const uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > maxBytes) throw EInOutError("File \"" + path + "\" is too large");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw EInOutError("Cannot open file \"" + path + "\": " + std::strerror(errno));
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};

    GpxPoints points;
    GpxParser parser(points);
    uint64_t total = 0;
    parser.Parse(
        [&](char* out, size_t max) {
            const size_t n = std::fread(out, 1, max, file);
            if (n < max && std::ferror(file))
                throw EInOutError("Cannot read file \"" + path + "\": " + std::strerror(errno));
            // A file that grew since it was measured.
            total += n;
            if (total > maxBytes) throw EInOutError("File \"" + path + "\" is too large");
            return n;
        },
        path);
    return points;
}

} // namespace dz
