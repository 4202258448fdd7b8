#pragma once
// DEZire, the viewer window: the channel tree on the left, the time graph with its scroll bar on
// the right, the status strip at the bottom. It owns the recording that is open.
#include "analysis/ChannelOps.h"
#include "base/FormatSettings.h"
#include "gui/FilePaths.h"
#include "gui/FileStamp.h"
#include "recording/Recording.h"
#include "viewer/Gestures.h"
#include "viewer/ViewRange.h"
#include "viewer/ViewerDelays.h"
#include "viewer/ViewerPictures.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QTreeWidgetItem;

namespace dz {

class ChannelTreeWidget;
struct GraphResult;
class GraphWidget;
struct ReportOptions;
class StatusStrip;

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr, const ViewerDelays& delays = {});
    ~ViewerWindow() override;

    // ---- The recording and the view --------------------------------------------------------
    TRecording Rec;
    double YTop = 0;
    double YBottom = 0;
    int32_t ManualTop = -1; // <= 0: automatic scale
    bool FitToData = false; // the fit-to-data scale, before ManualTop
    int32_t MouseIndex = 0; // sample under the mouse (hover read-out, comment commands)
    // The press on the graph: mode (TMouseMode), recorded path and its direction code.
    GestureTracker Gestures;
    int32_t& MouseMode = Gestures.MouseMode;
    // Direction of the nT/mG switch, kept for the window's lifetime.
    TeslaGaussState TeslaGaussDirection;
    // The folder the open log was read from (bytes); its audio notes live there.
    std::string LogFolder;
    // The value table window; a repaint rebuilds it while it is visible.
    QPointer<QWidget> valueTableWindow;
    FormatSettings Fs;

    // ---- Commands the start window uses ----------------------------------------------------
    // Paths are the file system's bytes throughout; QString paths come in through PathFromQt.
    // Loads a log (or hands an MPM file to its window): progress window, messages and errors shown.
    void LoadFile(const std::string& path);
    void LoadFile(const QString& path) { LoadFile(PathFromQt(path)); }
    // The unsaved-changes question when the recording is modified: false when the user cancels
    // or the chosen save did not complete.
    bool AskSaveIfModified();
    // The open command: loads the command line's file when one exists, else asks for a file.
    void OpenFile();
    // Command-line parameters that the open command loads instead of showing its dialog.
    std::vector<std::string> CommandLineFiles;
    // Opens a multi-point file in its own window (set by whoever provides that window).
    std::function<void(const std::string&)> OpenMPMFile;
    // The same for dropped and recent files, which open as from the command line: a window beside
    // the others (the start window sets it); OpenMPMFile when not set.
    std::function<void(const std::string&)> OpenMPMWindow;
    // Shows the about window.
    std::function<void(QWidget*)> ShowAbout;
    // Opens a file with the program the system associates with it (an audio note).
    std::function<void(const std::string&)> OpenWithShell;
    // The folder of the last file chosen or loaded, where the open dialog starts.
    std::string LastOpenFolder;

    // ---- Opening files the usual ways (ViewerFileCommands.cpp) ----------------------------------
    // Dropped files: multi-point files in windows of their own, the last log after the
    // unsaved-changes question, a GPX track to the KML export while a recording is shown; what is
    // no file gets the open dialog's message.
    void DropFiles(const std::vector<std::string>& paths);
    // File → Recent files: a vanished file is taken off the list with a message.
    void OpenRecentFile(const std::string& path);
    void FillRecentMenu();
    // F5: the open log read again, after the unsaved-changes question.
    void Reload();
    // Shows the bar above the graph when the open file changed outside the program since it was
    // read or written here. It never reloads by itself.
    void CheckOpenFileChanged();
    QWidget* fileChangedBar = nullptr;
    QPushButton* fileChangedReloadButton = nullptr;
    QMenu* recentMenu = nullptr;
    QAction* reloadAction = nullptr; // not in the action list
    QTimer* fileCheckTimer = nullptr;

    // ---- Window and keyboard (ViewerWindow.cpp) ------------------------------------------------
    // Geometry and splitter position as the last run left them; the first time, the designed
    // size limited to the screen's available area. Called for the program's viewer (windows made
    // by tests keep their designed size); from then on both are saved when it closes.
    void RestoreWindowState();
    void SaveWindowState();

    // ---- Repaint (ViewerWindow.cpp) -----------------------------------------------------------
    // Asks for a repaint when the program is next idle; many requests give one repaint.
    void RepaintGraph();
    // Performs a pending repaint now (tests, pictures that need the current state).
    void FlushRepaint();
    bool RepaintPending() const;
    // Graph paints since the window opened.
    int PaintCount() const { return paintCount_; }
    void UpdateScrollbar();
    void UpdateCaption();
    void ShowAboutWindow();
    // Arrow keys anywhere in the window move and zoom the graph; true when `key` was one of them.
    bool HandleViewKey(int key);

    // ---- View commands (ViewerViewCommands.cpp) ----------------------------------------------
    ViewRange View() const { return {Rec.ViewStart, Rec.ViewEnd}; }
    void SetView(const ViewRange& v);
    void RelZoom(double factor);
    void RelZoomHere(int32_t centre, double factor);
    void Scroll(double fraction);
    void ScrollToPos(int32_t centre);
    void ZoomIn() { RelZoom(ZoomInFactor); }
    void ZoomOut() { RelZoom(ZoomOutFactor); }
    void ScrollLeft() { Scroll(-ScrollStep); }
    void ScrollRight() { Scroll(ScrollStep); }
    void ViewAll();
    void UseAutomaticScale();
    void UseFitScale();
    void AskManualScale();
    void AskTimeRange();
    void EdgeDisplayToggled();
    void EditEdgeCriteria();
    void WhiteBackgroundToggled() { RepaintGraph(); }

    // ---- File commands (ViewerFileCommands.cpp) ----------------------------------------------
    void Save();
    // Save with the outcome: true when the file was written.
    bool SaveRecording();
    // Save to `target`; only when the file was written do FileName and the title change.
    bool SaveRecordingTo(const std::string& target);
    void SaveAs();
    void Quit();
    void ReadGsmFile();
    // A command without behaviour; it exists so the action list is complete.
    void Play() {}

    // ---- Pictures, texts and other windows (ViewerExportCommands.cpp) ------------------------
    void CopyGraph();
    void CopyAll();
    void CopyHistograms();
    void CopyHistogramData();
    PictureContext MakePictureContext() const;
    void ExportKml();
    // The same with a GPX file already chosen (a dropped one).
    void ExportKmlWithTrack(const std::string& track);
    void ShowValueTable();
    // The pictures as PNG, SVG or PDF files (File -> Export).
    void ExportGraph();
    void ExportAll();
    void ExportHistograms();
    // The values of the view as CSV for spreadsheets (File -> Export).
    void ExportValues();
    // The measurement report of the view as a PDF file, and printed after a preview.
    void WriteReport();
    void Print();

    // ---- Comments and title (ViewerCommentCommands.cpp) --------------------------------------
    // Offers the comment nearest to the mouse for deletion in the graph's context menu.
    void PrepareGraphMenu();
    void EditComment();
    void DeleteOfferedComment();
    void DeleteVisibleComments();
    void EditTitle();
    void SetTimeFromComment();

    // ---- Channel tree and channel commands (ViewerChannelCommands.cpp) -----------------------
    void BuildChannelTree();
    // After every change of the channel list: the tree is rebuilt and the graph repainted.
    void ChannelsChanged();
    void ChannelTreeSelectionChanged();
    void ChannelTreeClicked();
    void ChannelTreeExpanded(QTreeWidgetItem* item);
    void ChannelTreeCollapsed(QTreeWidgetItem* item);
    // Shows the conversions that fit the selected channel's unit.
    void PrepareChannelMenu();
    // Channel -> Channels, the tree's work without a mouse: one item per channel, checked while
    // its curve is shown. Choosing a channel selects it and shows its curve; choosing the selected
    // one again hides it.
    void FillChannelChoiceMenu();
    void ChooseChannel(int32_t index);
    void DeleteChannel();
    void RenameChannel();
    void ConvertUnits();
    void SwitchTeslaGauss();
    void SumChannels();
    void ConvertHfVoltage();
    void ConvertPowerDensity();
    void ChangeChannelColour();

    // ---- Mouse over the graph, in graph-widget pixels (ViewerMouse.cpp) -----------------------
    void GraphMouseDown(Qt::MouseButton button, int x, int y);
    // `fromRealEvent` false: the release's call, which is never ignored as too short.
    void GraphMouseMove(int x, int y, bool fromRealEvent = true);
    void GraphMouseUp(Qt::MouseButton button, int x, int y);
    // The time under the mouse into the first status panel, once the mouse rests.
    void ShowHoverReadOut();
    // Opens an audio note's sound file when it may be opened (a .wav file of the log's folder
    // that is a RIFF/WAVE file); false when refused.
    bool OpenAudioNote(const TAudioNote& note);

    // ---- Controls --------------------------------------------------------------------------
    QWidget* treePanel = nullptr;
    QGroupBox* channelGroupBox = nullptr;
    ChannelTreeWidget* channelTree = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* graphPanel = nullptr;
    QScrollBar* graphScrollBar = nullptr;
    GraphWidget* graphWidget = nullptr;
    QStatusBar* statusBar = nullptr;
    QLabel* statusPanels[3] = {nullptr, nullptr, nullptr};
    StatusStrip* statusStrip = nullptr;
    QTimer* idleRepaintTimer = nullptr;
    QTimer* hoverReadOutTimer = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* scaleMenu = nullptr;
    QMenu* channelMenu = nullptr;
    QMenu* channelChoiceMenu = nullptr;
    QMenu* extrasMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* graphContextMenu = nullptr;
    QMenu* channelContextMenu = nullptr;
    QAction* deleteCommentAction = nullptr;
    QAction* potentialPlaceholderAction = nullptr;
    QAction* powerToFieldStrengthAction = nullptr;
    QAction* setTimeAction = nullptr;

    QAction* openAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* scrollLeftAction = nullptr;
    QAction* scrollRightAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* commentAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* printAction = nullptr;
    QAction* copyGraphAction = nullptr;
    QAction* markOdditiesAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* viewAllAction = nullptr;
    QAction* copyHistogramsAction = nullptr;
    QAction* autoScaleAction = nullptr;
    QAction* copyAllAction = nullptr;
    QAction* manualScaleAction = nullptr;
    QAction* fitScaleAction = nullptr; // not in the action list
    QAction* edgeStudiesAction = nullptr;
    QAction* edgeDisplayAction = nullptr;
    QAction* deleteVisibleCommentsAction = nullptr;
    QAction* deleteChannelAction = nullptr;
    QAction* renameChannelAction = nullptr;
    QAction* convertUnitsAction = nullptr;
    QAction* edgeCriteriaAction = nullptr;
    QAction* teslaGaussAction = nullptr;
    QAction* timeRangeAction = nullptr;
    QAction* titleAction = nullptr;
    QAction* copyHistogramDataAction = nullptr;
    QAction* kmlFileAction = nullptr;
    QAction* kmlExportAction = nullptr;
    QAction* whiteBackgroundAction = nullptr;
    QAction* channelColourAction = nullptr;
    QAction* readGsmAction = nullptr;
    QAction* sumChannelsAction = nullptr;
    QAction* hfVoltageAction = nullptr;
    QAction* playAction = nullptr;
    QAction* valueTableAction = nullptr;
    QAction* potentialAction = nullptr;
    QMenu* exportMenu = nullptr;
    QAction* exportGraphAction = nullptr;
    QAction* exportAllAction = nullptr;
    QAction* exportHistogramsAction = nullptr;
    QAction* reportAction = nullptr;
    QAction* exportValuesAction = nullptr;
    // Every action in the order of the action list.
    QList<QAction*> actionTable;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void CreateMenus();
    // File -> Export and the report's entries, before the print entry (ViewerExportCommands.cpp).
    void CreateExportMenu();
    // The log's path without extension, followed by `what`: where an exported file is proposed.
    std::string ExportSuggestionFor(const std::string& what) const;
    // The report's look and statistics as the window shows them (ViewerReportCommands.cpp).
    ReportOptions MakeReportOptions();
    void CreateOpenCommands();
    // The open file as it was read or written here.
    void RememberFileStamp();
    void PaintGraphNow();
    // Keeps what the mouse and the statistics need from a screen paint.
    void KeepFromPaint(const GraphResult& r);
    void IdleRepaint();
    void ScrollBarAction(int action);
    void GraphWheel(class QWheelEvent* e);
    void ShowRefusal(const std::exception& e);
    void ForgetRecordingPositions();
    // Ends a press without what its release would do.
    void AbandonGesture();
    void LayoutStatusPanels();
    void ReportError(const std::exception& e);
    // The title after a load that left nothing to show.
    void ShowNotLoadedCaption(const std::string& path);
    // Runs a handler; errors go to the standard error report.
    void Guarded(const std::function<void()>& f);
    ViewerDelays delays_;
    int paintCount_ = 0;
    bool loading_ = false;
    FileStamp fileStamp_;
    bool rememberWindowState_ = false;
};

} // namespace dz
