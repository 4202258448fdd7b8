// Every test program runs inside a QApplication on the offscreen platform, so tests of pictures
// and windows and tests of pure logic share one main. The windows take their formats from the
// system locale, as the program's main() arranges.
#include "gui/GuiSupport.h"
#include "support/ModalAnswer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the windows remember between runs goes to a configuration folder of this test program,
    // emptied at its start: runs do not see each other's state, and a program started by hand
    // never writes into the user's folder.
    {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (!QDir::isAbsolutePath(base)) base = QDir::tempPath() + QStringLiteral("/diridez-test-config");
        QDir own(base + QLatin1Char('/') + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
        own.removeRecursively();
        QDir().mkpath(own.path());
        qputenv("XDG_CONFIG_HOME", own.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    dz::SetAppFormatSettings(dz::FormatSettingsFromLocale(QLocale::system()));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new dz::test::ModalGenerationListener);
    return RUN_ALL_TESTS();
}
