#pragma once
// The viewer's file commands: open, load, reload, save, save as, recent and dropped files, the bar
// that offers to read a file changed outside again, and the unsaved-changes question, which follows
// the edit history's saved point.
#include "gui/FileStamp.h"
#include "viewer/ViewerDelays.h"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTimer;
class QWidget;

namespace dz {

class ViewerDocument;
class ViewerWindow;

class ViewerFiles : public QObject {
    Q_OBJECT
public:
    ViewerFiles(ViewerWindow& window, ViewerDocument& doc, const ViewerDelays& delays);

    // Loads a log (or hands a multi-point file to its window): progress window, messages and
    // errors shown. A log read afresh starts a new edit history.
    void LoadFile(const std::string& path);
    // The unsaved-changes question when the recording has unsaved changes: false when the user
    // cancels or the chosen save did not complete.
    bool AskSaveIfModified();
    // The open command: loads the command line's file when one exists, else asks for a file.
    void OpenFile();
    // Command-line parameters that the open command loads instead of showing its dialog.
    // Opens a multi-point file in its own window; by default a modal one over the viewer.
    void SetMultiPointOpener(std::function<void(const std::string&)> open) {
        openMultiPoint_ = std::move(open);
    }
    bool HasMultiPointOpener() const { return static_cast<bool>(openMultiPoint_); }
    // The same for dropped and recent files, which open as from the command line: a window beside
    // the others (the start window sets it); the opener above when not set.
    void SetMultiPointWindowOpener(std::function<void(const std::string&)> open) {
        openMultiPointWindow_ = std::move(open);
    }

    // Save with the outcome: true when the file was written. Saving sets the history's saved point.
    // When the file changed on disk since it was read or written here, the user is asked first:
    // writing over it would lose what was added to it (a device still logging, say).
    bool SaveRecording();
    // Save to `target`; only when the file was written do FileName and the title change.
    bool SaveRecordingTo(const std::string& target);
    // The save dialog, which asks before replacing an existing file; true when the file was written.
    bool SaveAs();
    // Whether the open file changed on disk since it was read or written here.
    bool FileChangedOnDisk() const;
    // What to do with unsaved edits of a file that changed on disk.
    enum class ChangedFileAnswer { SaveMyVersionAs, DiscardAndReload, Cancel };
    ChangedFileAnswer AskAboutChangedFile();
    // Names the file chosen (the GSM file command has nothing more to do).
    void ReadGsmFile();

    // Dropped files: multi-point files in windows of their own, the last log after the
    // unsaved-changes question, a GPX track to the KML export while a recording is shown; what is
    // no file gets the open dialog's message.
    void DropFiles(const std::vector<std::string>& paths);
    // File -> Recent files: a vanished file is taken off the list with a message.
    void OpenRecentFile(const std::string& path);
    void FillRecentMenu();
    // F5: the open log read again, after the unsaved-changes question (or, when the file changed on
    // disk, the question about the changed file).
    void Reload();
    // Shows the bar above the graph when the open file changed outside the program since it was
    // read or written here. It never reloads by itself.
    void CheckOpenFileChanged();
    QWidget* ChangedBar() const { return changedBar_; }
    QPushButton* ChangedBarReloadButton() const { return changedBarReload_; }
    // The folder of the last file chosen or loaded, where the open dialog starts.
    const std::string& LastOpenFolder() const { return lastOpenFolder_; }

private:
    void CreateChangedBar();
    // The open file as it was read or written here.
    void RememberFileStamp();
    // What pointed into the recording that is being replaced points nowhere now.
    void ForgetRecordingPositions();
    // The title after a load that left nothing to show.
    void ShowNotLoadedCaption(const std::string& path);
    void OpenMultiPoint(const std::string& path, bool asFromCommandLine);

    ViewerWindow& window_;
    ViewerDocument& doc_;
    std::function<void(const std::string&)> openMultiPoint_, openMultiPointWindow_;
    std::string lastOpenFolder_;
    FileStamp fileStamp_;
    bool loading_ = false;
    QWidget* changedBar_ = nullptr;
    QPushButton* changedBarReload_ = nullptr;
    QTimer* fileCheckTimer_ = nullptr;
};

} // namespace dz
