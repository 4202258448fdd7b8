// Paths between the program and Qt keep their bytes where Qt's text cannot hold them.
#include "gui/FilePaths.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(FilePaths, UrlsCarryEveryByte) {
    for (const std::string path :
         {"/tmp/log.txt", "/tmp/log\xE9.txt", "/tmp/a b%20c#?.txt", "/d\xE9/x\xC3\xA9"}) {
        const QUrl url = UrlFromPath(path);
        EXPECT_TRUE(url.isLocalFile()) << path;
        EXPECT_EQ(PathFromUrl(url), path);
    }
    // As a file manager sends a Latin-1 name.
    EXPECT_EQ(PathFromUrl(QUrl(QStringLiteral("file:///tmp/log%E9.txt"))), "/tmp/log\xE9.txt");
    EXPECT_EQ(PathFromUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/\u00e9.txt"))), "/tmp/\xC3\xA9.txt");
    EXPECT_EQ(PathFromUrl(QUrl(QStringLiteral("https://example.org/log.txt"))), "");
}

TEST(FilePaths, DialogChoicesGetTheProposalsBytesBack) {
    const std::string proposal = "/data/d\xE9/log\xE9.txt";
    // The dialog holds only what Qt made of the bytes.
    const QString seen = PathToQt(proposal);
    EXPECT_NE(PathFromQt(seen), proposal);
    EXPECT_EQ(PathFromDialog(seen, proposal), proposal);
    // Another name in the same folder keeps the folder's bytes.
    EXPECT_EQ(PathFromDialog(PathToQt("/data/d\xE9/") + "new.txt", proposal), "/data/d\xE9/new.txt");
    // Elsewhere, or below the folder, the dialog's text is all there is.
    EXPECT_EQ(PathFromDialog(PathToQt("/data/d\xE9/") + "sub/new.txt", proposal),
              PathFromQt(PathToQt("/data/d\xE9/")) + "sub/new.txt");
    EXPECT_EQ(PathFromDialog(QStringLiteral("/other/x.txt"), proposal), "/other/x.txt");
    EXPECT_EQ(PathFromDialog(QStringLiteral("/other/x.txt"), ""), "/other/x.txt");
    // A proposal that Qt can hold needs no repair.
    EXPECT_EQ(PathFromDialog(QStringLiteral("/data/\u00e9.txt"), "/data/\xC3\xA9.txt"), "/data/\xC3\xA9.txt");
}

TEST(FilePaths, ReadableNamesEscapeInvalidBytes) {
    EXPECT_EQ(ReadablePath("/tmp/log\xE9.txt"), QStringLiteral("/tmp/log\\xE9.txt"));
    EXPECT_EQ(ReadableMessage("Cannot open file \"/tmp/\xC3\xA9\xE9\""),
              QStringLiteral("Cannot open file \"/tmp/\u00e9\\xE9\""));
}

} // namespace
} // namespace dz
