#include "gps/KmlDocument.h"

#include "base/Conversions.h"
#include "base/FileUtil.h"
#include "gps/KmlNames.h"
#include "gps/KmlNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <pugixml.hpp>

namespace dz {

namespace {

constexpr const char* KmlNamespace = "http://www.opengis.net/kml/2.2";

std::string ColorHex(TColor farbe) {
    // Colours are 24-bit; KML wants exactly four bytes with the alpha in front.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(farbe & 0xFFFFFFu));
    return buf;
}

void SetText(pugi::xml_node node, std::string_view text) {
    if (!node.append_child(pugi::node_pcdata).set_value(text.data(), text.size())) throw std::bad_alloc();
}

pugi::xml_node AddTextChild(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node n = parent.append_child(name);
    SetText(n, text);
    return n;
}

} // namespace

bool CanExportKml(const TRecording& rec, const TGpsTrack& pos) {
    return !rec.Times.empty() && pos.TimedTrack().size() >= 2;
}

void AddRecordingToKml(TGpsTrack& pos, const TRecording& rec, const KmlExportOptions& o) {
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) {
        const TChannel* ch = rec.Channel(i);
        bool shown = i < MaxChannels && rec.ChannelShown[static_cast<size_t>(i)];
        if (ch && (shown || o.AlleKanaele))
            pos.AddKanalLinie(*ch, ch->Color, rec.Times, o.Zeitverschiebung, o.Zeitschritt, o.Wertauswahl,
                              o.Skalierung);
    }
    for (const TDisplayedComment& c : rec.Comments) {
        if (c.Text.empty() || c.Index < 0 || c.Index >= rec.SampleCount()) continue;
        pos.AddKommentarPunkt(KommentarPinName(c.Text), o.Zeitverschiebung,
                              rec.Times[static_cast<size_t>(c.Index)]);
    }
}

TGpsTrack::TGpsTrack(const std::string& name) : Dokument(std::make_unique<pugi::xml_document>()) {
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
    const size_t count = std::min(kanal.Values.size(), zeiten.size());
    // A line holds at most three numbers of 24 characters, two commas and CR LF.
    constexpr size_t MaxLineBytes = 80;
    auto begin = [&](size_t k) {
        coordinateText_.BeginText(std::min<size_t>(count - k, KmlLinesPerPlacemark) * MaxLineBytes);
    };
    auto flush = [&]() {
        line.append_child("coordinates");
        lineCoordinates_.push_back(coordinateText_.EndText());
    };
    begin(0);
    if (count == 0) {
        flush();
        return;
    }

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
            t = minSet ? tmin : tk; // no sample of this bucket set the minimum: its last sample
        } else if (wertauswahl == 2) {
            value = sum / n;
            t = tk - zeitschritt / 2;
        } else {
            value = vmax;
            t = maxSet ? tmax : tk;
        }
        double lat, lon;
        GetPosition(t - zeitverschiebung, lat, lon);
        char* p = FormatKMLZahlTo(lon, buf);
        *p++ = ',';
        p = FormatKMLZahlTo(lat, p);
        *p++ = ',';
        p = FormatKMLZahlTo(skalierung * value, p);
        *p++ = '\r';
        *p++ = '\n';
        coordinateText_.Append(buf, static_cast<size_t>(p - buf));
        if (++lineCount == KmlLinesPerPlacemark) {
            flush();
            lineCount = 0;
            line = newLine();
            begin(k + 1);
        }
        next += zeitschritt;
        vmax = 0;
        vmin = 2147483647.0;
        sum = 0;
        n = 0;
        maxSet = minSet = false;
    }
    flush();
}

void TGpsTrack::AddKommentarPunkt(const std::string& name, double zeitverschiebung, TDateTime zeit) {
    double lat, lon;
    GetPosition(zeit - zeitverschiebung, lat, lon);
    pugi::xml_node pm = DocumentNode().append_child("Placemark");
    AddTextChild(pm, "name", XmlSafeText(name));
    AddTextChild(pm.append_child("Point"), "coordinates",
                 FloatToStrExp15(lon, '.') + "," + FloatToStrExp15(lat, '.'));
}

namespace {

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

void KmlCoordinatesJoiner::write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    const char* end = p + size;
    const char* pending = p; // start of the bytes of this chunk not yet passed on
    for (const char* q = p; q < end; ++q) {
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
            if (matched_ > inThisChunk) out_.write(Token, matched_ - inThisChunk);
            matched_ = *q == Token[0] ? 1 : 0;
        }
    }
    // A token may continue in the next chunk: hold its start back.
    const char* keepFrom = end - std::min<size_t>(matched_, static_cast<size_t>(end - pending));
    if (keepFrom > pending) out_.write(pending, static_cast<size_t>(keepFrom - pending));
}

void KmlCoordinatesJoiner::Finish() {
    if (matched_ > 0) out_.write(Token, matched_);
    matched_ = 0;
}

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

std::string TGpsTrack::SaveToString() const {
    StringWriter w;
    WriteKml(w);
    return std::move(w.text);
}

} // namespace dz
