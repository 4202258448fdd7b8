#pragma once
// A recording written out whole, one line per part, numbers to the last bit: two recordings are
// the same when their dumps are, and Changes names the lines that differ.
#include "recording/Recording.h"

#include <sstream>
#include <string>

namespace dz::test {

inline std::string Dump(const TRecording& rec) {
    std::ostringstream out;
    out << std::hexfloat;
    out << "file " << rec.FileName << " title " << rec.Title << " peak " << rec.PeakMode << " view "
        << rec.ViewStart << ' ' << rec.ViewEnd << " selected " << rec.SelectedChannel << " modified "
        << rec.Modified << "\nshown ";
    for (bool shown : rec.ChannelShown) out << shown;
    out << "\ndefault colours";
    for (TColor c : rec.DefaultColors) out << ' ' << c;
    out << "\ntimes";
    for (TDateTime t : rec.Times) out << ' ' << t;
    for (const auto& c : rec.Channels) {
        const TChannelStatParams& p = c->StatParams;
        const TChannelStats& s = c->Stats;
        out << "\nchannel " << c->Name << ' ' << c->UnitCode << ' ' << c->UnitText << ' ' << c->Color
            << " ok " << c->StatsOK << " params " << p.FromIndex << ' ' << p.ToIndex << ' ' << p.Columns
            << ' ' << p.KritWert << ' ' << p.KritArt << " computed " << s.Computed.FromIndex << ' '
            << s.Computed.ToIndex << ' ' << s.Computed.Columns << ' ' << s.Computed.KritWert << ' '
            << s.Computed.KritArt << " stats " << s.Min << ' ' << s.Max << ' ' << s.Mean << ' ' << s.StdDev
            << ' ' << s.P95 << ' ' << s.BinWidth << ' ' << s.EdgesPerHour << ' ' << s.PeakMean << ' '
            << c->SampleInterval << " histogram";
        for (int32_t h : s.Histo) out << ' ' << h;
        out << " edges ";
        for (uint8_t e : s.EdgeMarks) out << int(e);
        // Children by their place in the recording: a link to a channel that is no member shows as -1.
        out << " children";
        for (const TChannel* child : c->Children) out << ' ' << rec.IndexOf(child);
        out << "\n  values";
        for (float v : c->Values) out << ' ' << v;
        out << "\n  invalid ";
        for (uint8_t i : c->Invalid) out << int(i);
    }
    for (const auto& cm : rec.Comments)
        out << "\ncomment " << cm.Index << ' ' << cm.Text << " box " << cm.Box.Left << ',' << cm.Box.Top
            << ',' << cm.Box.Right << ',' << cm.Box.Bottom;
    for (const auto& n : rec.AudioNotes)
        if (n)
            out << "\nnote " << n->FileName << ' ' << n->Index << ' ' << n->StartTime << ' ' << n->EndTime
                << " box " << n->Box.Left << ',' << n->Box.Top << ',' << n->Box.Right << ',' << n->Box.Bottom;
    return out.str();
}

// The lines that differ between two dumps (a whole dump is too long to read in a failure).
inline std::string Changes(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    std::string changes, la, lb;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, la)),
                   moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return changes;
        if (!moreA || !moreB || la != lb)
            changes += "- " + (moreA ? la : "") + "\n+ " + (moreB ? lb : "") + "\n";
    }
}

} // namespace dz::test
