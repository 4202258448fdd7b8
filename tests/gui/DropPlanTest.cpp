// Dropped files: which kind each path is and where it goes.
#include "gui/DropPlan.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(DropPlan, KindsOfDroppedPaths) {
    const struct {
        const char* path;
        bool file;
        DroppedKind kind;
    } cases[] = {
        {"/a/room.4PM", true, DroppedKind::MultiPoint}, {"/a/room.9pm", true, DroppedKind::MultiPoint},
        {"/a/walk.gpx", true, DroppedKind::Track},      {"/a/walk.GPX", true, DroppedKind::Track},
        {"/a/log.txt", true, DroppedKind::Log},         {"/a/log.zlg", true, DroppedKind::Log},
        {"/a/report.pdf", true, DroppedKind::Log}, // the reader says what it is
        {"/a/log\xE9.txt", true, DroppedKind::Log},     {"/a/folder.4PM", false, DroppedKind::NotAFile},
        {"/a/gone.txt", false, DroppedKind::NotAFile},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfDroppedPath(c.path, c.file), c.kind) << c.path;
}

TEST(DropPlan, AsOnTheCommandLine) {
    const auto isFile = [](const std::string& p) { return p.find("folder") == std::string::npos; };
    DropPlan plan = PlanDrop({"/a.txt", "/r1.4PM", "/walk.gpx", "/b.txt", "/folder", "/r2.6PM", "/other.gpx"},
                             isFile, true);
    EXPECT_EQ(plan.MultiPoint, (std::vector<std::string>{"/r1.4PM", "/r2.6PM"}));
    EXPECT_EQ(plan.Log, "/b.txt"); // the last log
    EXPECT_EQ(plan.Track, "/walk.gpx");
    EXPECT_EQ(plan.NotFiles, (std::vector<std::string>{"/folder"}));
    // Without a recording to export, a track is offered to the reader like any file.
    plan = PlanDrop({"/walk.gpx"}, isFile, false);
    EXPECT_EQ(plan.Log, "/walk.gpx");
    EXPECT_EQ(plan.Track, "");
    plan = PlanDrop({}, isFile, true);
    EXPECT_TRUE(plan.MultiPoint.empty() && plan.Log.empty() && plan.Track.empty() && plan.NotFiles.empty());
}

} // namespace
} // namespace dz
