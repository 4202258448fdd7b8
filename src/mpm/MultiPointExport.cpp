// The MPM window's picture files: the copy commands' pictures as PNG, SVG or PDF.
#include "mpm/MultiPointWindow.h"

#include "base/ExportTexts.h"
#include "export/ExportFileDialog.h"
#include "gui/QtText.h"
#include "mpm/MultiPointPaint.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

namespace dz {

namespace {

// A data set's name as part of a file name: characters a file system may refuse become '_'.
QString FileNamePart(const std::string& name) {
    QString s = Q(name).trimmed();
    s.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return s.isEmpty() ? QStringLiteral("picture") : s;
}

} // namespace

void MultiPointWindow::CreateExportEntries() {
    exportAllAction = new QAction(T(rows::ExportAllPictures) + "...", this);
    exportAllAction->setObjectName(QStringLiteral("exportAllAction"));
    connect(exportAllAction, &QAction::triggered, this, [this] { ExportAllPictures(); });
    exportSingleMenu = new QMenu(T(rows::ExportSinglePicture), this);
    exportSingleMenu->setObjectName(QStringLiteral("exportSingleMenu"));
    MDatei->insertAction(BeendenA, exportAllAction);
    MDatei->insertMenu(BeendenA, exportSingleMenu);
    MDatei->insertSeparator(BeendenA);

    exportSinglePopupAction = new QAction(T(rows::ExportSinglePicture) + "...", this);
    exportSinglePopupAction->setObjectName(QStringLiteral("exportSinglePopupAction"));
    connect(exportSinglePopupAction, &QAction::triggered, this, [this] { ExportSinglePicture(-2); });
    GraphPopup->insertAction(GraphPopup->actions().value(1), exportSinglePopupAction);
}

void MultiPointWindow::RebuildExportMenu() {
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
    const QFileInfo file(PathToQt(FileName));
    const QString base = FileName.empty() ? QStringLiteral("MPM") : file.completeBaseName();
    const QString folder = FileName.empty() ? QDir::currentPath() : file.absolutePath();
    const char separator = fs_.DecimalSeparator;
    ExportPicture(
        this, T(rows::ExportSinglePicture), folder + "/" + base + "-" + FileNamePart(ds->Name),
        SinglePictureSize(), [&] { return SingleImage(index); },
        [&](QPainter& p) { PaintSinglePicture(p, ds, separator); });
}

void MultiPointWindow::ExportAllPictures() {
    if (DataSets_.empty()) return;
    std::vector<TMPDataSet*> sets;
    for (auto& ds : DataSets_) sets.push_back(ds.get());
    const QFileInfo file(PathToQt(FileName));
    const QString suggestion = FileName.empty() ? QDir::currentPath() + "/MPM"
                                                  : file.absolutePath() + "/" + file.completeBaseName();
    const char separator = fs_.DecimalSeparator;
    ExportPicture(
        this, T(rows::ExportAllPictures), suggestion, AllPicturesSize(sets.size()),
        [&] { return AllImage(); }, [&](QPainter& p) { PaintAllPictures(p, sets, separator); });
}

} // namespace dz
