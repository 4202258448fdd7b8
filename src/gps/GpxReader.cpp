#include "gps/GpxReader.h"

#include "base/Errors.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <expat.h>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

namespace dz {

namespace {

// Pieces of the text handed to the parser. A token longer than half a piece (a long comment, a
// start tag with many attributes) doubles the next piece, so that expat, which scans an
// unfinished token again with every piece, scans each byte a bounded number of times.
constexpr size_t kPiece = 256 << 10;
constexpr size_t kLargestPiece = 1 << 30;
constexpr uint64_t kAll = UINT64_MAX;

// A large text is read in parts on several threads, each part this large at least (some
// milliseconds of parsing, against a tenth of one to start a thread). Its cuts are looked for up to
// this far after the places that divide it evenly.
constexpr uint64_t kSmallestPart = 512 << 10;
constexpr unsigned kMostParts = 8;
constexpr size_t kCutSearch = 1 << 20;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Windows-1252 at 0x80..0x9F, where it differs from ISO-8859-1 (-1: no character).
constexpr int kWindows1252[32] = {0x20AC, -1,     0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, -1,     0x017D, -1,
                                  -1,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, -1,     0x017E, 0x0178};

// Encodings expat does not know itself: "latin1" for ISO-8859-1, and Windows-1252, which
// programs on Windows declare.
int XMLCALL OtherEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    const bool windows = EqualsIgnoringCase(name, "windows-1252") || EqualsIgnoringCase(name, "cp1252");
    if (!windows && !EqualsIgnoringCase(name, "latin1")) return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b)
        info->map[b] = windows && b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : b;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a text's bytes come from: read on from a place, a piece at a time.
class Source {
public:
    virtual ~Source() = default;
    // Up to `max` bytes; fewer only at the end of the text.
    virtual size_t Read(char* out, size_t max) = 0;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    size_t Read(char* out, size_t max) override {
        const size_t n = std::min(max, bytes_.size());
        if (n > 0) std::memcpy(out, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
};

class FileSource final : public Source {
public:
    FileSource(const std::string& path, uint64_t from, uint64_t maxBytes)
        : path_(path), file_(std::fopen(path.c_str(), "rb")), at_(from), maxBytes_(maxBytes) {
        if (!file_) throw EInOutError("Cannot open file \"" + path + "\": " + std::strerror(errno));
        // Files are at most MaxGpxBytes long: an offset fits a long.
        if (from > 0 && std::fseek(file_, static_cast<long>(from), SEEK_SET) != 0) {
            std::fclose(file_);
            throw EInOutError("Cannot read file \"" + path + "\": " + std::strerror(errno));
        }
    }
    ~FileSource() override { std::fclose(file_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    size_t Read(char* out, size_t max) override {
        const size_t n = std::fread(out, 1, max, file_);
        if (n < max && std::ferror(file_))
            throw EInOutError("Cannot read file \"" + path_ + "\": " + std::strerror(errno));
        at_ += n;
        // A file that grew since it was measured.
        if (at_ > maxBytes_) throw EInOutError("File \"" + path_ + "\" is too large");
        return n;
    }

private:
    std::string path_;
    std::FILE* file_;
    uint64_t at_, maxBytes_;
};

using OpenSource = std::function<std::unique_ptr<Source>(uint64_t from)>;

// A place in a text as expat counts: the line from 1, the characters before it on the line.
struct Place {
    unsigned long line = 1, column = 0;
};

// The elements a part of a text read apart starts in: the content of the first "trkseg" of
// `child` below `root`, the text in `encoding`.
struct Segment {
    std::string root, child, encoding;
};

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One reading of a text, or of a part of it: the parser and what LoadGPX collects from its
// events, by depth: the root (1), its children (2), among their children the first "trkseg" and a
// waypoint's first "time" (3), the segment's "trkpt" (4) and a track point's first "time" (5).
class GpxParser {
public:
    // `encoding`: the text's, or nullptr to tell it from the text.
    GpxParser(GpxPoints& out, const char* encoding) : out_(out), parser_(XML_ParserCreate(encoding)) {
        if (!parser_) throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Call<&GpxParser::StartElement>, &Call<&GpxParser::EndElement>);
        XML_SetCharacterDataHandler(parser_, &Call<&GpxParser::Chars>);
        XML_SetCdataSectionHandler(parser_, &Call<&GpxParser::CdataStart>, &Call<&GpxParser::CdataEnd>);
        XML_SetCommentHandler(parser_, &Call<&GpxParser::Comment>);
        XML_SetProcessingInstructionHandler(parser_, &Call<&GpxParser::Instruction>);
        XML_SetXmlDeclHandler(parser_, &Call<&GpxParser::Declaration>);
        XML_SetStartDoctypeDeclHandler(parser_, &Call<&GpxParser::DocumentType>);
        XML_SetUnknownEncodingHandler(parser_, &OtherEncoding, nullptr);
        // No external entity handler is set, and parameter entities stay unread: the text alone
        // is read, whatever its document type declares.
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    ~GpxParser() { XML_ParserFree(parser_); }
    GpxParser(const GpxParser&) = delete;
    GpxParser& operator=(const GpxParser&) = delete;

    // Called once with the elements of the segment of the first track point (std::nullopt when
    // the rest of the text cannot be read apart from there).
    void OnFirstTrackPoint(std::function<void(std::optional<Segment>)> call) {
        firstTrackPoint_ = std::move(call);
    }

    // Parses the next `length` bytes of `source` (all it has: kAll), ending the text at the
    // source's end. Returns whether the parser takes more: false once the root has ended, at a
    // fault, at the end of the text, or when `stop` is set.
    bool Feed(Source& source, uint64_t length, const std::atomic<bool>* stop = nullptr) {
        while (length > 0 && !over_) {
            if (stop && stop->load(std::memory_order_relaxed)) {
                over_ = true;
                break;
            }
            const size_t want = static_cast<size_t>(std::min<uint64_t>(piece_, length));
            char* buffer = static_cast<char*>(XML_GetBuffer(parser_, static_cast<int>(want)));
            if (!buffer) throw std::bad_alloc();
            const size_t n = source.Read(buffer, want);
            if (fed_ == 0) start_.assign(buffer, std::min<size_t>(n, 3));
            const bool last = n < want;
            const bool parsed = XML_ParseBuffer(parser_, static_cast<int>(n), last) == XML_STATUS_OK;
            if (failure_) std::rethrow_exception(failure_);
            fed_ += n;
            if (length != kAll) length -= n;
            if (!parsed || last) {
                over_ = true;
                break;
            }
            // After a piece, expat's position is the start of the token it could not finish.
            if (fed_ - XML_GetCurrentByteIndex(parser_) > static_cast<int64_t>(piece_ / 2) &&
                piece_ < kLargestPiece)
                piece_ *= 2;
        }
        return !over_;
    }

    bool RootDone() const { return rootDone_; }
    XML_Error Fault() const { return XML_GetErrorCode(parser_); }
    // Where the parser is, or the fault when there is one.
    Place Here() const { return {XML_GetCurrentLineNumber(parser_), XML_GetCurrentColumnNumber(parser_)}; }
    std::exception_ptr TimeError() const { return timeError_; }
    // Expat counts a byte order mark as the first character of the first line.
    bool ByteOrderMark() const {
        const auto* u = reinterpret_cast<const unsigned char*>(start_.data());
        return (start_.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) ||
               (start_.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF)));
    }

    // Whether the text read so far ends in the first segment of `segment`'s track, between two of
    // its children and outside any other markup: where a part read apart, started in these
    // elements, reads on exactly as this reading would.
    bool AtSegmentCut(const Segment& segment) const {
        return !over_ && depth_ == 3 && seg_ == Seg::Open && !inCdata_ && !documentType_ &&
               child_ == segment.child && root_ == segment.root && XML_GetCurrentByteIndex(parser_) == fed_;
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

    void Declaration(const XML_Char*, const XML_Char* encoding, int) {
        if (encoding) encoding_ = encoding;
    }
    void DocumentType(const XML_Char*, const XML_Char*, const XML_Char*, int) { documentType_ = true; }

    // The encoding the rest of the text can be read apart in: an 8-bit one, in which "<trkpt" is
    // found as bytes, told by a declaration that a byte order mark does not contradict.
    std::optional<std::string> EncodingToReadApart() const {
        const bool utf8Mark = start_.size() >= 3 && start_.compare(0, 3, "\xEF\xBB\xBF") == 0;
        if (start_.size() < 2 || start_[0] == '\0' || start_[1] == '\0' || (ByteOrderMark() && !utf8Mark))
            return std::nullopt;
        if (encoding_.empty() || EqualsIgnoringCase(encoding_, "UTF-8")) return std::string("UTF-8");
        if (utf8Mark) return std::nullopt;
        for (const char* known : {"ISO-8859-1", "US-ASCII", "latin1", "windows-1252", "cp1252"})
            if (EqualsIgnoringCase(encoding_, known)) return encoding_;
        return std::nullopt;
    }

    void CdataStart() {
        EndText();
        inCdata_ = true;
        if (ReadingTime()) {
            text_ = Text::Cdata;
            value_.clear();
        }
    }
    void CdataEnd() {
        inCdata_ = false;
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
        case 1:
            root_ = name;
            break;
        case 2:
            child_ = name;
            seg_ = Seg::None;
            wpt_ = Point{};
            ++children_;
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
            if (seg_ == Seg::Open && name == "trkpt") {
                AddPoint(attributes, false);
                if (firstTrackPoint_) TellSegment();
            }
            break;
        case 5:
            if (name == "time" && trkpt_.index >= 0 && trkpt_.time == Time::None) trkpt_.time = Time::Open;
            break;
        default:
            break;
        }
    }

    void TellSegment() {
        std::optional<std::string> encoding = EncodingToReadApart();
        if (encoding && child_ != "wpt" && !documentType_ && IsAscii(root_) && IsAscii(child_))
            firstTrackPoint_(Segment{root_, child_, *encoding});
        else
            firstTrackPoint_(std::nullopt);
        firstTrackPoint_ = nullptr;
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
        std::vector<TGeoPos>& points = isWpt ? out_.Waypoints : out_.TrackPoints;
        TGeoPos g;
        g.Lat = TGpsTrack::StrToCoord(lat);
        g.Lon = TGpsTrack::StrToCoord(lon);
        g.Time = 0;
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
        if (timeError_ && !(isWpt && errorChild_ == children_ && !errorIsWpt_)) return;
        if (Trim(value_).empty()) return;
        TGeoPos& g = (isWpt ? out_.Waypoints : out_.TrackPoints)[static_cast<size_t>(p.index)];
        try {
            g.Time = TGpsTrack::XMLDateToDateTime(value_);
            g.HasTime = true;
        } catch (...) {
            timeError_ = std::current_exception();
            errorChild_ = children_;
            errorIsWpt_ = isWpt;
        }
    }

    GpxPoints& out_;
    XML_Parser parser_;
    size_t piece_ = kPiece;
    int64_t fed_ = 0;
    bool over_ = false;
    std::string start_;    // the first bytes
    std::string encoding_; // as declared
    bool documentType_ = false;
    bool rootDone_ = false;
    int depth_ = 0;
    std::string root_, child_; // the names of the open elements at depth 1 and 2
    long long children_ = 0;   // counts the root's children
    Seg seg_ = Seg::None;
    Point wpt_, trkpt_;
    bool inCdata_ = false;
    Text text_ = Text::None;
    bool blank_ = true;
    std::string value_;
    std::exception_ptr timeError_;
    std::exception_ptr failure_; // raised by a handler
    long long errorChild_ = 0;
    bool errorIsWpt_ = false;
    std::function<void(std::optional<Segment>)> firstTrackPoint_;
};

// --- reading in parts ---------------------------------------------------------------------------
//
// A large text is cut at track points ("<trkpt" found as bytes near the places that divide it
// evenly). The first part is read as usual. Every other part is read at the same time, on a
// thread of its own, by a parser started in the elements of the first track point's segment, as
// if the text went on from there. The part before a cut checks on reaching it that the text there
// is indeed between two children of that segment, where both readings agree. If so, it stops and
// the next part's reading counts from there; if not, it reads on across the cut itself, and the
// next part's reading is dropped. The result is the reading of the whole text by one parser.

struct Part {
    uint64_t begin = 0; // in the text
    GpxPoints points;
    std::unique_ptr<GpxParser> parser;
    std::exception_ptr failure;
    int next = -1;                    // the part that read on from where this one stopped
    Place exit;                       // where it stopped for the next part, as it counts places
    Place origin;                     // its first byte in the text, once the chain is known
    unsigned long start = 0;          // characters of the elements it was started in
    std::atomic<bool> onChain{false}; // read on from the text's start by a chain of parts
    std::atomic<bool> stop{false};    // its reading will not count
};

// The segment the first part found, handed to the others.
class SegmentBoard {
public:
    void Post(std::optional<Segment> segment) {
        std::call_once(once_, [&] { promise_.set_value(std::move(segment)); });
    }
    const std::optional<Segment>& Wait() const { return future_.get(); }

private:
    std::once_flag once_;
    std::promise<std::optional<Segment>> promise_;
    std::shared_future<std::optional<Segment>> future_ = promise_.get_future().share();
};

Place InText(const Part& part, Place p) {
    if (p.line > 1) return {part.origin.line + p.line - 1, p.column};
    return {part.origin.line, part.origin.column + (p.column > part.start ? p.column - part.start : 0)};
}

void ReadPart(std::vector<Part>& parts, size_t k, const OpenSource& open, SegmentBoard& board) {
    Part& part = parts[k];
    try {
        if (k == 0) {
            part.parser = std::make_unique<GpxParser>(part.points, nullptr);
            if (parts.size() > 1)
                part.parser->OnFirstTrackPoint([&](std::optional<Segment> s) { board.Post(s); });
        } else {
            const std::optional<Segment>& segment = board.Wait();
            if (!segment || part.stop) return;
            part.parser = std::make_unique<GpxParser>(part.points, segment->encoding.c_str());
            const std::string start = "<" + segment->root + "><" + segment->child + "><trkseg>";
            MemorySource elements(start);
            part.parser->Feed(elements, start.size());
            part.start = start.size();
        }
        std::unique_ptr<Source> source = open(part.begin);
        uint64_t at = part.begin;
        for (size_t j = k + 1; j < parts.size(); ++j) {
            if (!part.parser->Feed(*source, parts[j].begin - at, &part.stop)) return;
            at = parts[j].begin;
            // The first part has found the segment by now, or the text is read by it alone.
            if (k == 0) board.Post(std::nullopt);
            const std::optional<Segment>& segment = board.Wait();
            if (segment && part.parser->AtSegmentCut(*segment)) {
                part.exit = part.parser->Here();
                parts[j].onChain = part.onChain.load();
                part.next = static_cast<int>(j);
                return;
            }
            if (part.onChain) parts[j].stop = true;
        }
        part.parser->Feed(*source, kAll, &part.stop);
    } catch (...) {
        part.failure = std::current_exception();
    }
}

// Reads the text that `open` gives, cut at `cuts` (increasing offsets, none at 0).
GpxPoints ReadText(const OpenSource& open, const std::vector<uint64_t>& cuts, const std::string& sourceName) {
    std::vector<Part> parts(cuts.size() + 1);
    for (size_t i = 0; i < cuts.size(); ++i) parts[i + 1].begin = cuts[i];
    parts[0].onChain = true;
    SegmentBoard board;
    {
        std::vector<std::jthread> threads;
        try {
            for (size_t k = 1; k < parts.size(); ++k)
                threads.emplace_back([&, k] { ReadPart(parts, k, open, board); });
        } catch (...) {
            for (Part& p : parts) p.stop = true;
            board.Post(std::nullopt);
            throw;
        }
        ReadPart(parts, 0, open, board);
        board.Post(std::nullopt);
    }

    // The chain of parts that read the text, in its order.
    std::vector<Part*> chain{&parts[0]};
    for (Part* p = &parts[0]; p->next >= 0;) {
        Part& next = parts[static_cast<size_t>(p->next)];
        next.origin = InText(*p, p->exit);
        chain.push_back(&next);
        p = &next;
    }
    std::exception_ptr timeError;
    for (const Part* p : chain) {
        if (p->failure) std::rethrow_exception(p->failure);
        // A part on the chain was started: the cut it begins at was checked with its segment.
        if (!p->parser) throw std::logic_error("GPX part without a reading");
        if (!timeError) timeError = p->parser->TimeError();
    }
    const Part& last = *chain.back();
    if (!last.parser->RootDone()) {
        const XML_Error code = last.parser->Fault();
        if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
        std::string what = XML_ErrorString(code) ? XML_ErrorString(code) : "XML error";
        if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
        Place at = InText(last, last.parser->Here());
        if (at.line == 1 && at.column > 0 && parts[0].parser->ByteOrderMark()) --at.column;
        throw EFileFormatError(sourceName + ": " + what + " (line " + std::to_string(at.line) + ", column " +
                               std::to_string(at.column + 1) + ")");
    }
    if (timeError) std::rethrow_exception(timeError);

    GpxPoints out = std::move(parts[0].points);
    if (chain.size() > 1) {
        size_t wpt = 0, trkpt = 0;
        for (const Part* p : chain) wpt += p->points.Waypoints.size(), trkpt += p->points.TrackPoints.size();
        out.Waypoints.reserve(wpt);
        out.TrackPoints.reserve(trkpt);
        for (size_t i = 1; i < chain.size(); ++i) {
            const GpxPoints& p = chain[i]->points;
            out.Waypoints.insert(out.Waypoints.end(), p.Waypoints.begin(), p.Waypoints.end());
            out.TrackPoints.insert(out.TrackPoints.end(), p.TrackPoints.begin(), p.TrackPoints.end());
        }
    }
    return out;
}

// Where a text of `size` bytes is cut: the first "<trkpt" at or after each of `from`, within
// kCutSearch bytes and a part's length.
std::vector<uint64_t> FindCuts(const OpenSource& open, uint64_t size, const std::vector<uint64_t>& from) {
    std::vector<uint64_t> cuts;
    std::string window;
    for (uint64_t f : from) {
        if (f == 0 || f >= size || (!cuts.empty() && f <= cuts.back())) continue;
        window.resize(
            static_cast<size_t>(std::min<uint64_t>({kCutSearch, size - f, size / (from.size() + 1)})));
        window.resize(open(f)->Read(window.data(), window.size()));
        for (size_t at = window.find("<trkpt"); at != std::string::npos; at = window.find("<trkpt", at + 1)) {
            if (at + 6 < window.size() && std::strchr(" \t\r\n/>", window[at + 6]) &&
                window[at + 6] != '\0') {
                cuts.push_back(f + at);
                break;
            }
        }
    }
    return cuts;
}

// The places that divide a text of `size` bytes evenly for the threads at hand.
std::vector<uint64_t> EvenPlaces(uint64_t size) {
    const uint64_t threads = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostParts));
    const uint64_t parts = std::clamp<uint64_t>(size / kSmallestPart, 1, threads);
    std::vector<uint64_t> places;
    for (uint64_t i = 1; i < parts; ++i) places.push_back(size / parts * i);
    return places;
}

} // namespace

GpxPoints ReadGpxPoints(std::string_view bytes, const std::string& sourceName) {
    return ReadGpxPointsInParts(bytes, sourceName, EvenPlaces(bytes.size()));
}

GpxPoints ReadGpxPointsInParts(std::string_view bytes, const std::string& sourceName,
                               const std::vector<uint64_t>& from) {
    const OpenSource open = [bytes](uint64_t at) {
        return std::make_unique<MemorySource>(
            bytes.substr(static_cast<size_t>(std::min<uint64_t>(at, bytes.size()))));
    };
    return ReadText(open, FindCuts(open, bytes.size(), from), sourceName);
}

GpxPoints ReadGpxFile(const std::string& path, uint64_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    uintmax_t size = 0;
    // A path that does not exist is left to the opening, which names the reason.
    if (!ec) {
        if (!fs::is_regular_file(status))
            throw EInOutError("Cannot open file \"" + path + "\": not a regular file");
        size = fs::file_size(path, ec);
        if (!ec && size > maxBytes) throw EInOutError("File \"" + path + "\" is too large");
    }
    const OpenSource open = [&](uint64_t at) { return std::make_unique<FileSource>(path, at, maxBytes); };
    return ReadText(open, FindCuts(open, size, EvenPlaces(size)), path);
}

} // namespace dz
