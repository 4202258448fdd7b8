#include "gps/KmlDocument.h"

#include "base/AtomicFile.h"
#include "base/Conversions.h"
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
        if (ch && (shown || o.AllChannels))
            pos.AddChannelLine(*ch, ch->Color, rec.Times, o.TimeShift, o.TimeStep, o.ValueChoice, o.Scaling);
    }
    pos.AddCommentPoints(rec.Comments, rec.Times, o.TimeShift);
}

TGpsTrack::TGpsTrack(const std::string& name) : Document(std::make_unique<pugi::xml_document>()) {
    pugi::xml_node decl = Document->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node kml = Document->append_child("kml");
    kml.append_attribute("xmlns") = KmlNamespace;
    pugi::xml_node doc = kml.append_child("Document");
    AddTextChild(doc, "name", XmlSafeText(name));
}

pugi::xml_node TGpsTrack::DocumentNode() const {
    return Document->child("kml").child("Document");
}

namespace {

// The points of a channel's line, bucket by bucket: every sample that is valid counts into the
// bucket, and a sample at or after the bucket's end closes it with one point. Counting the
// points and writing them walk the same way.
class LineCursor {
public:
    LineCursor(const TChannel& kanal, const SampleArray<TDateTime>& times, double timeStep,
               int32_t valueChoice)
        : kanal_(kanal), times_(times), count_(std::min(kanal.Values.size(), times.size())),
          timeStep_(timeStep), valueChoice_(valueChoice) {
        if (count_ > 0) next_ = tmax_ = tmin_ = times[0];
    }

    // Walks on until `limit` more points were made or the samples end; point(t, value) for each.
    template <class F> size_t Next(size_t limit, F point) {
        size_t made = 0;
        while (made < limit && k_ < count_) {
            const size_t k = k_++;
            if (k < kanal_.Invalid.size() && kanal_.Invalid[k] != 0) continue;
            const double v = kanal_.Values[k];
            if (!std::isfinite(v)) continue; // has no height; counts like an invalid sample
            const TDateTime tk = times_[k];
            if (v > vmax_) {
                vmax_ = v;
                tmax_ = tk;
                maxSet_ = true;
            }
            if (v < vmin_) {
                vmin_ = v;
                tmin_ = tk;
                minSet_ = true;
            }
            sum_ += v;
            ++n_;
            if (tk < next_) continue;

            if (valueChoice_ == 0)
                point(minSet_ ? tmin_ : tk, vmin_); // no sample of this bucket set the minimum: its last
            else if (valueChoice_ == 2)
                point(tk - timeStep_ / 2, sum_ / n_);
            else
                point(maxSet_ ? tmax_ : tk, vmax_);
            ++made;
            next_ += timeStep_;
            vmax_ = 0;
            vmin_ = 2147483647.0;
            sum_ = 0;
            n_ = 0;
            maxSet_ = minSet_ = false;
        }
        return made;
    }

private:
    const TChannel& kanal_;
    const SampleArray<TDateTime>& times_;
    const size_t count_;
    const double timeStep_;
    const int32_t valueChoice_;
    size_t k_ = 0;
    double next_ = 0;
    double vmax_ = 0, vmin_ = 2147483647.0, sum_ = 0;
    TDateTime tmax_ = 0, tmin_ = 0;
    bool maxSet_ = false, minSet_ = false;
    int32_t n_ = 0;
};

constexpr std::string_view EmptyCoordinates = "<coordinates />";

// A placemark of a comment pin, printed once per pin with new values.
class PinPrinter {
public:
    PinPrinter() {
        pugi::xml_node pm = doc_.append_child("Placemark");
        name_ = pm.append_child("name").append_child(pugi::node_pcdata);
        coordinates_ = pm.append_child("Point").append_child("coordinates").append_child(pugi::node_pcdata);
    }
    void Print(pugi::xml_writer& out, const TGpsTrack& pos, std::string_view name, TDateTime when) {
        double lat, lon;
        pos.GetPosition(when, lat, lon);
        const std::string coordinates = FloatToStrExp15(lon, '.') + "," + FloatToStrExp15(lat, '.');
        if (!name_.set_value(name.data(), name.size()) || !coordinates_.set_value(coordinates.c_str()))
            throw std::bad_alloc();
        doc_.first_child().print(out, "\t", pugi::format_default, pugi::encoding_utf8, 2);
    }

private:
    pugi::xml_document doc_;
    pugi::xml_node name_, coordinates_;
};

} // namespace

void TGpsTrack::AddChannelLine(const TChannel& kanal, TColor farbe, const SampleArray<TDateTime>& times,
                               double timeShift, double timeStep, int32_t valueChoice, double scaling) {
    const std::string h = ColorHex(farbe);
    const std::string id = "Stil" + h;
    pugi::xml_node doc = DocumentNode();

    // KML wants every style of a document before its first feature, and an id only once:
    // channels of the same colour share one style. The placemarks are written after all styles.
    bool haveStyle = false;
    for (pugi::xml_node child : doc.children("Style"))
        if (id == child.attribute("id").value()) haveStyle = true;
    if (!haveStyle) {
        pugi::xml_node style = doc.append_child("Style");
        style.append_attribute("id") = id.c_str();
        pugi::xml_node ls = style.append_child("LineStyle");
        AddTextChild(ls, "color", "FF" + h);
        AddTextChild(ls, "width", "1");
        AddTextChild(style.append_child("PolyStyle"), "color", "80" + h);
    }

    const size_t points =
        LineCursor(kanal, times, timeStep, valueChoice).Next(SIZE_MAX, [](double, double) {});
    // Made in place: GCC 12 at -O2 takes a moved variant temporary for uninitialised.
    features_.emplace_back(std::in_place_type<KmlLine>,
                           KmlLine{&kanal, &times, timeShift, timeStep, scaling, valueChoice,
                                   XmlSafeText(kanal.DisplayName()), "#" + id, points});
}

void TGpsTrack::AddCommentPoint(const std::string& name, double timeShift, TDateTime when) {
    features_.emplace_back(std::in_place_type<KmlPin>, KmlPin{XmlSafeText(name), when - timeShift});
}

void TGpsTrack::AddCommentPoints(const std::vector<TDisplayedComment>& comments,
                                 const SampleArray<TDateTime>& times, double timeShift) {
    features_.emplace_back(std::in_place_type<KmlCommentPins>, KmlCommentPins{&comments, &times, timeShift});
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

void Write(pugi::xml_writer& out, std::string_view text) {
    out.write(text.data(), text.size());
}

} // namespace

void TGpsTrack::WriteLine(pugi::xml_writer& out, const KmlLine& line) const {
    // The placemark as pugixml writes it, with its coordinates put in between.
    pugi::xml_document scratch;
    pugi::xml_node pm = scratch.append_child("Placemark");
    AddTextChild(pm, "name", line.name);
    AddTextChild(pm, "styleUrl", line.styleUrl);
    pugi::xml_node ls = pm.append_child("LineString");
    AddTextChild(ls, "extrude", "1");
    AddTextChild(ls, "tessellate", "1");
    AddTextChild(ls, "altitudeMode", "relativeToGround");
    ls.append_child("coordinates");
    StringWriter placemark;
    pm.print(placemark, "\t", pugi::format_default, pugi::encoding_utf8, 2);
    // Names are escaped, so the empty element is the only one of its kind.
    const size_t at = placemark.text.find(EmptyCoordinates);
    const std::string_view before = std::string_view(placemark.text).substr(0, at);
    const std::string_view after = std::string_view(placemark.text).substr(at + EmptyCoordinates.size());

    LineCursor cursor(*line.kanal, *line.times, line.timeStep, line.valueChoice);
    std::string text;
    char buf[128];
    // As many placemarks as were counted: a full last one is followed by an empty one.
    for (size_t left = line.points;; left -= KmlLinesPerPlacemark) {
        text.clear();
        cursor.Next(KmlLinesPerPlacemark, [&](TDateTime t, double value) {
            double lat, lon;
            GetPosition(t - line.timeShift, lat, lon);
            char* p = FormatKmlNumberTo(lon, buf);
            *p++ = ',';
            p = FormatKmlNumberTo(lat, p);
            *p++ = ',';
            p = FormatKmlNumberTo(line.scaling * value, p);
            *p++ = '\r';
            *p++ = '\n';
            text.append(buf, static_cast<size_t>(p - buf));
        });
        Write(out, before);
        if (text.empty()) {
            Write(out, EmptyCoordinates);
        } else {
            Write(out, "<coordinates>");
            Write(out, text);
            Write(out, "</coordinates>");
        }
        Write(out, after);
        if (left < static_cast<size_t>(KmlLinesPerPlacemark)) break;
    }
}

void TGpsTrack::WriteKml(pugi::xml_writer& out) const {
    // The declaration, the kml element and Document as pugixml writes them; Document's name and
    // styles from the document, then the placemarks.
    Document->first_child().print(out, "\t", pugi::format_default, pugi::encoding_utf8, 0);
    Write(out, std::string("<kml xmlns=\"") + KmlNamespace + "\">\n\t<Document>\n");
    for (pugi::xml_node child : DocumentNode().children())
        child.print(out, "\t", pugi::format_default, pugi::encoding_utf8, 2);
    PinPrinter pins;
    for (const KmlFeature& f : features_) {
        if (const auto* line = std::get_if<KmlLine>(&f)) {
            WriteLine(out, *line);
        } else if (const auto* pin = std::get_if<KmlPin>(&f)) {
            pins.Print(out, *this, pin->name, pin->when);
        } else {
            const auto& c = std::get<KmlCommentPins>(f);
            for (const TDisplayedComment& comment : *c.comments) {
                if (comment.Text.empty() || comment.Index < 0 ||
                    static_cast<size_t>(comment.Index) >= c.times->size())
                    continue;
                pins.Print(out, *this, XmlSafeText(CommentPinName(comment.Text)),
                           (*c.times)[static_cast<size_t>(comment.Index)] - c.timeShift);
            }
        }
    }
    Write(out, "\t</Document>\n</kml>\n");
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
