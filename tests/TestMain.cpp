// Every test program runs inside a QApplication on the offscreen platform, so tests of pictures
// and windows and tests of pure logic share one main. The windows take their formats from the
// system locale, as the program's main() arranges.
#include "gui/GuiSupport.h"
#include "support/ModalAnswer.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dz::SetAppFormatSettings(dz::FormatSettingsFromLocale(QLocale::system()));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new dz::test::ModalGenerationListener);
    return RUN_ALL_TESTS();
}
