// Any GPX text that loads, exported with a small recording made from the same bytes (its channel
// names and comments are slices of them), must give a well-formed KML document.
#include "gps/GpsTrack.h"
#include "gps/KmlDocument.h"
#include "recording/Recording.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace {

// Numbers drawn from the input, the same for the same input.
class Draw {
public:
    explicit Draw(std::string_view bytes) : bytes_(bytes) {
        for (unsigned char c : bytes) state_ = (state_ ^ c) * 1099511628211ull;
    }
    uint32_t Next(uint32_t n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>((state_ >> 33) % n);
    }
    // A piece of the input, markup and broken UTF-8 included.
    std::string Slice(size_t maxLength) {
        if (bytes_.empty()) return {};
        const size_t at = Next(static_cast<uint32_t>(bytes_.size()));
        return std::string(bytes_.substr(at, Next(static_cast<uint32_t>(maxLength) + 1)));
    }

private:
    std::string_view bytes_;
    uint64_t state_ = 14695981039346656037ull;
};

// Only characters XML allows, in valid UTF-8: pugixml alone would take other bytes too.
bool XmlCharacters(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        const size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                           : c >= 0xE0 && c <= 0xEF ? 3
                           : c >= 0xF0 && c <= 0xF4 ? 4
                                                    : 0;
        if (len == 0 || i + len > s.size()) return false;
        uint32_t cp = c & (len == 2 ? 0x1Fu : len == 3 ? 0x0Fu : 0x07u);
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += len;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Draw draw(bytes);
    auto pos = std::make_unique<dz::TGpsTrack>(draw.Slice(12));
    try {
        pos->LoadGPXData(bytes, "fuzz.gpx");
    } catch (const std::exception&) {
        return 0;
    }

    // A recording across the track and a bit beyond, or anywhere when it has no time.
    const auto& track = pos->TimedTrack();
    const double a = track.empty() ? 45000 : track.front().Time;
    const double b = track.empty() ? 45001 : track.back().Time;
    dz::TRecording rec;
    rec.FileName = "fuzz.txt";
    const int samples = static_cast<int>(draw.Next(40));
    for (int k = 0; k < samples; ++k)
        rec.Times.push_back(a + (b - a) * (static_cast<int>(draw.Next(60)) - 10) / 40.0);
    const float odd[] = {0.0f, -1.5f, 1e30f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (int c = static_cast<int>(draw.Next(3)); c >= 0; --c) {
        auto ch = std::make_unique<dz::TChannel>(draw.Slice(10), 'E');
        ch->SetSampleCount(samples);
        for (int k = 0; k < samples; ++k) {
            const uint32_t r = draw.Next(16);
            ch->Values[static_cast<size_t>(k)] = r < 5 ? odd[r] : static_cast<float>(r);
            ch->Invalid[static_cast<size_t>(k)] = draw.Next(8) == 0;
        }
        ch->Color = draw.Next(0x1000000);
        rec.Channels.push_back(std::move(ch));
    }
    for (int i = static_cast<int>(draw.Next(4)); i > 0; --i)
        rec.Comments.push_back({draw.Slice(20), {}, static_cast<int32_t>(draw.Next(samples + 2)) - 1});
    for (size_t i = 0; i < rec.Channels.size(); ++i) rec.ChannelShown[i] = draw.Next(2) == 0;

    dz::KmlExportOptions o;
    o.AllChannels = draw.Next(2) == 0;
    o.ValueChoice = static_cast<int32_t>(draw.Next(3));
    o.Scaling = std::pow(10.0, static_cast<int>(draw.Next(9)) - 4);
    o.TimeStep = (b - a) / (1 + draw.Next(30));
    o.TimeShift = (b - a) * (static_cast<int>(draw.Next(5)) - 2) / 4;
    dz::AddRecordingToKml(*pos, rec, o);
    pos->AddCommentPoint(draw.Slice(20), 0, a);

    const std::string kml = pos->SaveToString();
    pugi::xml_document doc;
    // Texts are made fit for XML before pugixml writes them, so it never needs a character
    // reference, which could name a character XML does not allow.
    if (!XmlCharacters(kml) || kml.find("&#") != std::string::npos ||
        !doc.load_buffer(kml.data(), kml.size()) || !doc.child("kml").child("Document"))
        std::abort();
    return 0;
}
