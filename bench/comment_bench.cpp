// Comment labels on the graph: a label shows a bounded part of its comment, so one huge comment
// costs what a short one costs, and many long comments cost what their shown lines cost.
#include "base/DateTime.h"
#include "recording/Recording.h"
#include "viewer/GraphPaint.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// `rows` samples a second apart of two channels, in full view.
std::unique_ptr<dz::TRecording> MakeRecording(int32_t rows) {
    auto rec = std::make_unique<dz::TRecording>();
    rec->InitDefaultColors(1);
    for (int32_t i = 0; i < rows; ++i) rec->Times.push_back(40969.0 + i * dz::OneSecond);
    for (int c = 0; c < 2; ++c) {
        auto k = std::make_unique<dz::TChannel>("Kanal " + std::to_string(c + 1), "EB"[c]);
        k->SetSampleCount(rows);
        for (int32_t i = 0; i < rows; ++i)
            k->Values[static_cast<size_t>(i)] = static_cast<float>((i * (c + 3)) % 17);
        k->Color = rec->DefaultColors[static_cast<size_t>(c)];
        rec->Channels.push_back(std::move(k));
        rec->ChannelShown[static_cast<size_t>(c)] = true;
    }
    rec->ViewStart = 0;
    rec->ViewEnd = rows - 1;
    rec->SelectedChannel = 0;
    return rec;
}

// Words as a device or a person writes them: every blank starts a new line of the label.
std::string Words(size_t bytes, uint32_t seed) {
    std::string s;
    s.reserve(bytes + 16);
    while (s.size() < bytes) s += "Messpunkt " + std::to_string(seed++ % 100000) + " ";
    s.resize(bytes);
    return s;
}

// Paints the graph as the batch tool renders it. Label sizes are measured once per text and font
// and kept; the comments' first byte and the font change from one paint to the next, so that every
// paint measures afresh, as a new process does.
int PaintOnce(dz::TRecording& rec, QImage& img, uint32_t pass) {
    for (dz::TDisplayedComment& c : rec.Comments) c.Text[1] = static_cast<char>('A' + pass % 26);
    dz::GraphState s;
    s.Rec = &rec;
    s.Screen = false;
    QPainter p(&img);
    // Another font every other paint: nothing measured before is known.
    QFont font = p.font();
    font.setPointSizeF(9 + (pass % 2) * 0.001);
    p.setFont(font);
    const dz::GraphResult r = dz::PaintGraph(p, img.rect(), s);
    int labels = 0;
    for (const dz::TRect& b : r.CommentBoxes) labels += b.Right - b.Left > 8 ? 1 : 0;
    return labels;
}

// A small log with one comment of range(0) MB in the middle (0: none).
void BM_GraphWithOneHugeComment(benchmark::State& state) {
    auto rec = MakeRecording(1000);
    const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
    if (bytes > 0) rec->Comments.push_back({"C" + Words(bytes, 1), dz::TRect{}, 500});
    QImage img(1000, 600, QImage::Format_RGB32);
    uint32_t pass = 0;
    for (auto _ : state) benchmark::DoNotOptimize(PaintOnce(*rec, img, pass++));
}
BENCHMARK(BM_GraphWithOneHugeComment)->Arg(0)->Arg(4)->Arg(100)->Unit(benchmark::kMillisecond);

// 50,000 comments of 300 characters on the report's graph (860 pixels): most become marks.
void BM_GraphWith50000LongComments(benchmark::State& state) {
    auto rec = MakeRecording(100000);
    for (int32_t i = 1; i < 100000; i += 2) rec->Comments.push_back({"C" + Words(300, i), dz::TRect{}, i});
    QImage img(860, 480, QImage::Format_RGB32);
    uint32_t pass = 0;
    int labels = 0;
    for (auto _ : state) labels = PaintOnce(*rec, img, pass++);
    state.counters["labels_drawn"] = labels;
}
BENCHMARK(BM_GraphWith50000LongComments)->Unit(benchmark::kMillisecond);

} // namespace
