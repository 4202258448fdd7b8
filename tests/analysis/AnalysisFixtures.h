#pragma once
// Small recordings for the analysis tests.
#include "base/DateTime.h"
#include "recording/Recording.h"

#include <memory>
#include <string>
#include <vector>

namespace dz::testing {

// A channel with the given samples (all valid).
inline std::unique_ptr<TChannel> MakeChannel(const std::string& name, char unit, std::vector<float> values) {
    auto k = std::make_unique<TChannel>(name, unit);
    k->Values.assign(values.begin(), values.end());
    k->Invalid.assign(k->Values.size(), 0);
    return k;
}

// A recording of `samples` time stamps `secondsApart` seconds apart, fixed default colours,
// the view on the whole recording.
inline TRecording MakeRecording(int samples, double secondsApart = 1.0) {
    TRecording rec;
    rec.InitDefaultColors(1);
    for (int i = 0; i < samples; ++i) rec.Times.push_back(45000.0 + i * secondsApart / 86400.0);
    rec.ViewStart = 0;
    rec.ViewEnd = samples - 1;
    return rec;
}

inline TChannel& AddChannel(TRecording& rec, const std::string& name, char unit, std::vector<float> values) {
    rec.Channels.push_back(MakeChannel(name, unit, std::move(values)));
    return *rec.Channels.back();
}

// Runs the statistics of k over values[from..to] with `columns` marker columns.
inline void Compute(TChannel& k, int from, int to, int columns, double interval = 1.0 / 86400) {
    k.StatParams.FromIndex = from;
    k.StatParams.ToIndex = to;
    k.StatParams.Columns = columns;
    k.SampleInterval = interval;
    k.CalcStats();
}

} // namespace dz::testing
