// The file commands of the viewer window: open, load, save, save as, quit, and the GSM file
// command that only names the file chosen.
#include "viewer/ViewerWindow.h"

#include "analysis/Stats.h"
#include "base/FileUtil.h"
#include "base/Language.h"
#include "base/TextHelpers.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "recording/LogReader.h"
#include "recording/LogWriter.h"
#include "viewer/GraphWidget.h"
#include "viewer/ViewerDialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace dz {

void ViewerWindow::LoadFile(const std::string& path) {
    if (loading_) return;
    loading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    Guarded([&] {
        const std::string& name = path;
        LastOpenFolder = path;
        if (!IsMultiPointFileName(name)) ForgetRecordingPositions();
        if (IsMultiPointFileName(name)) {
            // Multi-point files belong to their own window.
            if (OpenMPMFile) OpenMPMFile(path);
            return;
        }
        LoadOutcome outcome = LoadOutcome::Loaded;
        try {
            WaitCursor wait;
            ViewerProgress progress(this, T(20), T(20) + " " + ReadablePath(path));
            LoadOptions options;
            options.Progress = [&](double f) { progress.Update(f); };
            outcome = LoadLog(Rec, name, options);
        } catch (const std::exception&) {
            // Whatever the reader left (an empty recording after a bad row) is shown as it is.
            BuildChannelTree();
            RepaintGraph();
            if (Rec.ViewStart >= Rec.ViewEnd)
                ShowNotLoadedCaption(path);
            else
                UpdateCaption(); // the file could not be opened: the old recording stands
            throw;
        }
        switch (outcome) {
        case LoadOutcome::MultiPointFile:
            if (OpenMPMFile) OpenMPMFile(path);
            return;
        case LoadOutcome::ZlgFile:
            Rec.FileName = name;
            return;
        case LoadOutcome::InvalidFile:
            RepaintGraph();
            ShowNotLoadedCaption(path);
            QMessageBox::warning(this, QStringLiteral("DEZire"), T(21));
            return;
        case LoadOutcome::Loaded:
            break;
        }
        LogFolder = ExtractFilePath(name);
        UpdateScrollbar();
        saveAction->setEnabled(true);
        saveAsAction->setEnabled(true);
        makestats(Rec, true, graphWidget->width());
        BuildChannelTree();
        RepaintGraph();
        Rec.Modified = false;
        UpdateCaption();
        // A header without rows is a valid log, but there is nothing to draw: say why.
        if (Rec.SampleCount() == 0) QMessageBox::information(this, QStringLiteral("DEZire"), T(336));
    });
}

void ViewerWindow::ShowNotLoadedCaption(const std::string& path) {
    setWindowTitle(QStringLiteral("DEZire - ") + T(335).replace(QStringLiteral("%0"), ReadablePath(path)));
}

void ViewerWindow::ForgetRecordingPositions() {
    // What pointed into the recording that is being replaced points nowhere now.
    AbandonGesture();
    deleteCommentAction->setProperty("tag", -1);
    LogFolder.clear();
}

bool ViewerWindow::AskSaveIfModified() {
    if (!Rec.Modified) return true;
    switch (AskSaveQuestion(this)) {
    case 7:
        return true;
    case 6:
        return SaveRecording();
    default:
        return false;
    }
}

void ViewerWindow::OpenFile() {
    if (!AskSaveIfModified()) return;
    std::string chosen;
    int counted = 0;
    for (const std::string& arg : CommandLineFiles)
        if (!arg.empty() && FileExists(arg)) {
            chosen = arg;
            ++counted;
        }
    if (counted == 0) {
        const QString picked = QFileDialog::getOpenFileName(
            this, T(75), PathToQt(LastOpenFolder),
            QStringLiteral("Logdateien (*.txt *.TXT *.*PM *.*pm);;ZLG-Dateien (*.zlg *.ZLG);;* (*)"));
        if (picked.isEmpty()) return;
        chosen = PathFromDialog(picked, LastOpenFolder);
    }
    LastOpenFolder = chosen;
    if (FileExists(chosen)) LoadFile(chosen);
}

bool ViewerWindow::SaveRecording() {
    return SaveRecordingTo(Rec.FileName);
}

bool ViewerWindow::SaveRecordingTo(const std::string& target) {
    if (Rec.ViewStart >= Rec.ViewEnd) return false;
    if (UpperCase(ExtractFileExt(target)) == ".ZLG") {
        // Nothing can be written in the ZLG kind; say so instead of pretending to have saved.
        QMessageBox::information(this, QStringLiteral("DEZire"), T(312).replace(QStringLiteral("%0"), T(33)));
        return false;
    }
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    try {
        WaitCursor wait;
        ViewerProgress progress(this, T(24), T(24));
        outcome = SaveLog(Rec, target, [&](double f) { progress.Update(f); });
    } catch (const std::exception& e) {
        ReportError(e);
        return false;
    }
    if (outcome != SaveOutcome::Saved) return false;
    // Only a completed save names the file.
    Rec.FileName = target;
    Rec.Modified = false;
    UpdateCaption();
    return true;
}

void ViewerWindow::Save() {
    SaveRecording();
}

void ViewerWindow::SaveAs() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("*.txt (*.txt)"), QStringLiteral("ZLG (*.zlg)")});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!Rec.FileName.empty()) dialog.selectFile(PathToQt(Rec.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SaveRecordingTo(PathFromDialog(dialog.selectedFiles().first(), Rec.FileName));
}

void ViewerWindow::Quit() {
    close();
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // The window stays open when the user cancels or a chosen save did not complete.
    if (AskSaveIfModified())
        event->accept();
    else
        event->ignore();
}

void ViewerWindow::ReadGsmFile() {
    QString chosen = QFileDialog::getOpenFileName(this);
    if (chosen.isEmpty()) return;
    QString folder = Q(ExtractFilePath(Rec.FileName));
    if (folder.endsWith('/')) folder.chop(1);
    QMessageBox::information(this, QStringLiteral("DEZire"), folder + "\\" + QFileInfo(chosen).fileName());
}

} // namespace dz
