// The loading rules here follow pugixml's loader (pugixml 1.13, Copyright (C) 2006-2022 Arseny
// Kapoulkine, MIT licence; see the copyright file of the package) step by step, so that this
// walk and a pugixml document of the same text never disagree.
#include "gps/XmlScanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

namespace dz::xml {

namespace {

// The loader's character classes.
enum : unsigned char {
    // Flags are bits, so one byte can carry several classes: every name start character also gets
    // the name flag, and zero gets none, so the '\0' that reads past the end give stops every
    // skip.
    CtSpace = 8,        // \r, \n, space, tab
    CtSymbol = 64,      // name characters: any byte > 127, a-z, A-Z, 0-9, _, :, -, .
    CtStartSymbol = 128 // first name characters: any byte > 127, a-z, A-Z, _, :
};

constexpr std::array<unsigned char, 256> MakeCharTypes() {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool start =
            c > 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        const bool symbol = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        const bool space = c == '\r' || c == '\n' || c == ' ' || c == '\t';
        t[static_cast<size_t>(c)] = static_cast<unsigned char>(
            (start ? CtStartSymbol : 0) | (symbol ? CtSymbol : 0) | (space ? CtSpace : 0));
    }
    return t;
}

constexpr std::array<unsigned char, 256> CharTypes = MakeCharTypes();

// The cast to unsigned char sends bytes above 127 to the upper half of the table, where all are
// name characters, so multi-byte UTF-8 passes as name characters byte by byte.
inline bool Is(char c, unsigned char type) {
    return (CharTypes[static_cast<unsigned char>(c)] & type) != 0;
}

// --- encodings -------------------------------------------------------------------------------

enum class Encoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Latin1 };

// The encoding named in a declaration `<?xml ... encoding="..."`, found the loader's way.
bool DeclaredEncoding(const uint8_t* data, size_t size, const uint8_t*& name, size_t& length) {
    // A declaration must open the text: "<?xml" and then a blank, so at least six bytes.
    if (size < 6 || !(data[0] == '<' && data[1] == '?' && data[2] == 'x' && data[3] == 'm' &&
                      data[4] == 'l' && Is(static_cast<char>(data[5]), CtSpace)))
        return false;
    for (size_t i = 6; i + 1 < size; ++i) {
        if (data[i] == '?') return false;
        // Only the first "en" counts: if it does not begin "encoding", no name is found and the
        // search does not go on; a '?' before it ends the search too.
        if (data[i] == 'e' && data[i + 1] == 'n') {
            size_t offset = i;
            auto scan = [&](uint8_t c) {
                if (offset >= size || data[offset] != c) return false;
                ++offset;
                return true;
            };
            auto skip = [&](unsigned char type) {
                while (offset < size && Is(static_cast<char>(data[offset]), type)) ++offset;
            };
            for (char c : std::string_view("encoding"))
                if (!scan(static_cast<uint8_t>(c))) return false;
            skip(CtSpace);
            if (!scan('=')) return false;
            skip(CtSpace);
            // Any opening character other than a double quote must be a single quote, and the
            // closing one must match it; the name is the run of name characters between them, so
            // encoding="ISO 8859" fails at the blank.
            const uint8_t quote = offset < size && data[offset] == '"' ? '"' : '\'';
            if (!scan(quote)) return false;
            const size_t start = offset;
            name = data + offset;
            skip(CtSymbol);
            length = offset - start;
            return scan(quote);
        }
    }
    return false;
}

// Checks go from the most specific pattern down: four-byte byte order marks come before two-byte
// ones, since the pattern ff fe 00 00 also begins with ff fe; then the first characters of a
// document in each width; then a declared encoding. Anything else, and any text under four bytes,
// is taken as UTF-8.
Encoding GuessEncoding(const uint8_t* d, size_t size) {
    if (size < 4) return Encoding::Utf8;
    const uint8_t d0 = d[0], d1 = d[1], d2 = d[2], d3 = d[3];
    if (d0 == 0 && d1 == 0 && d2 == 0xfe && d3 == 0xff) return Encoding::Utf32Be;
    if (d0 == 0xff && d1 == 0xfe && d2 == 0 && d3 == 0) return Encoding::Utf32Le;
    if (d0 == 0xfe && d1 == 0xff) return Encoding::Utf16Be;
    if (d0 == 0xff && d1 == 0xfe) return Encoding::Utf16Le;
    if (d0 == 0xef && d1 == 0xbb && d2 == 0xbf) return Encoding::Utf8;
    if (d0 == 0 && d1 == 0 && d2 == 0 && d3 == 0x3c) return Encoding::Utf32Be;
    if (d0 == 0x3c && d1 == 0 && d2 == 0 && d3 == 0) return Encoding::Utf32Le;
    if (d0 == 0 && d1 == 0x3c && d2 == 0 && d3 == 0x3f) return Encoding::Utf16Be;
    if (d0 == 0x3c && d1 == 0 && d2 == 0x3f && d3 == 0) return Encoding::Utf16Le;
    if (d0 == 0 && d1 == 0x3c) return Encoding::Utf16Be;
    if (d0 == 0x3c && d1 == 0) return Encoding::Utf16Le;
    const uint8_t* name = nullptr;
    size_t n = 0;
    if (d0 == 0x3c && d1 == 0x3f && d2 == 0x78 && d3 == 0x6d && DeclaredEncoding(d, size, name, n)) {
        // `| ' '` sets bit 0x20, which lowers ASCII capitals, so only the letters of a name
        // compare without case: "ISO-8859-1" and "Latin1" match, while "iso-8859-15" (eleven
        // characters) and "latin-1" do not.
        auto lower = [&](size_t i) { return static_cast<uint8_t>(name[i] | ' '); };
        if (n == 10 && lower(0) == 'i' && lower(1) == 's' && lower(2) == 'o' &&
            std::memcmp(name + 3, "-8859-1", 7) == 0)
            return Encoding::Latin1;
        if (n == 6 && lower(0) == 'l' && lower(1) == 'a' && lower(2) == 't' && lower(3) == 'i' &&
            lower(4) == 'n' && name[5] == '1')
            return Encoding::Latin1;
    }
    return Encoding::Utf8;
}

// UTF-8 of a code point the loader's way: values past U+10FFFF keep their low bits.
inline size_t Utf8Length(uint32_t ch) {
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

// Writes 1 to 4 bytes at out and returns the position after them, so the caller must leave room
// for four; for example, U+00E9 gives 0xC3 0xA9 (0xC0 | 0x03, then 0x80 | 0x29).
inline char* PutUtf8(char* out, uint32_t ch) {
    auto put = [&](uint32_t byte) { *out++ = static_cast<char>(static_cast<uint8_t>(byte)); };
    if (ch < 0x80) {
        put(ch);
    } else if (ch < 0x800) {
        put(0xC0 | (ch >> 6));
        put(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        put(0xE0 | (ch >> 12));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    } else {
        put(0xF0 | (ch >> 18));
        put(0x80 | ((ch >> 12) & 0x3F));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    }
    return out;
}

// Calls emit(code point) for every character of the input; lone surrogates and a trailing
// part of a unit are dropped.
template <class Emit> void DecodeUnits(const uint8_t* d, size_t size, Encoding enc, Emit emit) {
    switch (enc) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const bool le = enc == Encoding::Utf16Le;
        auto unit = [&](size_t i) -> uint32_t {
            return le ? d[2 * i] | (d[2 * i + 1] << 8) : (d[2 * i] << 8) | d[2 * i + 1];
        };
        // An odd last byte is left out by the division.
        const size_t n = size / 2;
        for (size_t i = 0; i < n;) {
            const uint32_t lead = unit(i);
            // Unsigned wrap-around makes `lead - 0xE000 < 0x2000` true only for 0xE000 to 0xFFFF,
            // so a unit stands alone unless it is a surrogate.
            if (lead < 0xD800 || lead - 0xE000 < 0x2000) {
                emit(lead);
                i += 1;
            } else if (lead - 0xD800 < 0x400 && n - i >= 2) {
                const uint32_t next = unit(i + 1);
                if (next - 0xDC00 < 0x400) {
                    emit(0x10000 + ((lead & 0x3ff) << 10) + (next & 0x3ff));
                    i += 2;
                } else {
                    i += 1;
                }
            } else {
                i += 1;
            }
        }
        break;
    }
    case Encoding::Utf32Le:
    case Encoding::Utf32Be: {
        const bool le = enc == Encoding::Utf32Le;
        const size_t n = size / 4;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = d + 4 * i;
            // Units are passed on unchecked, so values past U+10FFFF reach PutUtf8 as they are.
            emit(le ? p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24)
                    : (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
        }
        break;
    }
    case Encoding::Latin1:
        // Each byte is its own code point, so bytes above 127 become two UTF-8 bytes.
        for (size_t i = 0; i < size; ++i) emit(d[i]);
        break;
    case Encoding::Utf8:
        break;
    }
}

} // namespace

ScanText::ScanText(std::string_view bytes) : view_(bytes) {
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    const Encoding enc = GuessEncoding(d, bytes.size());
    // UTF-8 input, with or without a byte order mark, is viewed in place: the view points into the
    // caller's bytes, which must outlive this object.
    if (enc == Encoding::Utf8) return;
    // Latin-1 of plain ASCII needs no conversion.
    if (enc == Encoding::Latin1 &&
        std::find_if(d, d + bytes.size(), [](uint8_t c) { return c > 127; }) == d + bytes.size())
        return;
    // Two passes, so that the converted text takes exactly its size.
    size_t length = 0;
    // The first pass only counts bytes, so converted_ is sized once and the second pass writes
    // straight into it.
    DecodeUnits(d, bytes.size(), enc, [&](uint32_t ch) { length += Utf8Length(ch); });
    converted_.resize(length);
    char* out = converted_.data();
    DecodeUnits(d, bytes.size(), enc, [&](uint32_t ch) { out = PutUtf8(out, ch); });
    // view_ now points into converted_; a copy's view would still point into the original's
    // string, which is why copying is deleted.
    view_ = converted_;
}

const char* ScanResult::Description() const {
    // The text comes from pugixml's own result object, so the message for each status and offset
    // is the one a pugixml load gives.
    pugi::xml_parse_result r;
    r.status = Status;
    r.offset = Offset;
    return r.description();
}

// --- values ----------------------------------------------------------------------------------

namespace {

// A character or entity reference at s ('&'), the loader's way: a complete one is appended to
// out and the position after it returned; otherwise the characters read so far are kept as they
// are (the caller copies them) and the position of the first one that did not fit is returned.
const char* Reference(const char* s, const char* end, std::string& out, bool& replaced) {
    // Reads past end give '\0', which matches no case, so a reference cut off by the end of the
    // value stops there and is copied as it stands.
    auto at = [&](const char* p) { return p < end ? *p : '\0'; };
    replaced = false;
    const char* p = s + 1;
    switch (at(p)) {
    case '#': {
        uint32_t code = 0;
        if (at(p + 1) == 'x') {
            p += 2;
            // An empty number ("&#x;" or "&#;") is not replaced: the position of ';' is returned,
            // the caller copies "&#x" and the ';' then follows as an ordinary character.
            if (at(p) == ';') return p;
            for (;;) {
                const unsigned c = static_cast<unsigned char>(at(p));
                // Unsigned wrap-around makes `c - '0' <= 9` true only for digits; `| ' '` lowers
                // letters, so both A-F and a-f count.
                if (c - '0' <= 9)
                    code = 16 * code + (c - '0');
                else if (((c | ' ') - 'a') <= 5)
                    code = 16 * code + ((c | ' ') - 'a' + 10);
                else if (c == ';')
                    break;
                else
                    return p;
                ++p;
            }
        } else {
            ++p;
            if (at(p) == ';') return p;
            for (;;) {
                const unsigned c = static_cast<unsigned char>(at(p));
                if (c - '0' <= 9)
                    code = 10 * code + (c - '0');
                else if (c == ';')
                    break;
                else
                    return p;
                ++p;
            }
        }
        // For example, "&#65;" and "&#x41;" both give code 65 and one byte 'A'; "&#0;" writes a
        // zero byte, which Decode then uses to end the value.
        char buf[4];
        out.append(buf, static_cast<size_t>(PutUtf8(buf, code) - buf));
        replaced = true;
        return p + 1;
    }
    case 'a':
        ++p;
        if (at(p) == 'm') {
            if (at(++p) == 'p' && at(++p) == ';') {
                out += '&';
                replaced = true;
                return p + 1;
            }
        } else if (at(p) == 'p') {
            if (at(++p) == 'o' && at(++p) == 's' && at(++p) == ';') {
                out += '\'';
                replaced = true;
                return p + 1;
            }
        }
        // A partial name returns where it stopped: "&amx" gives the position of 'x', so the caller
        // copies "&am" unchanged.
        return p;
    case 'g':
        if (at(++p) == 't' && at(++p) == ';') {
            out += '>';
            replaced = true;
            return p + 1;
        }
        return p;
    case 'l':
        if (at(++p) == 't' && at(++p) == ';') {
            out += '<';
            replaced = true;
            return p + 1;
        }
        return p;
    case 'q':
        if (at(++p) == 'u' && at(++p) == 'o' && at(++p) == 't' && at(++p) == ';') {
            out += '"';
            replaced = true;
            return p + 1;
        }
        return p;
    // Any other first letter, or none, leaves the '&' alone: the position right after it is
    // returned, so only "&" is copied.
    default:
        return p;
    }
}

enum class ValueKind { Attribute, Pcdata, Cdata };

template <ValueKind kind> void Decode(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size()); // never longer than the raw text
    const char* s = raw.data();
    const char* end = s + raw.size();
    while (s < end) {
        const char c = *s;
        // A CR gives one output character, and a CR LF pair counts as one: "a\r\nb" becomes "a\nb"
        // in text and "a b" in attributes.
        if (c == '\r') {
            out += kind == ValueKind::Attribute ? ' ' : '\n';
            ++s;
            if (s < end && *s == '\n') ++s;
        } else if (kind == ValueKind::Attribute && (c == '\n' || c == '\t')) {
            out += ' ';
            ++s;
        } else if (kind != ValueKind::Cdata && c == '&') {
            bool replaced;
            const char* next = Reference(s, end, out, replaced);
            if (!replaced) out.append(s, static_cast<size_t>(next - s));
            s = next;
        } else {
            out += c;
            ++s;
        }
    }
    // A reference to character 0 ends the value.
    const size_t zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
}

} // namespace

// out is cleared, not reallocated, so one string reused over many values keeps its buffer.
void DecodeAttribute(std::string_view raw, std::string& out) {
    Decode<ValueKind::Attribute>(raw, out);
}
void DecodePcdata(std::string_view raw, std::string& out) {
    Decode<ValueKind::Pcdata>(raw, out);
}
void DecodeCdata(std::string_view raw, std::string& out) {
    Decode<ValueKind::Cdata>(raw, out);
}

// --- the walk --------------------------------------------------------------------------------

namespace {

// The loader's parser, step by step, on a text that ends at `end_` (its first zero byte or its
// end): every read there or beyond gives '\0', as the loader's zero-terminated copy does.
class Walker {
public:
    Walker(std::string_view text, ScanHandler& h)
        : begin_(text.data()), end_(text.data() + text.size()), size_(text.size()), h_(h) {
        // end_ stops at the first zero byte, while size_ keeps the full length: error offsets
        // count from begin_, and Run compares them with size_.
        if (const void* zero = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size()))
            end_ = static_cast<const char*>(zero);
    }

    ScanResult Run();

private:
    // All lookahead goes through At, which never reads at or past end_, so steps may peek several
    // characters ahead and see zeros there.
    char At(const char* p) const { return p < end_ ? *p : '\0'; }
    const char* SkipSpace(const char* s) const {
        while (s < end_ && Is(*s, CtSpace)) ++s;
        return s;
    }
    const char* SkipSymbols(const char* s) const {
        while (s < end_ && Is(*s, CtSymbol)) ++s;
        return s;
    }
    // The first position from s at which `pattern` starts, or end_.
    const char* Find(const char* s, std::string_view pattern) const {
        // memchr finds each candidate first character, then the rest is compared; a match that
        // would run past end_ does not count, so a pattern cut off by the end gives end_.
        while (s < end_) {
            const auto* p =
                static_cast<const char*>(std::memchr(s, pattern[0], static_cast<size_t>(end_ - s)));
            if (!p) return end_;
            if (static_cast<size_t>(end_ - p) >= pattern.size() &&
                std::memcmp(p, pattern.data(), pattern.size()) == 0)
                return p;
            s = p + 1;
        }
        return end_;
    }
    const char* FindChar(const char* s, char c) const {
        const auto* p = static_cast<const char*>(std::memchr(s, c, static_cast<size_t>(end_ - s)));
        return p ? p : end_;
    }
    // Records the error and returns nullptr, which every step passes back up, so that Run's loop
    // stops.
    std::nullptr_t Fail(pugi::xml_parse_status status, const char* at) {
        return Fail(status, static_cast<size_t>(at - begin_));
    }
    std::nullptr_t Fail(pugi::xml_parse_status status, size_t offset) {
        status_ = status;
        errorOffset_ = offset;
        return nullptr;
    }

    // Offsets are kept instead of pointers; EndTag reads the name back at begin_ plus the offset.
    void Push(const char* name) { open_.push_back(static_cast<uint32_t>(name - begin_)); }
    // Every closed element, whether by end tag or by "/>", reaches the handler here, so in a walk
    // without errors each StartElement gets exactly one EndElement.
    void Pop() {
        open_.pop_back();
        h_.EndElement();
    }

    const char* StartTag(const char* s);
    const char* Attributes(const char* s, bool wanted);
    const char* EndTag(const char* s);
    const char* Question(const char* s);
    const char* Exclamation(const char* s);
    const char* DoctypeGroup(const char* s);
    const char* DoctypePrimitive(const char* s);
    const char* DoctypeIgnore(const char* s);

    const char* begin_;
    const char* end_;
    size_t size_;
    ScanHandler& h_;
    // Where the name of every open element starts; a deque, so that a deep document never
    // needs a copy of the whole stack.
    std::deque<uint32_t> open_;
    // Set as soon as a start tag begins, even one that then fails; Run reports no_document_element
    // only when there was no error and this stayed false.
    bool sawElement_ = false;
    pugi::xml_parse_status status_ = pugi::status_ok;
    size_t errorOffset_ = 0;
};

// After '<' at a name start character.
const char* Walker::StartTag(const char* s) {
    const char* name = s;
    s = SkipSymbols(s);
    const char ch = At(s);
    // The handler hears of the element, and it is pushed, before the end of the tag is checked, so
    // a bad start tag ends the walk with StartElement reported and no EndElement.
    const bool wanted = h_.StartElement(std::string_view(name, static_cast<size_t>(s - name)));
    Push(name);
    if (ch == '>') {
        if (wanted) h_.StartTagEnd();
        return s + 1;
    }
    if (Is(ch, CtSpace)) return Attributes(s + 1, wanted);
    if (ch == '/') {
        if (At(s + 1) != '>') return Fail(pugi::status_bad_start_element, s + 1);
        if (wanted) h_.StartTagEnd();
        Pop();
        return s + 2;
    }
    // A tag cut off by the end fails at the end, and any other wrong character one past it: "<a%>"
    // fails at offset 3, the '>'.
    return Fail(pugi::status_bad_start_element, ch == 0 ? s : s + 1);
}

const char* Walker::Attributes(const char* s, bool wanted) {
    for (;;) {
        s = SkipSpace(s);
        const char c = At(s);
        if (Is(c, CtStartSymbol)) {
            const char* name = s;
            s = SkipSymbols(s);
            const std::string_view attrName(name, static_cast<size_t>(s - name));
            // The loader steps over the character after the name even when it is the end.
            char ch = At(s);
            // after is one past the character that should have been '=': in "<a b c>" the blank is
            // skipped, 'c' stands where '=' should be, and the error offset is 6, the '>' after
            // it.
            size_t after = static_cast<size_t>(s - begin_) + 1;
            if (Is(ch, CtSpace)) {
                s = SkipSpace(s + 1);
                ch = At(s);
                after = static_cast<size_t>(s - begin_) + 1;
            }
            if (ch != '=') return Fail(pugi::status_bad_attribute, after);
            s = SkipSpace(begin_ + after);
            const char quote = At(s);
            if (quote != '"' && quote != '\'') return Fail(pugi::status_bad_attribute, s);
            const char* value = s + 1;
            // The value runs to the next matching quote, whatever lies between; with no closing
            // quote, the error is placed at the value's first character.
            const char* close = FindChar(value, quote);
            if (close == end_) return Fail(pugi::status_bad_attribute, value);
            if (wanted) h_.Attribute(attrName, std::string_view(value, static_cast<size_t>(close - value)));
            s = close + 1;
            // A name may not follow the closing quote directly: a="1"b="2" fails at 'b', while a
            // blank, '/' or '>' there is taken up by the next round.
            if (Is(At(s), CtStartSymbol)) return Fail(pugi::status_bad_attribute, s);
        } else if (c == '/') {
            ++s;
            if (At(s) != '>') return Fail(pugi::status_bad_start_element, s);
            if (wanted) h_.StartTagEnd();
            Pop();
            return s + 1;
        } else if (c == '>') {
            if (wanted) h_.StartTagEnd();
            return s + 1;
        } else {
            return Fail(pugi::status_bad_start_element, s);
        }
    }
}

// After "</".
const char* Walker::EndTag(const char* s) {
    // The close name must equal the innermost open name character for character: with <trk> open,
    // "</trkpt>" fails when 'p' finds the open name used up, and "</tr>" fails because part of the
    // open name is left over; both errors point just after "</".
    const char* mark = s;
    if (open_.empty()) return Fail(pugi::status_end_element_mismatch, mark);
    const char* name = begin_ + open_.back();
    const char* nameEnd = SkipSymbols(name);
    while (s < end_ && Is(*s, CtSymbol)) {
        if (name == nameEnd || *s != *name) return Fail(pugi::status_end_element_mismatch, mark);
        ++s;
        ++name;
    }
    if (name != nameEnd) return Fail(pugi::status_end_element_mismatch, mark);
    // The element is popped, and EndElement reported, before the closing '>' is checked, so a bad
    // end tag still ends the element for the handler.
    Pop();
    s = SkipSpace(s);
    if (At(s) != '>') return Fail(pugi::status_bad_end_element, s);
    return s + 1;
}

// At '?' after '<'. Declarations and processing instructions are skipped.
const char* Walker::Question(const char* s) {
    ++s;
    // A name must follow "<?", with at least one character after it; the rest up to the first "?>"
    // is skipped without being read.
    if (!Is(At(s), CtStartSymbol)) return Fail(pugi::status_bad_pi, s);
    s = SkipSymbols(s);
    if (At(s) == 0) return Fail(pugi::status_bad_pi, s);
    s = Find(s, "?>");
    if (s == end_) return Fail(pugi::status_bad_pi, s);
    return s + 2;
}

// At '!' after '<': comment, CDATA section or document type.
const char* Walker::Exclamation(const char* s) {
    ++s;
    // A comment needs "<!--" and ends at the first "-->" after it.
    if (At(s) == '-') {
        ++s;
        if (At(s) != '-') return Fail(pugi::status_bad_comment, s);
        s = Find(s + 1, "-->");
        if (s == end_) return Fail(pugi::status_bad_comment, s);
        return s + 3;
    }
    if (At(s) == '[') {
        // Each character of "CDATA[" is checked in turn, and the error is placed at the first one
        // that differs.
        for (char c : std::string_view("CDATA[")) {
            ++s;
            if (At(s) != c) return Fail(pugi::status_bad_cdata, s);
        }
        ++s;
        const char* close = Find(s, "]]>");
        if (close == end_) return Fail(pugi::status_bad_cdata, s);
        // CDATA outside every element is checked but not reported, as with character data there.
        if (!open_.empty()) h_.Text(std::string_view(s, static_cast<size_t>(close - s)), true);
        return close + 3;
    }
    if (At(s) == 'D' && At(s + 1) == 'O' && At(s + 2) == 'C' && At(s + 3) == 'T' && At(s + 4) == 'Y' &&
        At(s + 5) == 'P' && At(s + 6) == 'E') {
        // Steps back to the '<', so that an error for a DOCTYPE inside an element, and
        // DoctypeGroup's scan, both start at "<!".
        s -= 2;
        if (!open_.empty()) return Fail(pugi::status_bad_doctype, s);
        s = DoctypeGroup(s);
        if (!s) return nullptr;
        // DoctypeGroup returns its closing '>', so the walk goes on after it.
        return s + 1;
    }
    return Fail(pugi::status_unrecognized_tag, s);
}

// At "<!" of the document type; returns the position of its closing '>'.
const char* Walker::DoctypeGroup(const char* s) {
    // Nested "<!" declarations raise depth, and each '>' above depth zero closes one; quoted
    // strings, processing instructions and comments are skipped whole, so a '>' inside them does
    // not count. For example, <!DOCTYPE a [<!ELEMENT a ANY>]> ends at its last '>'.
    size_t depth = 0;
    s += 2;
    while (s < end_) {
        if (s[0] == '<' && At(s + 1) == '!' && At(s + 2) != '-') {
            if (At(s + 2) == '[') {
                s = DoctypeIgnore(s);
                if (!s) return nullptr;
            } else {
                s += 2;
                ++depth;
            }
        } else if (s[0] == '<' || s[0] == '"' || s[0] == '\'') {
            // A '<' here is either plain or "<!-" (the first branch excludes those), and
            // DoctypePrimitive accepts only "<?" or a full "<!--" after it.
            s = DoctypePrimitive(s);
            if (!s) return nullptr;
        } else if (s[0] == '>') {
            if (depth == 0) return s;
            --depth;
            ++s;
        } else {
            ++s;
        }
    }
    return Fail(pugi::status_bad_doctype, s);
}

// Returns the position after the skipped string, processing instruction or comment; a '<' that
// starts neither of the last two fails at the '<'.
const char* Walker::DoctypePrimitive(const char* s) {
    if (*s == '"' || *s == '\'') {
        s = FindChar(s + 1, *s);
        if (s == end_) return Fail(pugi::status_bad_doctype, s);
        return s + 1;
    }
    if (At(s + 1) == '?') {
        s = Find(s + 2, "?>");
        if (s == end_) return Fail(pugi::status_bad_doctype, s);
        return s + 2;
    }
    if (At(s + 1) == '!' && At(s + 2) == '-' && At(s + 3) == '-') {
        s = Find(s + 4, "-->");
        if (s == end_) return Fail(pugi::status_bad_doctype, s);
        return s + 3;
    }
    return Fail(pugi::status_bad_doctype, s);
}

// Starts at "<!["; nested "<![" raise depth, and the "]]>" at depth zero ends the section,
// returning the position after it.
const char* Walker::DoctypeIgnore(const char* s) {
    size_t depth = 0;
    s += 3;
    while (s < end_) {
        if (s[0] == '<' && At(s + 1) == '!' && At(s + 2) == '[') {
            s += 3;
            ++depth;
        } else if (s[0] == ']' && At(s + 1) == ']' && At(s + 2) == '>') {
            s += 3;
            if (depth == 0) return s;
            --depth;
        } else {
            ++s;
        }
    }
    return Fail(pugi::status_bad_doctype, s);
}

ScanResult Walker::Run() {
    const char* s = begin_;
    // A UTF-8 byte order mark is not part of the document.
    if (At(s) == '\xef' && At(s + 1) == '\xbb' && At(s + 2) == '\xbf') s += 3;
    bool ok = true;
    // A failed step makes s nullptr and ok false; each other step returns the position after what
    // it consumed.
    while (ok && s < end_) {
        if (*s == '<') {
            ++s;
        // s is just after '<' here, whether the loop came from the branch above or from the goto
        // in the text branch.
        tag:
            const char c = At(s);
            if (Is(c, CtStartSymbol)) {
                sawElement_ = true;
                s = StartTag(s);
            } else if (c == '/') {
                s = EndTag(s + 1);
            } else if (c == '?') {
                s = Question(s);
            } else if (c == '!') {
                s = Exclamation(s);
            } else {
                s = Fail(pugi::status_unrecognized_tag, s);
            }
            ok = s != nullptr;
        } else {
            // text keeps the start of the run, leading blanks included, so the reported raw text
            // is everything up to the next '<'.
            const char* text = s;
            s = SkipSpace(s);
            if (s == end_ || *s == '<') continue; // blanks only: no text node
            const char* lt = FindChar(s, '<');
            // The tag after the text is read from just past its '<', which is why the goto enters
            // below the ++s.
            s = lt == end_ ? end_ : lt + 1;
            if (open_.empty()) {
                // Text outside the elements is no node; a '<' at the very end is still a tag.
                if (lt == end_) break;
            } else {
                h_.Text(std::string_view(text, static_cast<size_t>(lt - text)), false);
                // Text running to the end inside an element leaves the loop, and the open elements
                // then give end_element_mismatch at the end.
                if (s == end_) break;
            }
            goto tag;
        }
    }
    // For example, with "<a>" (size 3) this error is at offset 3, which the step below turns into
    // 2.
    if (ok && !open_.empty()) Fail(pugi::status_end_element_mismatch, s);

    ScanResult r;
    if (status_ != pugi::status_ok) {
        r.Status = status_;
        r.Offset = static_cast<ptrdiff_t>(errorOffset_);
        // An error on the loader's own terminating zero is placed on the last character.
        if (errorOffset_ > 0 && errorOffset_ == size_) --r.Offset;
    } else if (!sawElement_) {
        // no_document_element is placed at the full length, without the adjustment made for
        // errors.
        r.Status = pugi::status_no_document_element;
        r.Offset = static_cast<ptrdiff_t>(size_);
    }
    return r;
}

} // namespace

ScanResult Scan(std::string_view text, ScanHandler& handler) {
    // Each call builds a new Walker, whose open stack and error state serve one walk only.
    return Walker(text, handler).Run();
}

} // namespace dz::xml
