/*
 * Builds a KML document from a recording and a GPS track: channel values become height lines, and
 * comments become pins. TGpsTrack holds a pugixml document. AddKanalLinie adds one style per
 * colour before the first placemark, then placemarks whose coordinates elements stay empty; their
 * text is built in coordinateText_ and each ended text is pushed to lineCoordinates_. WriteKml
 * saves the document through KmlCoordinatesJoiner, which fills each empty coordinates element, in
 * document order, with the next kept text, so pushes and empty elements must stay in step. Numbers
 * come from FormatKMLZahlTo, and names pass through XmlSafeText.
 */
#include "gps/KmlBuilder.h"

#include "base/FileUtil.h"
#include "base/Conversions.h"
#include "base/TextHelpers.h"
#include "recording/CommentText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <pugixml.hpp>

namespace dz {

// Item i of this list must match SkalierungOfIndex(i).
const char* const SkalierungItems[9] = {"0.0001m", "0.001m", "0.01m", "0.1m",  "1m",
                                        "10m",     "100m",   "1000m", "10000m"};
// Item i of this list must match ZeitschrittOfIndex(i).
const char* const ZeitschrittItems[3] = {"10s", "1s", "0,1s"};

namespace {

constexpr const char* KmlNamespace = "http://www.opengis.net/kml/2.2";

// Every entry is exact in a double. FormatKMLZahlTo indexes it with 14 - e for e from -4 to 14, so
// with 0..18.
constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// The two characters at offset 2*k are the decimal digits of k, for k from 0 to 99.
const char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";


// The general form of the C library with the exponent written the way KML files of this
// program always had it: 'E', a '-' only when negative, no leading zeros.
char* FormatGeneralSlow(double a, char* p) {
    // Up to 15 significant digits, as in general notation. Example: 5e-05 is written as "5E-5" and
    // 1e+20 as "1E20". The check q + 1 < res.ptr keeps at least one exponent digit.
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::general, 15);
    for (char* q = buf; q < res.ptr; ++q) {
        if (*q != 'e') {
            *p++ = *q;
            continue;
        }
        *p++ = 'E';
        ++q;
        if (q < res.ptr && (*q == '-' || *q == '+')) {
            if (*q == '-') *p++ = '-';
            ++q;
        }
        while (q + 1 < res.ptr && *q == '0') ++q;
        while (q < res.ptr) *p++ = *q++;
        break;
    }
    return p;
}

// The result is six upper-case hex digits. Bits above 24 are dropped, and the buffer fits the six
// digits and the terminator.
std::string ColorHex(TColor farbe) {
    // Colours are 24-bit; KML wants exactly four bytes with the alpha in front.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(farbe & 0xFFFFFFu));
    return buf;
}

// A failed set_value raises std::bad_alloc instead of leaving the element without text.
void SetText(pugi::xml_node node, std::string_view text) {
    if (!node.append_child(pugi::node_pcdata).set_value(text.data(), text.size())) throw std::bad_alloc();
}

pugi::xml_node AddTextChild(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node n = parent.append_child(name);
    SetText(n, text);
    return n;
}

// The lines of a text as a string list reads them (CR LF, LF or CR end a line), joined by blanks.

} // namespace

// Any index outside 0..8 gives 1, for example -1 when nothing is selected.
double SkalierungOfIndex(int index) {
    static const double values[9] = {0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
    return index >= 0 && index < 9 ? values[index] : 1;
}

double ZeitschrittOfIndex(int index) {
    if (index == 0) return 10 / SecsPerDay;
    if (index == 1) return 1 / SecsPerDay;
    return 0.1 / SecsPerDay;
}

// NaN, zero (-0 as well, since it compares equal to 0), the sign and infinity are handled first.
// The fast path then only sees finite positive values.
char* FormatKMLZahlTo(double x, char* p) {
    if (std::isnan(x)) {
        std::memcpy(p, "NaN", 3);
        return p + 3;
    }
    if (x == 0) {
        *p++ = '0';
        return p;
    }
    double a = x;
    if (a < 0) {
        *p++ = '-';
        a = -a;
    }
    if (std::isinf(a)) {
        std::memcpy(p, "INF", 3);
        return p + 3;
    }
    // Fast path for the usual magnitudes: the 15 digits as one integer. The power of ten is
    // exact and fma gives the product's rounding error, so the fraction is known exactly enough
    // to round; a fraction at one half (a true tie) and every other case go the general way.
    if (a >= 1e-4 && a < 1e15) {
        int e;
        if (a >= 1) {
            e = 0;
            while (e < 14 && a >= Pow10[e + 1]) ++e;
        } else {
            // For a below 1, e is the exponent of its leading digit, so a lies in [10^e,
            // 10^(e+1)).
            e = a >= 1e-1 ? -1 : a >= 1e-2 ? -2 : a >= 1e-3 ? -3 : -4;
        }
        // This scale puts the product in [1e14, 1e15): fifteen digits before the point. Example: a
        // = 123.456 gives e = 2, scale 1e12 and product 123456000000000.
        const double scale = Pow10[14 - e];
        double product = a * scale;
        double error = std::fma(a, scale, -product); // product + error == a * scale exactly
        double whole = std::floor(product);
        double frac = (product - whole) + error;
        // A negative rounding error on a whole product makes frac negative; one unit is borrowed
        // from whole.
        if (frac < 0) {
            whole -= 1;
            frac += 1;
        }
        // Within 1e-9 of one half the rounding direction is not decided here, so these values take
        // the general path.
        if (std::fabs(frac - 0.5) > 1e-9) {
            uint64_t n = static_cast<uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
            // Rounding up can reach 1e15 (for example 999999999999999.6), so n is checked to still
            // have exactly fifteen digits.
            if (n >= 100000000000000ull && n < 1000000000000000ull) {
                // Four independent groups keep the divisions short and parallel.
                char d[16];
                // hi has seven digits, so h1 has at most three; h2, l1 and l2 have four each. That
                // makes 15 characters in d[0..14].
                const uint32_t hi = static_cast<uint32_t>(n / 100000000u),
                               lo = static_cast<uint32_t>(n % 100000000u);
                const uint32_t h1 = hi / 10000, h2 = hi % 10000, l1 = lo / 10000, l2 = lo % 10000;
                d[0] = static_cast<char>('0' + h1 / 100);
                std::memcpy(d + 1, DigitPairs + 2 * (h1 % 100), 2);
                std::memcpy(d + 3, DigitPairs + 2 * (h2 / 100), 2);
                std::memcpy(d + 5, DigitPairs + 2 * (h2 % 100), 2);
                std::memcpy(d + 7, DigitPairs + 2 * (l1 / 100), 2);
                std::memcpy(d + 9, DigitPairs + 2 * (l1 % 100), 2);
                std::memcpy(d + 11, DigitPairs + 2 * (l2 / 100), 2);
                std::memcpy(d + 13, DigitPairs + 2 * (l2 % 100), 2);
                // Trailing zeros are cut. d[0] is never '0' because n >= 1e14, so the loop stops
                // there at the latest.
                int last = 14;
                while (last > 0 && d[last] == '0') --last;
                // For e >= 0, e + 1 digits form the integer part. Example: "123456000000000" with
                // e = 2 gives "123" and then ".456".
                if (e >= 0) {
                    std::memcpy(p, d, static_cast<size_t>(e) + 1);
                    p += e + 1;
                    if (last > e) {
                        *p++ = '.';
                        std::memcpy(p, d + e + 1, static_cast<size_t>(last - e));
                        p += last - e;
                    }
                } else {
                    *p++ = '0';
                    *p++ = '.';
                    for (int z = 0; z < -e - 1; ++z) *p++ = '0';
                    std::memcpy(p, d, static_cast<size_t>(last) + 1);
                    p += last + 1;
                }
                return p;
            }
        }
    }
    // Values below 1e-4, values from 1e15 on, near-ties and out-of-range n all arrive here.
    return FormatGeneralSlow(a, p);
}

// 40 bytes cover the longest output of FormatKMLZahlTo.
std::string FormatKMLZahl(double x) {
    char buf[40];
    return std::string(buf, FormatKMLZahlTo(x, buf));
}

// ASCII bytes are copied, except control characters other than tab, LF and CR, which become
// blanks. A multi-byte sequence is copied only when its lead byte, its continuation bytes and its
// code point are all valid.
std::string XmlSafeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        // Lead bytes C0 and C1 are excluded, so two-byte overlong forms never count as valid.
        size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool valid = len > 0 && i + len <= s.size();
        // cp starts from the lead byte's payload bits; each continuation byte adds six bits. The
        // loop stops at the first byte that is not a continuation.
        uint32_t cp = len == 2 ? c & 0x1Fu : len == 3 ? c & 0x0Fu : c & 0x07u;
        for (size_t k = 1; valid && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (valid) {
            // Three-byte overlong forms, UTF-16 surrogates and U+FFFE/U+FFFF are refused. So are
            // four-byte forms outside U+10000..U+10FFFF.
            if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF))
                valid = false;
            if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) valid = false;
        }
        if (valid) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            // Older logs were written in the Windows code page; its letters read as Latin-1.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        }
    }
    return out;
}

// Text accepted by IsDrawnComment is replaced by its CommentLabelLines, joined by single blanks
// and trimmed. Any other text is returned unchanged. XML escaping is left to the caller.
std::string KommentarPinName(std::string_view text) {
    if (!IsDrawnComment(text)) return std::string(text);
    // The label's lines on one line.
    std::string joined;
    const std::vector<std::string> lines = CommentLabelLines(text);
    for (size_t i = 0; i < lines.size(); ++i) joined += (i ? " " : "") + lines[i];
    return std::string(Trim(joined));
}

// Example: "route.gpx" gives "route.kml", but "track.gpsx" gives "track.gpsx.kml".
std::string KmlNameForGpx(std::string_view gpxFileName) {
    // A name with a three-letter extension swaps it; any other name gets ".kml" added rather
    // than losing its last characters.
    if (ExtractFileExt(gpxFileName).size() == 4)
        return std::string(gpxFileName.substr(0, gpxFileName.size() - 3)) + "kml";
    return std::string(gpxFileName) + ".kml";
}

// With at least one audio note and a timed waypoint, the result is the first note's time minus the
// waypoint's time. Otherwise it is startZeit minus the first timed track point's time.
TDateTime ProposeTimeShift(TDateTime startZeit, const std::vector<TDateTime>& notizZeiten,
                           const TGpsTrack& pos) {
    const TGeoPos* wpt = pos.FirstTimedWegpunkt();
    if (!notizZeiten.empty() && wpt) return notizZeiten.front() - wpt->Zeit;
    const std::vector<TGeoPos>& track = pos.TimedTrack();
    if (track.empty()) return 0;
    double d = startZeit - track.front().Zeit;
    // An offset below one hour counts as none.
    if (std::fabs(d) < 1.0 / 24) return 0;
    double h = static_cast<double>(RoundClamped(24 * d));
    // d becomes whole hours only when the rounded value lies less than half an hour away. Example:
    // 2 h 06 min becomes 2 h. At an exact half hour, or when RoundClamped clamps, d stays as it
    // is.
    if (std::fabs(h / 24 - d) < 1.0 / 48) d = h / 24;
    return d;
}

// Null entries of AudioNotes are skipped.
std::vector<TDateTime> NotizZeitenOf(const TRecording& rec) {
    std::vector<TDateTime> out;
    out.reserve(rec.AudioNotes.size());
    for (const auto& note : rec.AudioNotes)
        if (note) out.push_back(note->StartTime);
    return out;
}

bool CanExportKml(const TRecording& rec, const TGpsTrack& pos) {
    return !rec.Times.empty() && pos.TimedTrack().size() >= 2;
}

void AddRecordingToKml(TGpsTrack& pos, const TRecording& rec, const KmlExportOptions& o) {
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) {
        const TChannel* ch = rec.Channel(i);
        // Channels from MaxChannels on have no ChannelShown entry; they are exported only with
        // AlleKanaele.
        bool shown = i < MaxChannels && rec.ChannelShown[static_cast<size_t>(i)];
        if (ch && (shown || o.AlleKanaele))
            pos.AddKanalLinie(*ch, ch->Color, rec.Times, o.Zeitverschiebung, o.Zeitschritt, o.Wertauswahl,
                              o.Skalierung);
    }
    for (const TDisplayedComment& c : rec.Comments) {
        // A comment is skipped when it has no text or its index lies outside the samples.
        if (c.Text.empty() || c.Index < 0 || c.Index >= rec.SampleCount()) continue;
        pos.AddKommentarPunkt(KommentarPinName(c.Text), o.Zeitverschiebung,
                              rec.Times[static_cast<size_t>(c.Index)]);
    }
}

// --- the document of TGpsTrack ---

TGpsTrack::TGpsTrack(const std::string& name) : Dokument(std::make_unique<pugi::xml_document>()) {
    // DocumentNode finds Document again by these names, so this structure must stay as built here.
    pugi::xml_node decl = Dokument->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node kml = Dokument->append_child("kml");
    kml.append_attribute("xmlns") = KmlNamespace;
    pugi::xml_node doc = kml.append_child("Document");
    AddTextChild(doc, "name", XmlSafeText(name));
}

pugi::xml_node TGpsTrack::DocumentNode() const {
    return Dokument->child("kml").child("Document");
}

// Each call adds one colour's style if missing, then placemarks of at most KmlLinesPerPlacemark
// coordinate lines. Each placemark pushes exactly one kept text.
void TGpsTrack::AddKanalLinie(const TChannel& kanal, TColor farbe, const std::vector<TDateTime>& zeiten,
                              double zeitverschiebung, double zeitschritt, int32_t wertauswahl,
                              double skalierung) {
    const std::string h = ColorHex(farbe);
    const std::string id = "Stil" + h;
    const std::string url = "#" + id;
    pugi::xml_node doc = DocumentNode();

    // KML wants every style of a document before its first feature, and an id only once:
    // channels of the same colour share one style.
    bool haveStyle = false;
    pugi::xml_node firstPlacemark;
    // A single pass finds both whether the style exists and the first placemark to insert a new
    // style in front of.
    for (pugi::xml_node child : doc.children()) {
        if (std::strcmp(child.name(), "Style") == 0 && id == child.attribute("id").value()) haveStyle = true;
        if (!firstPlacemark && std::strcmp(child.name(), "Placemark") == 0) firstPlacemark = child;
    }
    if (!haveStyle) {
        pugi::xml_node style =
            firstPlacemark ? doc.insert_child_before("Style", firstPlacemark) : doc.append_child("Style");
        style.append_attribute("id") = id.c_str();
        pugi::xml_node ls = style.append_child("LineStyle");
        AddTextChild(ls, "color", "FF" + h);
        AddTextChild(ls, "width", "1");
        AddTextChild(style.append_child("PolyStyle"), "color", "80" + h);
    }

    const std::string name = XmlSafeText(kanal.DisplayName());
    auto newLine = [&]() {
        pugi::xml_node pm = doc.append_child("Placemark");
        AddTextChild(pm, "name", name);
        AddTextChild(pm, "styleUrl", url);
        pugi::xml_node ls = pm.append_child("LineString");
        AddTextChild(ls, "extrude", "1");
        AddTextChild(ls, "tessellate", "1");
        AddTextChild(ls, "altitudeMode", "relativeToGround");
        return ls;
    };
    pugi::xml_node line = newLine();
    // Samples beyond the shorter of the two arrays are ignored.
    const size_t count = std::min(kanal.Values.size(), zeiten.size());
    // A line holds at most three numbers of 24 characters, two commas and CR LF.
    constexpr size_t MaxLineBytes = 80;
    auto begin = [&](size_t k) {
        // Reserves for the lines of this placemark. This is an upper bound, since skipped samples
        // make no line.
        coordinateText_.BeginText(std::min<size_t>(count - k, KmlLinesPerPlacemark) * MaxLineBytes);
    };
    // The element stays empty in the document. Its text is joined back in on writing, in the order
    // of these pushes.
    auto flush = [&]() {
        line.append_child("coordinates");
        lineCoordinates_.push_back(coordinateText_.EndText());
    };
    begin(0);
    // With no samples, one placemark is still added. Its kept text is empty, so the joiner writes
    // the empty element unchanged.
    if (count == 0) {
        flush();
        return;
    }

    // A bucket is closed by its first valid sample at or after next. Example with a 1 s step and
    // samples every 0.1 s from t0: the sample at t0 makes the first point alone, and the next ten
    // samples make the second.
    double next = zeiten[0];
    double vmax = 0, vmin = 2147483647.0, sum = 0;
    TDateTime tmax = zeiten[0], tmin = zeiten[0];
    bool maxSet = false, minSet = false;
    int32_t n = 0, lineCount = 0;
    char buf[128];
    for (size_t k = 0; k < count; ++k) {
        if (k < kanal.Invalid.size() && kanal.Invalid[k] != 0) continue;
        const double v = kanal.Values[k];
        if (!std::isfinite(v)) continue; // has no height; counts like an invalid sample
        const TDateTime tk = zeiten[k];
        if (v > vmax) {
            vmax = v;
            tmax = tk;
            maxSet = true;
        }
        if (v < vmin) {
            vmin = v;
            tmin = tk;
            minSet = true;
        }
        sum += v;
        ++n;
        if (tk < next) continue;

        double value;
        TDateTime t;
        if (wertauswahl == 0) {
            value = vmin;
            // Any Wertauswahl other than 0 or 2 takes the maximum. With only negative values in a
            // bucket, vmax stays 0 and the bucket's last time is used.
            t = minSet ? tmin : tk; // no sample of this bucket set the minimum: its last sample
        } else if (wertauswahl == 2) {
            value = sum / n;
            t = tk - zeitschritt / 2;
        } else {
            value = vmax;
            t = maxSet ? tmax : tk;
        }
        double lat, lon;
        // GetPosition expects GPS time, so the recording's clock minus the shift.
        GetPosition(t - zeitverschiebung, lat, lon);
        char* p = FormatKMLZahlTo(lon, buf);
        *p++ = ',';
        p = FormatKMLZahlTo(lat, p);
        *p++ = ',';
        p = FormatKMLZahlTo(skalierung * value, p);
        *p++ = '\r';
        *p++ = '\n';
        coordinateText_.Append(buf, static_cast<size_t>(p - buf));
        // When the points fill a placemark exactly, the last flush below adds an extra placemark
        // with empty coordinates.
        if (++lineCount == KmlLinesPerPlacemark) {
            flush();
            lineCount = 0;
            line = newLine();
            begin(k + 1);
        }
        // next moves by one step per point. After a gap longer than a step, each valid sample
        // closes a bucket until next catches up.
        next += zeitschritt;
        vmax = 0;
        vmin = 2147483647.0;
        sum = 0;
        n = 0;
        maxSet = minSet = false;
    }
    flush();
}

// The coordinates are set directly and are never empty, so the joiner passes them through. They
// carry no height.
void TGpsTrack::AddKommentarPunkt(const std::string& name, double zeitverschiebung, TDateTime zeit) {
    double lat, lon;
    GetPosition(zeit - zeitverschiebung, lat, lon);
    pugi::xml_node pm = DocumentNode().append_child("Placemark");
    AddTextChild(pm, "name", XmlSafeText(name));
    AddTextChild(pm.append_child("Point"), "coordinates",
                 FloatToStrExp15(lon, '.') + "," + FloatToStrExp15(lat, '.'));
}

namespace {

// SaveToFile calls Commit only after WriteKml returns, so an exception while writing skips it.
struct AtomicFileWriter : pugi::xml_writer {
    explicit AtomicFileWriter(AtomicFile& f) : file(f) {}
    void write(const void* data, size_t size) override { file.Write(data, size); }
    AtomicFile& file;
};

struct StringWriter : pugi::xml_writer {
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

} // namespace

// Scans the stream for Token across chunk boundaries. matched_ counts how many leading bytes of
// Token were seen so far; they may have arrived in an earlier chunk.
void KmlCoordinatesJoiner::write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    const char* end = p + size;
    const char* pending = p; // start of the bytes of this chunk not yet passed on
    for (const char* q = p; q < end; ++q) {
        // '<' occurs in Token only as its first byte, so restarting at 0 or 1 after a mismatch
        // misses no match.
        if (*q == Token[matched_]) {
            if (++matched_ < TokenLength) continue;
            // The whole token: pass on what came before it, then the filled element. Bytes of
            // the token held back from earlier chunks are dropped with it.
            const char* tokenStart = q + 1 - TokenLength;
            if (tokenStart > pending) out_.write(pending, static_cast<size_t>(tokenStart - pending));
            WriteFilled();
            pending = q + 1;
            matched_ = 0;
            continue;
        }
        if (matched_ > 0) {
            // Not the token after all: a part held back from the last chunk goes out first (the
            // part in this chunk still lies after `pending`).
            size_t inThisChunk = static_cast<size_t>(q - pending);
            // Example: a chunk ending in "<coord" holds six bytes back. If the next starts with
            // "inx", the 'x' sends "<coord" out from Token, while "in" is still passed on from
            // pending.
            if (matched_ > inThisChunk) out_.write(Token, matched_ - inThisChunk);
            matched_ = *q == Token[0] ? 1 : 0;
        }
    }
    // A token may continue in the next chunk: hold its start back.
    const char* keepFrom = end - std::min<size_t>(matched_, static_cast<size_t>(end - pending));
    if (keepFrom > pending) out_.write(pending, static_cast<size_t>(keepFrom - pending));
}

// Must be called after the last write, or a held-back partial token is lost.
void KmlCoordinatesJoiner::Finish() {
    if (matched_ > 0) out_.write(Token, matched_);
    matched_ = 0;
}

// next_ advances even when no text is left. Tokens beyond the kept texts are written back as empty
// elements.
void KmlCoordinatesJoiner::WriteFilled() {
    const std::string_view* text = next_ < texts_.size() ? &texts_[next_] : nullptr;
    ++next_;
    if (!text || text->empty()) {
        out_.write(Token, TokenLength);
        return;
    }
    out_.write("<coordinates>", 13);
    out_.write(text->data(), text->size());
    out_.write("</coordinates>", 14);
}

// The joiner sits between pugixml and out. Finish runs after save so that a trailing partial token
// reaches out.
void TGpsTrack::WriteKml(pugi::xml_writer& out) const {
    KmlCoordinatesJoiner joiner(out, lineCoordinates_);
    Dokument->save(joiner, "\t", pugi::format_default, pugi::encoding_utf8);
    joiner.Finish();
}

void TGpsTrack::SaveToFile(const std::string& fileName) const {
    AtomicFile f(fileName);
    AtomicFileWriter w(f);
    WriteKml(w);
    f.Commit();
}

// The whole document is built in memory, including every coordinate text.
std::string TGpsTrack::SaveToString() const {
    StringWriter w;
    WriteKml(w);
    return std::move(w.text);
}

} // namespace dz
