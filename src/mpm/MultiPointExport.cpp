// The MPM window's picture files: the copy commands' pictures as PNG, SVG or PDF.
#include "mpm/MultiPointWindow.h"

#include "base/ExportTexts.h"
#include "export/ExportFileDialog.h"
#include "gui/QtText.h"
#include "mpm/MultiPointPaint.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <filesystem>

namespace dz {

namespace {

// A data set's name as part of a file name: characters a file system may refuse become '_'.
QString FileNamePart(const std::string& name) {
    // Trimming comes first, so a name of only spaces ends up empty and falls back to "picture".
    // The pattern turns each backslash, slash, colon, star, question mark, quote, angle bracket,
    // bar and control character 0x00–0x1F into one underscore, so "a/b:c" becomes "a_b_c".
    QString s = Q(name).trimmed();
    s.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return s.isEmpty() ? QStringLiteral("picture") : s;
}

} // namespace

void MultiPointWindow::CreateExportEntries() {
    // The entries are inserted before closeAction in the File menu, so fileMenu and closeAction
    // must already exist. The single-picture submenu starts empty; RebuildExportMenu fills it.
    exportAllAction = new QAction(T(text::ExportAllPictures) + "...", this);
    exportAllAction->setObjectName(QStringLiteral("exportAllAction"));
    connect(exportAllAction, &QAction::triggered, this, [this] { ExportAllPictures(); });
    exportSingleMenu = new QMenu(T(text::ExportSinglePicture), this);
    exportSingleMenu->setObjectName(QStringLiteral("exportSingleMenu"));
    fileMenu->insertAction(closeAction, exportAllAction);
    fileMenu->insertMenu(closeAction, exportSingleMenu);
    fileMenu->insertSeparator(closeAction);

    exportSinglePopupAction = new QAction(T(text::ExportSinglePicture) + "...", this);
    exportSinglePopupAction->setObjectName(QStringLiteral("exportSinglePopupAction"));
    // -2 stands for the data set under the mouse, which ExportSinglePicture reads from HoverIndex_
    // when the action fires.
    connect(exportSinglePopupAction, &QAction::triggered, this, [this] { ExportSinglePicture(-2); });
    // actions().value(1) is the popup's second entry, or null when there is none, in which case
    // insertAction appends.
    pictureContextMenu->insertAction(pictureContextMenu->actions().value(1), exportSinglePopupAction);
}

void MultiPointWindow::RebuildExportMenu() {
    // Each item captures its index, so old items would point at the wrong data set after DataSets_
    // changes; they are dropped and made again.
    exportSingleMenu->clear();
    for (size_t k = 0; k < DataSets_.size(); ++k) {
        const int index = static_cast<int>(k);
        QAction* item = exportSingleMenu->addAction(Q(DataSets_[k]->Name) + "...");
        item->setData(index);
        connect(item, &QAction::triggered, this, [this, index] { ExportSinglePicture(index); });
    }
    exportSingleMenu->setEnabled(!DataSets_.empty());
    exportAllAction->setEnabled(!DataSets_.empty());
}

void MultiPointWindow::ExportSinglePicture(int index) {
    if (index == -2) index = HoverIndex_;
    if (index < 0 || index >= static_cast<int>(DataSets_.size())) return;
    TMPDataSet* ds = DataSets_[static_cast<size_t>(index)].get();
    const char separator = fs_.DecimalSeparator;
    // One callback gives a bitmap of the picture, the other paints it onto any painter. Both are
    // handed over, so the file format can decide which one is used.
    ExportPicture(
        this, T(text::ExportSinglePicture),
        ExportSuggestion(FileName, std::filesystem::current_path().string(), "MPM",
                         S(FileNamePart(ds->Name))),
        SinglePictureSize(), [&] { return SingleImage(index); },
        [&](QPainter& p) { PaintSinglePicture(p, ds, separator); });
}

void MultiPointWindow::ExportAllPictures() {
    if (DataSets_.empty()) return;
    std::vector<TMPDataSet*> sets;
    // Raw pointers into DataSets_, which keeps ownership; they stay valid as long as the list is
    // not changed during the export.
    for (auto& ds : DataSets_) sets.push_back(ds.get());
    const char separator = fs_.DecimalSeparator;
    ExportPicture(
        this, T(text::ExportAllPictures),
        ExportSuggestion(FileName, std::filesystem::current_path().string(), "MPM", {}),
        AllPicturesSize(sets.size()), [&] { return AllImage(); },
        [&](QPainter& p) { PaintAllPictures(p, sets, separator); });
}

} // namespace dz
