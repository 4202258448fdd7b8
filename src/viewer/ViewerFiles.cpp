/*
 * Runs the viewer's file commands for a ViewerWindow and its ViewerDocument: loading a log with
 * progress and error handling, saving and saving under a new name, the recent files menu, dropped
 * files, and watching the open file for changes made outside the program. Multi-point files are
 * handed to callbacks instead of being read into the document. A FileStamp taken after each
 * completed load or save is the reference for change detection: a timer compares it with the file
 * on disk and shows a bar above the graph, and saving or reloading over a changed file first asks
 * whether to save elsewhere, discard or cancel. Whether there are unsaved edits is read from the
 * document's EditHistory.
 */
#include "viewer/ViewerFiles.h"
#include "recording/FileKinds.h"

#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "gui/DropPlan.h"
#include "gui/GuiSupport.h"
#include "gui/ProgramState.h"
#include "gui/QtText.h"
#include "mpm/MultiPointWindow.h"
#include "recording/LogReader.h"
#include "recording/LogWriter.h"
#include "viewer/ViewerDialogs.h"
#include "viewer/ViewerExports.h"
#include "viewer/ViewerMouse.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dz {

// Only openMultiPoint_ is set here; until openMultiPointWindow_ is set, OpenMultiPoint falls back
// to the modal window for every caller.
ViewerFiles::ViewerFiles(ViewerWindow& window, ViewerDocument& doc, const ViewerDelays& delays)
    : QObject(&window), window_(window), doc_(doc) {
    // Multi-point files found by the open command are shown in a modal window.
    openMultiPoint_ = [this](const std::string& path) { MultiPointWindow::ShowFileModal(path, &window_); };
    // The menus are looked up by object name; the recent list is refilled each time the File menu
    // opens.
    connect(window_.Menu(QStringLiteral("fileMenu")), &QMenu::aboutToShow, this,
            [this] { FillRecentMenu(); });
    FillRecentMenu();
    // Made here, so changedBar_ exists before RememberFileStamp and CheckOpenFileChanged use it
    // unchecked.
    CreateChangedBar();
    fileCheckTimer_ = new QTimer(this);
    connect(fileCheckTimer_, &QTimer::timeout, this, [this] { CheckOpenFileChanged(); });
    // With a delay of zero or less the timer is never started, and no change check runs on its
    // own.
    if (delays.FileCheckMs > 0) fileCheckTimer_->start(delays.FileCheckMs);
    lastOpenFolder_ = LastFolder();
}

// ---- Loading ----------------------------------------------------------------------------------

void ViewerFiles::LoadFile(const std::string& path) {
    // The loading_ flag keeps a second load from starting while one is under way; Reset clears it
    // on every exit, whether a return or a throw.
    if (loading_) return;
    loading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    // The catch below rethrows, so a load error reaches Guarded after the window has been brought
    // in line.
    window_.Guarded([&] {
        // The full path is kept, not only its folder.
        lastOpenFolder_ = path;
        if (IsMultiPointFileName(path)) {
            // Multi-point files belong to their own window.
            OpenMultiPoint(path, false);
            return;
        }
        // Done only once the name is known not to be multi-point, since only a log replaces the
        // recording.
        ForgetRecordingPositions();
        TRecording& rec = doc_.Rec();
        LoadOutcome outcome = LoadOutcome::Loaded;
        try {
            WaitCursor wait;
            ViewerProgress progress(&window_, T(text::Loading), T(text::Loading) + " " + ReadablePath(path));
            LoadOptions options;
            options.Progress = [&](double f) { progress.Update(f); };
            // LoadLog fills the document's recording in place; its outcome decides what is
            // refreshed below.
            outcome = LoadLog(rec, path, options);
        } catch (const std::exception&) {
            // Whatever the reader left (an empty recording after a bad row) is shown as it is. An
            // emptied recording has no edits left to undo; one the reader never touched keeps them.
            if (rec.Channels.empty() && rec.Times.empty()) doc_.History().Clear();
            // The edit menu is updated before the tree and graph, since the undo state may have
            // just been cleared.
            window_.UpdateEditMenu();
            window_.BuildChannelTree();
            window_.RepaintGraph();
            if (!doc_.HasView())
                ShowNotLoadedCaption(path);
            else
                window_.UpdateCaption(); // the file could not be opened: the old recording stands
            throw;
        }
        switch (outcome) {
        // The contents turned out to be multi-point even though the name check above did not catch
        // it.
        case LoadOutcome::MultiPointFile:
            OpenMultiPoint(path, false);
            return;
        case LoadOutcome::ZlgFile:
            // For ZLG only the name is taken; nothing else is refreshed here.
            rec.FileName = path;
            return;
        case LoadOutcome::InvalidFile:
            window_.RepaintGraph();
            ShowNotLoadedCaption(path);
            QMessageBox::warning(&window_, QStringLiteral("DEZire"), T(text::InvalidFile));
            return;
        case LoadOutcome::Loaded:
            break;
        }
        // Set only after a successful load, so the audio notes are looked for beside the new log.
        doc_.SetLogFolder(ExtractFilePath(path));
        // The window does the remaining refresh of the view for the newly loaded recording.
        window_.ShowLoadedRecording();
        // The stamp comes from the loaded file, so the change check compares against this version.
        RememberFileStamp();
        AddRecentFile(path);
        RememberFolderOf(path);
        // A header without rows is a valid log, but there is nothing to draw: say why.
        if (rec.SampleCount() == 0)
            QMessageBox::information(&window_, QStringLiteral("DEZire"), T(text::NoMeasurements));
    });
}

void ViewerFiles::ShowNotLoadedCaption(const std::string& path) {
    window_.setWindowTitle(QStringLiteral("DEZire - ") +
                           T(text::CouldNotBeLoaded).replace(QStringLiteral("%0"), ReadablePath(path)));
}

void ViewerFiles::ForgetRecordingPositions() {
    window_.Mouse().AbandonGesture();
    window_.Action(QStringLiteral("deleteCommentAction"))->setProperty("tag", -1);
    // Emptied here and set again only when a log loads.
    doc_.SetLogFolder({});
}

// Callers from the recent list and from drops pass true and get the window callback when one is
// set; LoadFile passes false and always gets the modal one; with neither set, nothing opens.
void ViewerFiles::OpenMultiPoint(const std::string& path, bool asFromCommandLine) {
    if (asFromCommandLine && openMultiPointWindow_)
        openMultiPointWindow_(path);
    else if (openMultiPoint_)
        openMultiPoint_(path);
}

bool ViewerFiles::AskSaveIfModified() {
    // Without unsaved edits in the history the caller goes on without a question.
    if (!doc_.History().Modified()) return true;
    // Answer 7 lets the caller go on with the edits unsaved, answer 6 saves first and goes on only
    // if that save completes, and any other answer stops the caller.
    switch (AskSaveQuestion(&window_)) {
    case 7:
        return true;
    case 6:
        return SaveRecording();
    default:
        return false;
    }
}

void ViewerFiles::OpenFile() {
    if (!AskSaveIfModified()) return;
    // Always the dialog: the files named on the command line were opened at the start already.
    const QString picked = QFileDialog::getOpenFileName(&window_, T(text::OpenExistingFile),
                                                        PathToQt(lastOpenFolder_), OpenLogFilter());
    if (picked.isEmpty()) return;
    // The picked path is converted back into the program's path form, with the last open folder as
    // context.
    const std::string chosen = PathFromDialog(picked, lastOpenFolder_);
    RememberFolderOf(chosen);
    lastOpenFolder_ = chosen;
    // Checked again in case the chosen file is gone by now.
    if (FileExists(chosen)) LoadFile(chosen);
}

// ---- Saving -----------------------------------------------------------------------------------

bool ViewerFiles::SaveRecording() {
    // Writing over a file changed outside would lose those changes, so the user chooses before
    // anything is written.
    if (FileChangedOnDisk()) {
        switch (AskAboutChangedFile()) {
        case ChangedFileAnswer::SaveMyVersionAs:
            // The result of the new save becomes this save's result, so callers such as the close
            // handler see whether the edits were kept.
            return SaveAs();
        case ChangedFileAnswer::DiscardAndReload:
            LoadFile(doc_.Rec().FileName);
            return false; // nothing of the edits was saved
        case ChangedFileAnswer::Cancel:
            return false;
        }
    }
    return SaveRecordingTo(doc_.Rec().FileName);
}

// False with no file name or no stamp; true only when the file exists now and its stamp differs,
// so a file missing for the moment counts as unchanged.
bool ViewerFiles::FileChangedOnDisk() const {
    const std::string& name = doc_.Rec().FileName;
    if (name.empty() || !fileStamp_.Exists) return false;
    const FileStamp now = StampOfFile(name);
    return now.Exists && !(now == fileStamp_);
}

ViewerFiles::ChangedFileAnswer ViewerFiles::AskAboutChangedFile() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("DEZire"), T(text::FileChangedWithEdits),
                    QMessageBox::NoButton, &window_);
    box.setObjectName(QStringLiteral("changedFileQuestion"));
    QPushButton* saveAs = box.addButton(T(text::SaveMyVersionAs), QMessageBox::AcceptRole);
    saveAs->setObjectName(QStringLiteral("saveMyVersionAsButton"));
    QPushButton* reload = box.addButton(T(text::DiscardAndReload), QMessageBox::DestructiveRole);
    reload->setObjectName(QStringLiteral("discardAndReloadButton"));
    QPushButton* cancel = box.addButton(T(text::Cancel), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    box.setDefaultButton(saveAs);
    // Escape picks Cancel; any way of closing that clicks neither of the other two buttons also
    // gives Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == saveAs) return ChangedFileAnswer::SaveMyVersionAs;
    if (box.clickedButton() == reload) return ChangedFileAnswer::DiscardAndReload;
    return ChangedFileAnswer::Cancel;
}

bool ViewerFiles::SaveRecordingTo(const std::string& target) {
    // With no view there is nothing to write, and false tells callers that nothing was saved.
    if (!doc_.HasView()) return false;
    // The extension is compared upper-cased, so ".zlg" and ".Zlg" are caught as well.
    if (UpperCase(ExtractFileExt(target)) == ".ZLG") {
        // Nothing can be written in the ZLG kind; say so instead of pretending to have saved.
        QMessageBox::information(&window_, QStringLiteral("DEZire"),
                                 T(text::ZlgCannotBeWritten).replace(QStringLiteral("%0"), T(text::SaveAs)));
        return false;
    }
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    try {
        WaitCursor wait;
        ViewerProgress progress(&window_, T(text::Saving), T(text::Saving));
        outcome = SaveLog(doc_.Rec(), target, [&](double f) { progress.Update(f); });
    } catch (const std::exception& e) {
        // The error is shown, and the recording keeps its old name and modified state.
        window_.ReportError(e);
        return false;
    }
    // Any outcome other than Saved returns false without a message.
    if (outcome != SaveOutcome::Saved) return false;
    // Only a completed save names the file, and the file now holds the recording as it stands.
    doc_.Rec().FileName = target;
    // The history records this point as saved, so it reads unmodified until the next edit or undo.
    doc_.History().MarkSaved();
    window_.UpdateCaption();
    // The stamp of the file just written becomes the reference, so this save does not show the
    // changed bar.
    RememberFileStamp();
    return true;
}

bool ViewerFiles::SaveAs() {
    QFileDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("*.txt (*.txt)"), QStringLiteral("ZLG (*.zlg)")});
    // The dialog asks before an existing file is replaced, as the export dialogs do.
    const std::string current = doc_.Rec().FileName;
    if (!current.empty()) dialog.selectFile(PathToQt(current));
    // A cancelled dialog returns false, so SaveRecording and the close handler treat it as not
    // saved.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    return SaveRecordingTo(PathFromDialog(dialog.selectedFiles().first(), current));
}

void ViewerFiles::ReadGsmFile() {
    // The chosen file is not read: its name is only shown joined to the open log's folder with a
    // backslash.
    QString chosen = QFileDialog::getOpenFileName(&window_);
    if (chosen.isEmpty()) return;
    QString folder = Q(ExtractFilePath(doc_.Rec().FileName));
    // A trailing slash is dropped so only one separator appears, e.g. folder "C:/logs/" and file
    // "a.gsm" give "C:/logs\a.gsm".
    if (folder.endsWith('/')) folder.chop(1);
    QMessageBox::information(&window_, QStringLiteral("DEZire"),
                             folder + "\\" + QFileInfo(chosen).fileName());
}

// ---- Opening files the usual ways -------------------------------------------------------------

void ViewerFiles::CreateChangedBar() {
    // The bar above the graph that offers to read a changed file again.
    auto* bar = new QFrame(window_.GraphPanel());
    // Kept, so the stamp and check methods can show and hide the bar.
    changedBar_ = bar;
    bar->setObjectName(QStringLiteral("fileChangedBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC0));
    colours.setColor(QPalette::WindowText, Qt::black);
    bar->setPalette(colours);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 2, 2, 2);
    barLayout->addWidget(new QLabel(T(text::FileChangedOutside), bar), 1);
    changedBarReload_ = new QPushButton(T(text::Reload), bar);
    changedBarReload_->setObjectName(QStringLiteral("fileChangedReloadButton"));
    barLayout->addWidget(changedBarReload_);
    auto* dismiss = new QToolButton(bar);
    dismiss->setText(QStringLiteral("\u00D7"));
    dismiss->setAutoRaise(true);
    barLayout->addWidget(dismiss);
    // The button triggers the window's reload action, so it takes the same path as F5 and the
    // menu.
    connect(changedBarReload_, &QPushButton::clicked, this,
            [this] { window_.Action(QStringLiteral("reloadAction"))->trigger(); });
    connect(dismiss, &QToolButton::clicked, this, [this] {
        // Not asked again until the file changes once more.
        fileStamp_ = StampOfFile(doc_.Rec().FileName);
        changedBar_->hide();
    });
    bar->hide();
    // The bar goes above the graph only if the panel's layout is vertical; otherwise it stays a
    // hidden child of the panel.
    if (auto* layout = qobject_cast<QVBoxLayout*>(window_.GraphPanel()->layout()))
        layout->insertWidget(0, bar);
}

void ViewerFiles::RememberFileStamp() {
    // Taken after each completed load or save, and the bar is hidden because that file is now the
    // reference.
    fileStamp_ = StampOfFile(doc_.Rec().FileName);
    changedBar_->hide();
}

void ViewerFiles::CheckOpenFileChanged() {
    // No check while loading or while the bar already shows, so the user is not asked twice.
    if (loading_ || changedBar_->isVisible()) return;
    // A file being rewritten may be missing for a moment; it is looked at again later.
    if (FileChangedOnDisk()) changedBar_->show();
}

void ViewerFiles::Reload() {
    const std::string path = doc_.Rec().FileName;
    if (path.empty()) return;
    // The three-way question comes only when there are unsaved edits and the file also changed on
    // disk; otherwise the usual save question decides.
    if (doc_.History().Modified() && FileChangedOnDisk()) {
        // Saving the edits over the file would lose what was added to it since.
        switch (AskAboutChangedFile()) {
        case ChangedFileAnswer::SaveMyVersionAs:
            // After saving the edits elsewhere the file is not reloaded, whether the save
            // completed or not.
            SaveAs();
            return;
        case ChangedFileAnswer::DiscardAndReload:
            // Going on without the save question loads the file and drops the edits.
            break;
        case ChangedFileAnswer::Cancel:
            return;
        }
    } else if (!AskSaveIfModified()) {
        return;
    }
    LoadFile(path);
}

void ViewerFiles::FillRecentMenu() {
    // Looked up by object name at each fill, then cleared and rebuilt from the stored list.
    QMenu* recent = window_.Menu(QStringLiteral("recentMenu"));
    recent->clear();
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
        QAction* item = recent->addAction(number + QStringLiteral("  ") + shown);
        // The path is captured by value, because the loop variable is gone when the item is
        // triggered.
        connect(item, &QAction::triggered, this,
                [this, path] { window_.Guarded([&] { OpenRecentFile(path); }); });
    }
    recent->setEnabled(!list.Paths().empty());
}

void ViewerFiles::OpenRecentFile(const std::string& path) {
    // A vanished file is removed from the list and the menu rebuilt before the user is told.
    if (!FileExists(path)) {
        RemoveRecentFile(path);
        FillRecentMenu();
        QMessageBox::information(
            &window_, QStringLiteral("DEZire"),
            T(text::VanishedRecentFile).replace(QStringLiteral("%0"), ReadablePath(path)));
        return;
    }
    if (IsMultiPointFileName(path)) {
        // Multi-point files open in their own window, so the current recording stays and no save
        // question is asked.
        OpenMultiPoint(path, true);
        return;
    }
    if (!AskSaveIfModified()) return;
    LoadFile(path);
}

void ViewerFiles::DropFiles(const std::vector<std::string>& paths) {
    // PlanDrop sorts the paths into a log, multi-point files, a track and things that are not
    // files; the last argument tells it whether the loaded recording has times.
    const DropPlan plan = PlanDrop(
        paths, [](const std::string& p) { return FileExists(p); }, !doc_.Rec().Times.empty());
    if (!plan.NotFiles.empty())
        QMessageBox::warning(&window_, QStringLiteral("DEZire"), T(text::InvalidFile));
    for (const std::string& mpm : plan.MultiPoint) OpenMultiPoint(mpm, true);
    // A dropped log replaces the recording only after the save question allows it.
    if (!plan.Log.empty() && AskSaveIfModified()) LoadFile(plan.Log);
    // The track goes to the export part with whatever recording is loaded after the log step
    // above.
    if (!plan.Track.empty()) window_.Exports().ExportKmlWithTrack(plan.Track);
}

} // namespace dz
