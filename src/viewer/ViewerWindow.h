#pragma once
// DEZire, the viewer window: the channel tree on the left, the time graph with its scroll bar on
// the right, the status strip at the bottom. It owns the recording that is open.
#include "analysis/ChannelOps.h"
#include "base/FormatSettings.h"
#include "recording/Recording.h"
#include "viewer/Gestures.h"
#include "viewer/ViewerPictures.h"
#include "viewer/ViewRange.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QTreeWidgetItem;

namespace dz {

class ChannelTreeWidget;
class GraphWidget;
class StatusStrip;

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // ---- The recording and the view --------------------------------------------------------
    TRecording Rec;
    double YTop = 0;
    double YBottom = 0;
    int32_t ManualTop = -1; // <= 0: automatic scale
    int32_t MouseIndex = 0; // sample under the mouse (hover read-out, comment commands)
    // The press on the graph: mode (TMouseMode), recorded path and its direction code.
    GestureTracker Gestures;
    int32_t& MouseMode = Gestures.MouseMode;
    // Direction of the nT/mG switch, kept for the window's lifetime.
    TeslaGausState TeslaGausDirection;
    // The folder the open log was read from; its audio notes live there.
    QString LogFolder;
    // The value table window; refreshed after every repaint through its slot Refresh().
    QPointer<QWidget> ValueTableForm;
    FormatSettings Fs;

    // ---- Commands the start window uses ----------------------------------------------------
    // Loads a log (or hands an MPM file to its window): progress window, messages and errors shown.
    void LoadFile(const QString& path);
    // The unsaved-changes question when the recording is modified: false when the user cancels
    // or the chosen save did not complete.
    bool AskSaveIfModified();
    void File_OpenClick();
    // Command-line parameters that the open command loads instead of showing its dialog.
    QStringList CommandLineFiles;
    // Opens a multi-point file in its own window (set by whoever provides that window).
    std::function<void(const QString&)> OpenMPMFile;
    // Shows the about window.
    std::function<void(QWidget*)> ShowAbout;
    // Opens a file with the program the system associates with it (an audio note).
    std::function<void(const QString&)> OpenWithShell;
    QString LastOpenFolder;

    // ---- Repaint ---------------------------------------------------------------------------
    // Asks for a repaint when the program is next idle; many requests give one repaint.
    void RepaintGraph();
    // Performs a pending repaint now (tests, pictures that need the current state).
    void FlushRepaint();
    bool RepaintPending() const;
    void UpdateScrollbar();
    void UpdateCaption();
    void BuildChannelTree();

    // ---- View commands ---------------------------------------------------------------------
    ViewRange View() const { return {Rec.ViewStart, Rec.ViewEnd}; }
    void SetView(const ViewRange& v);
    void RelZoom(double factor);
    void RelZoomHere(int32_t centre, double factor);
    void Scroll(double fraction);
    void ScrollToPos(int32_t centre);

    // ---- Action handlers -------------------------------------------------------------------
    void A_Zoom_pExecute() { RelZoom(ZoomInFactor); }
    void A_Zoom_mExecute() { RelZoom(ZoomOutFactor); }
    void A_LeftExecute() { Scroll(-ScrollStep); }
    void A_RightExecute() { Scroll(ScrollStep); }
    void A_ViewallExecute();
    void A_QuitExecute();
    void A_SaveExecute();
    // Save with the outcome: true when the file was written.
    bool SaveRecording();
    void A_SaveAsExecute();
    void A_SK_AutoExecute();
    void A_SK_ManuExecute();
    void A_vonbisExecute();
    void A_EdgeExecute();
    void A_schraffierungExecute() { RepaintGraph(); }
    void A_AboutExecute();
    void A_GSMeinlesenExecute();
    void A_CopyImageExecute();
    void A_CopyAllExecute();
    void A_CopyHistoExecute();
    void A_SettimeExecute();
    PictureContext MakePictureContext() const;
    void A_CommentExecute();
    void K_loeschClick();
    void A_UeberschriftExecute();
    void A_DeleteVisibleCommentsExecute();
    void A_FlankenkritExecute();
    void A_CopyHistoDateExecute();
    void A_KDeleteExecute();
    void A_KRenameExecute();
    void A_KEinheitExecute();
    void A_TeslaGausExecute();
    void A_KanaelesummierenExecute();
    void A_HFumrechnenExecute();
    void A_KFarbeaendernExecute();
    void A_KMLerzeugen2Execute();
    void A_WertetabelleExecute();
    void HFMenuItemClick();
    // Commands without behaviour; they exist so the action list is complete.
    void A_PlayExecute() {}
    void A_PrintExecute() {}
    void PopupMenu2Popup();
    void PopupMenuPPopup();
    // After every change of the channel list: the tree is rebuilt and the graph repainted.
    void ChannelsChanged();

    // ---- Mouse over the graph (paint-box pixels) -------------------------------------------
    void GraphPaintboxMouseDown(Qt::MouseButton button, int x, int y);
    // `fromRealEvent` false: the release's call, which is never ignored as too short.
    void GraphPaintboxMouseMove(int x, int y, bool fromRealEvent = true);
    void GraphPaintboxMouseUp(Qt::MouseButton button, int x, int y);
    void MouseMoveTimerTimer();
    // Opens an audio note's sound file when it may be opened (a .wav file of the log's folder
    // that is a RIFF/WAVE file); false when refused.
    bool OpenAudioNote(const TAudioNote& note);

    // ---- Tree events -----------------------------------------------------------------------
    void ChannelTreeSelectionChanged();
    void ChannelTreeClick();
    void ChannelTreeExpanded(QTreeWidgetItem* item);
    void ChannelTreeCollapsed(QTreeWidgetItem* item);
    // Arrow keys anywhere in the window move and zoom the graph.
    bool FormKeyDown(int key);

    // ---- Controls --------------------------------------------------------------------------
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    ChannelTreeWidget* ChannelTree = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* RightPanel = nullptr;
    QScrollBar* GraphScrollbar = nullptr;
    GraphWidget* GraphPaintbox = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};
    StatusStrip* StatusBox = nullptr;
    QTimer* IdleTimer1 = nullptr;
    QTimer* MouseMoveTimer = nullptr;

    QMenu* M_Datei = nullptr;
    QMenu* M_Edit = nullptr;
    QMenu* M_Ansicht = nullptr;
    QMenu* M_YSkalierung = nullptr;
    QMenu* M_Kanal = nullptr;
    QMenu* M_Extras = nullptr;
    QMenu* M_Hilfe = nullptr;
    QMenu* PopupMenuP = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* K_loesch = nullptr;
    QAction* MenuItem44 = nullptr;
    QAction* HFMenuItem = nullptr;
    QAction* ZeitSetzenItem = nullptr;

    QAction* A_Open = nullptr;
    QAction* A_Zoom_p = nullptr;
    QAction* A_Zoom_m = nullptr;
    QAction* A_Left = nullptr;
    QAction* A_Right = nullptr;
    QAction* A_Quit = nullptr;
    QAction* A_Comment = nullptr;
    QAction* A_Save = nullptr;
    QAction* A_SaveAs = nullptr;
    QAction* A_Print = nullptr;
    QAction* A_CopyImage = nullptr;
    QAction* A_Findoddities = nullptr;
    QAction* A_About = nullptr;
    QAction* A_Viewall = nullptr;
    QAction* A_CopyHisto = nullptr;
    QAction* A_SK_Auto = nullptr;
    QAction* A_CopyAll = nullptr;
    QAction* A_SK_Manu = nullptr;
    QAction* A_FindEdges = nullptr;
    QAction* A_Edge = nullptr;
    QAction* A_DeleteVisibleComments = nullptr;
    QAction* A_KDelete = nullptr;
    QAction* A_KRename = nullptr;
    QAction* A_KEinheit = nullptr;
    QAction* A_Flankenkrit = nullptr;
    QAction* A_TeslaGaus = nullptr;
    QAction* A_vonbis = nullptr;
    QAction* A_Ueberschrift = nullptr;
    QAction* A_CopyHistoDate = nullptr;
    QAction* A_KMLerzeugen = nullptr;
    QAction* A_KMLerzeugen2 = nullptr;
    QAction* A_schraffierung = nullptr;
    QAction* A_KFarbeaendern = nullptr;
    QAction* A_GSMeinlesen = nullptr;
    QAction* A_Kanaelesummieren = nullptr;
    QAction* A_HFumrechnen = nullptr;
    QAction* A_Play = nullptr;
    QAction* A_Wertetabelle = nullptr;
    QAction* A_PotentialA = nullptr;
    // Every action in the order of the action list.
    QList<QAction*> ActionList1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CreateActions();
    void CreateMenus();
    void RepaintGraph_();
    void IdleTimer1Timer();
    void GraphScrollbarAction(int action);
    void GraphPaintboxMouseWheel(class QWheelEvent* e);
    void ShowRefusal(const std::exception& e);
    void ForgetRecordingPositions();
    // Ends a press without what its release would do.
    void AbandonGesture();
    void StatusBar1Resize();
    void ReportError(const std::exception& e);
    // Runs a handler; errors go to the standard error report.
    void Guarded(const std::function<void()>& f);
    bool loading_ = false;
};

} // namespace dz
