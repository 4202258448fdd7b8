// The MPM window's picture files: one picture or all, as PNG (the clipboard's), SVG or PDF.
#include "base/FileReading.h"
#include "base/Language.h"
#include "mpm/MultiPointWindow.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "support/PictureChecks.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace dz {
namespace {

// Registers an answer for the next modal QFileDialog that selects path and accepts. The export
// that opens the dialog then writes there without user input.
void ChooseFile(const std::string& path) {
    test::AnswerNextModal<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(d).accept();
    });
}

class MultiPointExport : public ::testing::Test {
protected:
    void SetUp() override {
        // Builds three sets of four points each, with values 10, 20, 30 and 40. name[6] is 'V'
        // only in "Bett [V/m]", so that set gets unit 'E' and the others get 'B'.
        for (const char* name : {"Flur [nT]", "Bett [V/m]", "Tisch [nT]"}) {
            auto ds = std::make_unique<TMPDataSet>();
            ds->Name = name;
            ds->UnitCode = name[6] == 'V' ? 'E' : 'B';
            ds->PointCount = 4;
            for (int k = 0; k < 4; ++k) ds->SetValue(k, 10.0 * (k + 1));
            SetThresholdsOfUnit(*ds, ds->UnitCode);
            form.AddDataSet(std::move(ds));
        }
        form.UpdateLayout();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Members are built in declaration order. English is therefore in force before the window
    // builds its menu texts, and the window is destroyed before the temporary directory.
    test::LanguageScope english{LangEnglish};
    test::TempDir dir;
    MultiPointWindow form;
};

} // namespace

TEST_F(MultiPointExport, MenusOfferAllPicturesAndEachOne) {
    EXPECT_EQ(form.fileMenu->actions().first(), form.exportAllAction);
    EXPECT_EQ(form.exportAllAction->text(), "Export all pictures...");
    ASSERT_EQ(form.exportSingleMenu->actions().size(), 3);
    // The single-picture entries follow the order of the data sets, so index 1 is "Bett [V/m]".
    EXPECT_EQ(form.exportSingleMenu->actions()[1]->text(), "Bett [V/m]...");
    EXPECT_EQ(form.fileMenu->actions().last(), form.closeAction);
    EXPECT_TRUE(form.pictureContextMenu->actions().contains(form.exportSinglePopupAction));
}

TEST_F(MultiPointExport, SinglePictureAsPngIsTheCopiedOne) {
    const std::string path = dir.file("bett.png");
    ChooseFile(path);
    form.exportSingleMenu->actions()[1]->trigger();
    const QImage written(QString::fromStdString(path));
    ASSERT_FALSE(written.isNull());
    // The written PNG, converted to RGB32, must equal SingleImage(1) pixel for pixel.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), form.SingleImage(1));
}

TEST_F(MultiPointExport, VectorPicturesHoldTheNamesAndThePlans) {
    std::string path = dir.file("bett.svg");
    ChooseFile(path);
    form.ExportSinglePicture(1);
    const test::SvgSummary svg = test::ReadSvg(QByteArray::fromStdString(ReadFileBytes(path)));
    ASSERT_TRUE(svg.WellFormed);
    EXPECT_EQ(svg.ViewBox, "0 0 500 500");
    EXPECT_TRUE(svg.Text.contains("Bett [V/m]"));
    EXPECT_EQ(svg.Elements.count("image"), 1u); // the floor plan: a picture of coloured pixels

    path = dir.file("all.pdf");
    ChooseFile(path);
    form.exportAllAction->trigger();
    // All three pictures go onto a single PDF page.
    EXPECT_EQ(test::PdfPageCount(QByteArray::fromStdString(ReadFileBytes(path))), 1);
    const QString text = test::PdfText(QString::fromStdString(path));
    for (const char* name : {"Flur [nT]", "Bett [V/m]", "Tisch [nT]"})
        EXPECT_TRUE(text.contains(name)) << name;
}

} // namespace dz
