// The file commands of the viewer window: open, load, save, save as, quit, and the GSM file
// command that only names the file chosen.
#include "viewer/ViewerWindow.h"

#include "analysis/Stats.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "base/ViewerTexts.h"
#include "gui/DropPlan.h"
#include "gui/GuiSupport.h"
#include "gui/ProgramState.h"
#include "gui/QtText.h"
#include "recording/FileKinds.h"
#include "recording/LogReader.h"
#include "recording/LogWriter.h"
#include "viewer/GraphWidget.h"
#include "viewer/ViewerDialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dz {

// The loading_ flag keeps a second load from starting while one is under way; Reset clears it on
// every exit, whether a return or a throw.
void ViewerWindow::LoadFile(const std::string& path) {
    if (loading_) return;
    loading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    // The catch below rethrows, so a load error reaches Guarded after the window has been brought
    // in line.
    Guarded([&] {
        const std::string& name = path;
        // The full path is kept, not only its folder.
        LastOpenFolder = path;
        // Only a log replaces the recording, so only then are positions into the old one dropped;
        // a multi-point file leaves them as they are.
        if (!IsMultiPointFileName(name)) ForgetRecordingPositions();
        if (IsMultiPointFileName(name)) {
            // Multi-point files belong to their own window.
            if (OpenMPMFile) OpenMPMFile(path);
            return;
        }
        LoadOutcome outcome = LoadOutcome::Loaded;
        try {
            WaitCursor wait;
            ViewerProgress progress(this, T(text::Loading), T(text::Loading) + " " + ReadablePath(path));
            LoadOptions options;
            options.Progress = [&](double f) { progress.Update(f); };
            // LoadLog fills Rec in place; its outcome decides what is refreshed below.
            outcome = LoadLog(Rec, name, options);
        } catch (const std::exception&) {
            // Whatever the reader left (an empty recording after a bad row) is shown as it is.
            BuildChannelTree();
            RepaintGraph();
            // An empty view means the reader left nothing to show, so the caption names the file
            // that failed.
            if (Rec.ViewStart >= Rec.ViewEnd)
                ShowNotLoadedCaption(path);
            else
                UpdateCaption(); // the file could not be opened: the old recording stands
            throw;
        }
        switch (outcome) {
        // The file's contents turned out to be multi-point even though the name check above did
        // not catch it.
        case LoadOutcome::MultiPointFile:
            if (OpenMPMFile) OpenMPMFile(path);
            return;
        case LoadOutcome::ZlgFile:
            // For ZLG only the name is taken; nothing else is refreshed here.
            Rec.FileName = name;
            return;
        case LoadOutcome::InvalidFile:
            // The graph is repainted to show what the reader left, and the caption names the file
            // that could not be loaded.
            RepaintGraph();
            ShowNotLoadedCaption(path);
            QMessageBox::warning(this, QStringLiteral("DEZire"), T(text::InvalidFile));
            return;
        case LoadOutcome::Loaded:
            break;
        }
        // Set only after a successful load, so the audio notes are looked for beside the new log.
        LogFolder = ExtractFilePath(name);
        UpdateScrollbar();
        saveAction->setEnabled(true);
        saveAsAction->setEnabled(true);
        // Statistics are made before the channel tree is built and the graph is painted, since
        // both show them.
        makestats(Rec, true, graphWidget->width());
        BuildChannelTree();
        RepaintGraph();
        // Cleared after the rebuild, so a freshly loaded file counts as unsaved-free.
        Rec.Modified = false;
        UpdateCaption();
        // The stamp is taken from the loaded file, so the change check compares against this
        // version.
        RememberFileStamp();
        AddRecentFile(name);
        RememberFolderOf(name);
        // A header without rows is a valid log, but there is nothing to draw: say why.
        if (Rec.SampleCount() == 0)
            QMessageBox::information(this, QStringLiteral("DEZire"), T(text::NoMeasurements));
    });
}

void ViewerWindow::ShowNotLoadedCaption(const std::string& path) {
    // The %0 in the text is replaced by a readable form of the path.
    setWindowTitle(QStringLiteral("DEZire - ") +
                   T(text::CouldNotBeLoaded).replace(QStringLiteral("%0"), ReadablePath(path)));
}

void ViewerWindow::ForgetRecordingPositions() {
    // What pointed into the recording that is being replaced points nowhere now.
    AbandonGesture();
    // A tag of -1 keeps the delete-comment command from acting on a comment of the replaced
    // recording.
    deleteCommentAction->setProperty("tag", -1);
    LogFolder.clear();
}

bool ViewerWindow::AskSaveIfModified() {
    // An unmodified recording lets the caller go on without a question.
    if (!Rec.Modified) return true;
    // Answer 7 lets the caller go on with the edits unsaved, answer 6 saves first and goes on only
    // if that save completes, and any other answer stops the caller.
    switch (AskSaveQuestion(this)) {
    case 7:
        return true;
    case 6:
        return SaveRecording();
    default:
        return false;
    }
}

// Files named on the command line come before the dialog: each non-empty one that exists is taken,
// so the last such one wins; e.g. with two existing names, the second is loaded.
void ViewerWindow::OpenFile() {
    if (!AskSaveIfModified()) return;
    std::string chosen;
    int counted = 0;
    for (const std::string& arg : CommandLineFiles)
        if (!arg.empty() && FileExists(arg)) {
            chosen = arg;
            ++counted;
        }
    // Only when no command-line file exists is the user asked.
    if (counted == 0) {
        const QString picked = QFileDialog::getOpenFileName(
            this, T(text::OpenExistingFile), PathToQt(LastOpenFolder),
            QStringLiteral("Logdateien (*.txt *.TXT *.*PM *.*pm);;ZLG-Dateien (*.zlg *.ZLG);;* (*)"));
        if (picked.isEmpty()) return;
        // The picked path is converted back into the program's path form, with the last open
        // folder as context.
        chosen = PathFromDialog(picked, LastOpenFolder);
        RememberFolderOf(chosen);
    }
    LastOpenFolder = chosen;
    // Checked again because the dialog or a command-line name can point to a file that is gone by
    // now.
    if (FileExists(chosen)) LoadFile(chosen);
}

bool ViewerWindow::SaveRecording() {
    return SaveRecordingTo(Rec.FileName);
}

bool ViewerWindow::SaveRecordingTo(const std::string& target) {
    // With no view there is nothing to write, and false tells callers such as the close handler
    // that no save happened.
    if (Rec.ViewStart >= Rec.ViewEnd) return false;
    // The extension is compared upper-cased, so ".zlg" and ".Zlg" are caught as well.
    if (UpperCase(ExtractFileExt(target)) == ".ZLG") {
        // Nothing can be written in the ZLG kind; say so instead of pretending to have saved.
        QMessageBox::information(this, QStringLiteral("DEZire"),
                                 T(text::ZlgCannotBeWritten).replace(QStringLiteral("%0"), T(text::SaveAs)));
        return false;
    }
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    try {
        WaitCursor wait;
        ViewerProgress progress(this, T(text::Saving), T(text::Saving));
        outcome = SaveLog(Rec, target, [&](double f) { progress.Update(f); });
    } catch (const std::exception& e) {
        // The error is shown, and the recording keeps its old name and modified state.
        ReportError(e);
        return false;
    }
    // Any outcome other than Saved returns false without a message.
    if (outcome != SaveOutcome::Saved) return false;
    // Only a completed save names the file.
    Rec.FileName = target;
    Rec.Modified = false;
    UpdateCaption();
    RememberFileStamp();
    return true;
}

void ViewerWindow::Save() {
    SaveRecording();
}

void ViewerWindow::SaveAs() {
    // DontConfirmOverwrite is set, so the dialog does not ask before an existing file is replaced;
    // "txt" is added when no suffix is typed.
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("*.txt (*.txt)"), QStringLiteral("ZLG (*.zlg)")});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!Rec.FileName.empty()) dialog.selectFile(PathToQt(Rec.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The chosen path is converted with the current file name as context, then goes through the
    // same checks as Save.
    SaveRecordingTo(PathFromDialog(dialog.selectedFiles().first(), Rec.FileName));
}

void ViewerWindow::Quit() {
    close();
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // The window stays open when the user cancels or a chosen save did not complete.
    if (AskSaveIfModified()) {
        SaveWindowState();
        event->accept();
    } else
        event->ignore();
}

void ViewerWindow::ReadGsmFile() {
    // The chosen file is not read: its name is only shown joined to the open log's folder with a
    // backslash.
    QString chosen = QFileDialog::getOpenFileName(this);
    if (chosen.isEmpty()) return;
    QString folder = Q(ExtractFilePath(Rec.FileName));
    // A trailing slash is dropped so only one separator appears, e.g. folder "C:/logs/" and file
    // "a.gsm" give "C:/logs\a.gsm".
    if (folder.endsWith('/')) folder.chop(1);
    QMessageBox::information(this, QStringLiteral("DEZire"), folder + "\\" + QFileInfo(chosen).fileName());
}

// ---- Opening files the usual ways -------------------------------------------------------------

void ViewerWindow::CreateOpenCommands() {
    reloadAction = new QAction(T(text::Reload), this);
    reloadAction->setObjectName(QStringLiteral("reloadAction"));
    reloadAction->setShortcut(QKeySequence(Qt::Key_F5));
    // Added to the window as well, so F5 works wherever focus is in it, not only from the menu.
    addAction(reloadAction);
    // Guarded catches errors from the reload, so a failed load does not leave the slot by an
    // exception.
    connect(reloadAction, &QAction::triggered, this, [this] { Guarded([&] { Reload(); }); });
    recentMenu = new QMenu(T(text::RecentFiles), this);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    // Filled when the File menu opens: a disabled (empty) submenu never opens by itself.
    connect(fileMenu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    fileMenu->insertMenu(saveAction, recentMenu);
    fileMenu->insertAction(saveAction, reloadAction);
    // Filled once now, so the submenu is enabled or disabled correctly from the start.
    FillRecentMenu();

    // The bar above the graph that offers to read a changed file again.
    fileChangedBar = new QFrame(graphPanel);
    fileChangedBar->setObjectName(QStringLiteral("fileChangedBar"));
    static_cast<QFrame*>(fileChangedBar)->setFrameShape(QFrame::StyledPanel);
    fileChangedBar->setAutoFillBackground(true);
    QPalette bar = fileChangedBar->palette();
    bar.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC0));
    bar.setColor(QPalette::WindowText, Qt::black);
    fileChangedBar->setPalette(bar);
    auto* barLayout = new QHBoxLayout(fileChangedBar);
    barLayout->setContentsMargins(8, 2, 2, 2);
    barLayout->addWidget(new QLabel(T(text::FileChangedOutside), fileChangedBar), 1);
    fileChangedReloadButton = new QPushButton(T(text::Reload), fileChangedBar);
    fileChangedReloadButton->setObjectName(QStringLiteral("fileChangedReloadButton"));
    barLayout->addWidget(fileChangedReloadButton);
    auto* dismiss = new QToolButton(fileChangedBar);
    dismiss->setText(QStringLiteral("\u00D7"));
    dismiss->setAutoRaise(true);
    barLayout->addWidget(dismiss);
    // The button triggers the action rather than calling Reload, so it takes the same path as F5
    // and the menu.
    connect(fileChangedReloadButton, &QPushButton::clicked, this, [this] { reloadAction->trigger(); });
    connect(dismiss, &QToolButton::clicked, this, [this] {
        // Not asked again until the file changes once more.
        fileStamp_ = StampOfFile(Rec.FileName);
        fileChangedBar->hide();
    });
    fileChangedBar->hide();
    // The bar goes above the graph only if the panel's layout is vertical; otherwise it stays a
    // hidden child of the panel.
    if (auto* layout = qobject_cast<QVBoxLayout*>(graphPanel->layout()))
        layout->insertWidget(0, fileChangedBar);

    fileCheckTimer = new QTimer(this);
    connect(fileCheckTimer, &QTimer::timeout, this, [this] { CheckOpenFileChanged(); });
    // With a delay of zero or less the timer is never started, and checks then happen only when
    // the window is activated.
    if (delays_.FileCheckMs > 0) fileCheckTimer->start(delays_.FileCheckMs);

    setAcceptDrops(true);
    // The open dialog starts in the folder remembered from earlier sessions.
    LastOpenFolder = LastFolder();
}

void ViewerWindow::RememberFileStamp() {
    // Taken after each completed load or save, so a later change check compares with what this
    // window last read or wrote.
    fileStamp_ = StampOfFile(Rec.FileName);
    if (fileChangedBar) fileChangedBar->hide();
}

void ViewerWindow::CheckOpenFileChanged() {
    // No check while loading, with no file, when the file did not exist at the last stamp, or
    // while the bar already shows.
    if (loading_ || Rec.FileName.empty() || !fileStamp_.Exists || fileChangedBar->isVisible()) return;
    const FileStamp now = StampOfFile(Rec.FileName);
    // A file being rewritten may be missing for a moment; it is looked at again later.
    if (now.Exists && !(now == fileStamp_)) fileChangedBar->show();
}

void ViewerWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // fileChangedBar is null until CreateOpenCommands has run, so activations before that are
    // ignored.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && fileChangedBar)
        CheckOpenFileChanged();
}

void ViewerWindow::Reload() {
    if (Rec.FileName.empty() || !AskSaveIfModified()) return;
    // Copied because LoadFile writes into Rec, and a reference would follow its FileName.
    const std::string path = Rec.FileName;
    LoadFile(path);
}

void ViewerWindow::FillRecentMenu() {
    // Rebuilt from the stored list every time, so entries added or removed elsewhere are shown.
    recentMenu->clear();
    const RecentFiles list = RecentFileList();
    int n = 0;
    for (const std::string& path : list.Paths()) {
        // "&1" .. "&9", "1&0": the number is the item's mnemonic.
        ++n;
        // The first nine items get "&1" to "&9"; the tenth gets "1&0".
        QString number = n < 10 ? QStringLiteral("&%1").arg(n) : QStringLiteral("1&0");
        QString shown = ReadablePath(path);
        // Each & in the path is doubled so Qt shows it as text instead of taking it as a mnemonic.
        shown.replace(QChar('&'), QStringLiteral("&&"));
        QAction* item = recentMenu->addAction(number + QStringLiteral("  ") + shown);
        // The path is captured by value, because the loop variable is gone when the item is
        // triggered.
        connect(item, &QAction::triggered, this, [this, path] { Guarded([&] { OpenRecentFile(path); }); });
    }
    recentMenu->setEnabled(!list.Paths().empty());
}

void ViewerWindow::OpenRecentFile(const std::string& path) {
    // A vanished file is removed from the list and the menu rebuilt before the user is told.
    if (!FileExists(path)) {
        RemoveRecentFile(path);
        FillRecentMenu();
        QMessageBox::information(
            this, QStringLiteral("DEZire"),
            T(text::VanishedRecentFile).replace(QStringLiteral("%0"), ReadablePath(path)));
        return;
    }
    // Multi-point files open in their own window, so the current recording stays and no save
    // question is asked.
    if (IsMultiPointFileName(path)) {
        if (OpenMPMWindow)
            OpenMPMWindow(path);
        else if (OpenMPMFile)
            OpenMPMFile(path);
        return;
    }
    if (!AskSaveIfModified()) return;
    LoadFile(path);
}

void ViewerWindow::DropFiles(const std::vector<std::string>& paths) {
    // PlanDrop sorts the paths into a log, multi-point files, a track and things that are not
    // files; the last argument tells it whether the loaded recording has times.
    const DropPlan plan = PlanDrop(
        paths, [](const std::string& p) { return FileExists(p); }, !Rec.Times.empty());
    if (!plan.NotFiles.empty()) QMessageBox::warning(this, QStringLiteral("DEZire"), T(text::InvalidFile));
    for (const std::string& mpm : plan.MultiPoint) {
        if (OpenMPMWindow)
            OpenMPMWindow(mpm);
        else if (OpenMPMFile)
            OpenMPMFile(mpm);
    }
    // A dropped log replaces the recording only after the save question allows it.
    if (!plan.Log.empty() && AskSaveIfModified()) LoadFile(plan.Log);
    // The track is exported with whatever recording is loaded after the log step above.
    if (!plan.Track.empty()) ExportKmlWithTrack(plan.Track);
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying file paths are accepted, so other drags show no drop cursor.
    if (!PathsFromMimeData(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = PathsFromMimeData(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns: the files open once it has.
    QTimer::singleShot(0, this, [this, paths] { Guarded([&] { DropFiles(paths); }); });
}

} // namespace dz
