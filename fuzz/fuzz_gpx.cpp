// The GPX reader on arbitrary bytes against a pugixml document of the whole text: where both
// parsers take the text and it declares no document type, both give the same points and the same
// time error. A refusal names a place in the text. And the text read in parts, cut at places drawn
// from its bytes, gives exactly what the reading of the whole gives. A difference aborts.
#include "GpxDomReference.h"
#include "gps/GpxReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Outcome {
    bool xmlError = false;
    std::string message; // of the refusal or of the time error
    dz::GpxPoints points;
};

template <class Read> Outcome Run(Read read) {
    Outcome o;
    try {
        o.points = read();
    } catch (const dz::EFileFormatError& e) {
        o.xmlError = true;
        o.message = e.what();
    } catch (const dz::EConvertError& e) {
        o.message = e.what();
        if (o.message.empty()) std::abort();
    }
    return o;
}

// "fuzz.gpx: <message> (line L, column C)" with L and C from 1 on.
bool NamesAPlace(const std::string& message) {
    const size_t at = message.rfind(" (line ");
    unsigned long line = 0, column = 0;
    return message.rfind("fuzz.gpx: ", 0) == 0 && at != std::string::npos &&
           std::sscanf(message.c_str() + at, " (line %lu, column %lu)", &line, &column) == 2 && line >= 1 &&
           column >= 1 && message.back() == ')';
}

bool Same(const Outcome& a, const Outcome& b) {
    return a.xmlError == b.xmlError && a.message == b.message &&
           dz::reference::SamePoints(a.points.Waypoints, b.points.Waypoints) &&
           dz::reference::SamePoints(a.points.TrackPoints, b.points.TrackPoints);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome got = Run([&] { return dz::ReadGpxPoints(bytes, "fuzz.gpx"); });
    if (got.xmlError && !NamesAPlace(got.message)) std::abort();

    std::vector<uint64_t> from;
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    for (int i = 0; i < 3 && size > 1; ++i) {
        hash = hash * 6364136223846793005ull + 1442695040888963407ull;
        from.push_back(1 + (hash >> 33) % (size - 1));
    }
    std::sort(from.begin(), from.end());
    if (!Same(Run([&] { return dz::ReadGpxPointsInParts(bytes, "fuzz.gpx", from); }), got)) std::abort();
    const Outcome want = Run([&] { return dz::reference::ReadGpxPointsByDom(bytes); });
    if (got.xmlError || want.xmlError || dz::reference::MayHaveDocumentType(bytes)) return 0;
    if (got.message != want.message ||
        !dz::reference::SamePoints(got.points.Waypoints, want.points.Waypoints) ||
        !dz::reference::SamePoints(got.points.TrackPoints, want.points.TrackPoints))
        std::abort();
    return 0;
}
