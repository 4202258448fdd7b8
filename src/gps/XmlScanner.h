#pragma once
// A walk over an XML document without building it: the GPX reader must take files of hundreds of
// megabytes whose document tree would cost many times their size. The walk accepts and refuses
// exactly what pugixml's document loader accepts and refuses with its default options, with the
// same error and offset, and hands out the same values: its encoding detection and conversion,
// no DOCTYPE processing (so no entity is ever expanded and nothing outside the text is opened),
// several top-level elements, and everything after a zero byte ignored.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace dz::xml {

// The text as the loader parses it: UTF-16, UTF-32 and Latin-1 input (told by byte order mark,
// first characters or declaration) converted to UTF-8, anything else as it is.
class ScanText {
public:
    explicit ScanText(std::string_view bytes);
    ScanText(const ScanText&) = delete;
    ScanText& operator=(const ScanText&) = delete;
    std::string_view View() const { return view_; }

private:
    std::string converted_;
    std::string_view view_;
};

// What the walk reports; names and raw values point into the scanned text. Character data is
// reported only inside elements, where the loader makes text nodes of it.
class ScanHandler {
public:
    virtual ~ScanHandler() = default;
    // Returns whether the element's attributes are wanted: then Attribute() follows for each, in
    // order, and StartTagEnd() after the last.
    virtual bool StartElement(std::string_view name) = 0;
    // `raw` is the value between the quotes, not yet decoded (DecodeAttribute).
    virtual void Attribute(std::string_view name, std::string_view raw) = 0;
    virtual void StartTagEnd() = 0;
    virtual void EndElement() = 0;
    // Character data that is not only blanks (decoded by DecodePcdata), or a CDATA section
    // (DecodeCdata): each a text node of the current element.
    virtual void Text(std::string_view raw, bool cdata) = 0;
};

struct ScanResult {
    pugi::xml_parse_status Status = pugi::status_ok;
    ptrdiff_t Offset = 0; // as xml_parse_result::offset
    explicit operator bool() const { return Status == pugi::status_ok; }
    const char* Description() const;
};

// Walks `text` (a ScanText's view), calling `handler` in document order up to the first error.
ScanResult Scan(std::string_view text, ScanHandler& handler);

// Values as the loader stores them, up to the first zero character (a value is a C string):
// character and entity references replaced, CR LF and CR as LF; in attribute values, tab, LF
// and CR LF become one blank each. `out` is replaced.
void DecodeAttribute(std::string_view raw, std::string& out);
void DecodePcdata(std::string_view raw, std::string& out);
void DecodeCdata(std::string_view raw, std::string& out);

} // namespace dz::xml
