#pragma once
// DEZire, the viewer window: the channel tree on the left, the time graph with its scroll bar on
// the right, the status strip at the bottom. The window wires its parts together: the document
// (the recording with its edit history), the menus, and the parts that carry out the file, mouse,
// view, channel, comment and export commands. It does the edits through the history, and the
// repaint.
#include "base/FormatSettings.h"
#include "gui/FilePaths.h"
#include "viewer/ViewRange.h"
#include "viewer/ViewerDelays.h"
#include "viewer/ViewerDocument.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTimer;

namespace dz {

class ChannelTreeWidget;
struct GraphResult;
class GraphWidget;
class StatusStrip;
class ViewerChannels;
class ViewerComments;
class ViewerExports;
class ViewerFiles;
class ViewerMenus;
class ViewerMouse;
class ViewerViewCommands;

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr, const ViewerDelays& delays = {});
    ~ViewerWindow() override;

    // ---- The recording and the parts --------------------------------------------------------
    const TRecording& Recording() const { return doc_.Rec(); }
    const ViewerDocument& Document() const { return doc_; }
    ViewerFiles& Files() { return *files_; }
    ViewerMouse& Mouse() { return *mouse_; }
    ViewerViewCommands& ViewCommands() { return *view_; }
    ViewerChannels& Channels() { return *channels_; }
    ViewerComments& Comments() { return *comments_; }
    ViewerExports& Exports() { return *exports_; }
    const FormatSettings& Fs() const { return fs_; }
    void SetFormatSettings(const FormatSettings& fs);

    // ---- What the start window uses (the file part's commands) ------------------------------
    // Paths are the file system's bytes throughout; QString paths come in through PathFromQt.
    void LoadFile(const std::string& path);
    void LoadFile(const QString& path) { LoadFile(PathFromQt(path)); }
    // The unsaved-changes question when the recording has unsaved changes: false when the user
    // cancels or the chosen save did not complete.
    bool AskSaveIfModified();
    void OpenFile();
    void DropFiles(const std::vector<std::string>& paths);
    // Shows the about window (set by whoever provides it).
    void SetShowAbout(std::function<void(QWidget*)> show) { showAbout_ = std::move(show); }
    void ShowAboutWindow();

    // ---- Edits -------------------------------------------------------------------------------
    // Does an edit of the recording through its history and shows the result: the tree is rebuilt
    // when channels changed, the graph repainted, the Edit menu names the edit. False when it
    // changed nothing. A refusal (EOperationRefused) is shown as a message.
    bool ApplyEdit(std::unique_ptr<RecordingEdit> edit);
    void Undo();
    void Redo();
    // The Edit menu after the history changed without an edit (a load, a save).
    void UpdateEditMenu();

    // ---- The view -----------------------------------------------------------------------------
    ViewRange View() const { return {doc_.Rec().ViewStart, doc_.Rec().ViewEnd}; }
    void SetView(const ViewRange& v);
    bool EdgesShown() const;
    bool WhiteBackground() const;
    // The sample the comment commands work on, as the mouse sets it.
    void SetMouseIndex(int32_t index) { doc_.SetMouseIndex(index); }

    // ---- Repaint and the window --------------------------------------------------------------
    // Asks for a repaint when the program is next idle; many requests give one repaint.
    void RepaintGraph();
    // Performs a pending repaint now (tests, pictures that need the current state).
    void FlushRepaint();
    bool RepaintPending() const;
    // Graph paints since the window opened.
    int PaintCount() const { return paintCount_; }
    void UpdateScrollbar();
    void UpdateCaption();
    // The channel tree from the recording, and after every change of the channel list the tree
    // and the graph.
    void BuildChannelTree();
    void ChannelsChanged();
    // After a recording was read: statistics, tree, repaint, caption, saving enabled, no edits.
    void ShowLoadedRecording();
    // Geometry and splitter position as the last run left them; the first time, the designed
    // size limited to the screen's available area. Called for the program's viewer (windows made
    // by tests keep their designed size); from then on both are saved when it closes.
    void RestoreWindowState();
    void SaveWindowState();
    // Arrow keys anywhere in the window move and zoom the graph; true when `key` was one of them.
    bool HandleViewKey(int key);
    // Runs a handler; errors go to the standard error report.
    void Guarded(const std::function<void()>& f);
    void ReportError(const std::exception& e);

    // ---- Controls ----------------------------------------------------------------------------
    // An action or a menu by its object name ("commentAction", "fileMenu"); nullptr for none.
    QAction* Action(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    // Every action of the action list, in its order.
    const QList<QAction*>& ActionList() const;
    GraphWidget* Graph() const { return graphWidget_; }
    ChannelTreeWidget* Tree() const { return channelTree_; }
    QScrollBar* ScrollBar() const { return graphScrollBar_; }
    StatusStrip* Strip() const { return statusStrip_; }
    // The status line under the graph (hidden) and its three panels: hover time, view start, end.
    QStatusBar* StatusLine() const { return statusLine_; }
    QLabel* StatusPanel(int i) const { return statusPanels_[i]; }
    QWidget* TreePanel() const { return treePanel_; }
    QWidget* GraphPanel() const { return graphPanel_; }
    QSplitter* Splitter() const { return splitter_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void BindActions();
    // What every edit, undo and redo is followed by.
    void ShowEdited(const RecordingEdit& edit);
    void PaintGraphNow();
    // Keeps what the mouse and the statistics need from a screen paint.
    void KeepFromPaint(const GraphResult& r);
    void IdleRepaint();
    void ScrollBarAction(int action);
    void LayoutStatusPanels();

    ViewerDelays delays_;
    FormatSettings fs_;
    ViewerDocument doc_;
    int paintCount_ = 0;
    bool rememberWindowState_ = false;
    std::function<void(QWidget*)> showAbout_;

    QWidget* treePanel_ = nullptr;
    ChannelTreeWidget* channelTree_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* graphPanel_ = nullptr;
    QScrollBar* graphScrollBar_ = nullptr;
    GraphWidget* graphWidget_ = nullptr;
    QStatusBar* statusLine_ = nullptr;
    QLabel* statusPanels_[3] = {nullptr, nullptr, nullptr};
    StatusStrip* statusStrip_ = nullptr;
    QTimer* idleRepaintTimer_ = nullptr;

    ViewerMenus* menus_ = nullptr;
    ViewerFiles* files_ = nullptr;
    ViewerMouse* mouse_ = nullptr;
    ViewerViewCommands* view_ = nullptr;
    ViewerChannels* channels_ = nullptr;
    ViewerComments* comments_ = nullptr;
    ViewerExports* exports_ = nullptr;
};

} // namespace dz
