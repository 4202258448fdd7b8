// File names that are no valid UTF-8 (a Latin-1 "é" is the single byte E9): every window opens and
// writes them by their bytes and shows them with the byte escaped.
#include "app/StartWindow.h"
#include "app/StartWindowLogic.h"
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "support/ModalAnswer.h"
#include "support/SampleLog.h"
#include "support/TempDir.h"
#include "viewer/RecordingEdits.h"
#include "viewer/ViewerFiles.h"

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

namespace dz {
namespace {

const std::string& kLog = test::kThreeRowLog;

class ByteNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.valid());
        folder = tmp.file("d\xE9") + "/";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ConfiguratorWindow::UnattendedWriteDelay = std::chrono::milliseconds(10);
    }
    void TearDown() override { ConfiguratorWindow::UnattendedWriteDelay = savedDelay; }

    test::TempDir tmp;
    std::string folder; // itself no valid UTF-8
    const std::chrono::milliseconds savedDelay = ConfiguratorWindow::UnattendedWriteDelay;
};

TEST_F(ByteNames, StartOptionsOpenAndWriteByTheBytes) {
    const std::string log = folder + "log\xE9.txt";
    const std::string mpm = folder + "room\xE9.4PM";
    const std::string config = folder + "CONFIG\xE9.ZEM";
    WriteFileAtomic(log, kLog);
    WriteFileAtomic(mpm, "BU;x;Flux;HF;\r\n0;0;1;2\r\n0;0;3;4\r\n");

    StartWindow start;
    start.ActOnCommandLine(ParseStartOptions({log, mpm, "-s", config}));
    ASSERT_TRUE(start.Viewer);
    EXPECT_EQ(start.Viewer->Recording().FileName, log);
    EXPECT_EQ(start.Viewer->Recording().SampleCount(), 3);
    EXPECT_TRUE(start.Viewer->windowTitle().endsWith(QStringLiteral("d\\xE9/log\\xE9.txt")))
        << start.Viewer->windowTitle().toStdString();
    ASSERT_EQ(start.MpmWindows().size(), 1u);
    EXPECT_EQ(start.MpmWindows()[0]->FileName, mpm);
    EXPECT_TRUE(start.MpmWindows()[0]->windowTitle().endsWith(QStringLiteral("room\\xE9.4PM")));
    ASSERT_TRUE(start.Configurator);
    QDeadlineTimer deadline(5000);
    while (!FileExists(config) && !deadline.hasExpired()) QTest::qWait(10);
    EXPECT_TRUE(FileExists(config));
}

// Save as proposes the open file; keeping the name writes to the file system's bytes and not to
// what the dialog made of them. (Qt's dialog cannot enter a folder whose name is no valid text.)
TEST_F(ByteNames, SaveAsKeepsTheBytesOfTheName) {
    const std::string log = tmp.file("log\xE9.txt");
    WriteFileAtomic(log, kLog);
    ViewerWindow viewer(nullptr, ViewerDelays::None());
    viewer.LoadFile(log);
    ASSERT_EQ(viewer.Recording().FileName, log);

    viewer.ApplyEdit(MakeTitleEdit({"kept"}));
    test::AnswerNextModal<QFileDialog>([](QFileDialog& d) { static_cast<QDialog&>(d).accept(); });
    viewer.Files().SaveAs();
    EXPECT_EQ(viewer.Recording().FileName, log);
    EXPECT_NE(ReadFileBytes(log).find("kept"), std::string::npos);

    test::AnswerNextModal<QFileDialog>([this](QFileDialog& d) {
        d.selectFile(QString::fromStdString(tmp.file("copy.txt")));
        static_cast<QDialog&>(d).accept();
    });
    viewer.Files().SaveAs();
    EXPECT_EQ(viewer.Recording().FileName, tmp.file("copy.txt"));
    EXPECT_TRUE(FileExists(tmp.file("copy.txt")));
}

} // namespace
} // namespace dz
