/*
 * Builds the viewer's main window and ties its widgets, its menu actions and its helper objects to
 * the document doc_, which holds the recording and the scale. Changes reach the screen through
 * RepaintGraph, which only starts a single-shot timer; IdleRepaint then paints once, computes the
 * statistics, and stores what the paint found back in the document for the mouse and later paints.
 * Edits pass through ApplyEdit, Undo and Redo into the document's history, and ShowEdited then
 * refreshes the tree, scrollbar, edit menu and graph. The geometry, splitter and scale are kept in
 * the program state between runs.
 */
#include "viewer/ViewerWindow.h"

#include "analysis/Stats.h"
#include "base/Conversions.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "base/TextHelpers.h"
#include "gui/GuiSupport.h"
#include "gui/ProgramState.h"
#include "gui/QtText.h"
#include "gui/UserGuide.h"
#include "viewer/ChannelTreeWidget.h"
#include "viewer/GraphPaint.h"
#include "viewer/GraphWidget.h"
#include "viewer/StatusStrip.h"
#include "viewer/ViewerChannels.h"
#include "viewer/ViewerComments.h"
#include "viewer/ViewerExports.h"
#include "viewer/ViewerFiles.h"
#include "viewer/ViewerMenus.h"
#include "viewer/ViewerMouse.h"
#include "viewer/ViewerViewCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace dz {

namespace {
// Room left for the window manager's frame and title bar when the first size is chosen.
constexpr int kFrameWidth = 16, kFrameHeight = 48;
// Keys in the program state. The geometry is stored as Base64 of saveGeometry's bytes, and the
// splitter as "tree,graph" pixel widths.
constexpr const char* kGeometryKey = "viewer.geometry";
constexpr const char* kSplitterKey = "viewer.splitter";
// The value scale: "auto", "fit" or the manual top; and whether each unit has a pane of its own.
constexpr const char* kScaleKey = "viewer.scale";
// The value "0" selects one value axis. Any other value, and a missing entry, select one pane per
// unit.
constexpr const char* kPanesKey = "viewer.panes";
} // namespace

// ---- The window -----------------------------------------------------------------------------

ViewerWindow::ViewerWindow(QWidget* parent, const ViewerDelays& delays)
    : QMainWindow(parent), delays_(delays), fs_(AppFormatSettings()) {
    // CreateControls runs before any helper is made, so the widgets already exist when the helpers
    // receive the window. menus_ is made before BindActions, which binds through it, and before
    // ConnectControls, which looks up menus by name.
    CreateControls();
    menus_ = new ViewerMenus(*this);
    files_ = new ViewerFiles(*this, doc_, delays_);
    mouse_ = new ViewerMouse(*this, doc_, delays_);
    view_ = new ViewerViewCommands(*this, doc_);
    channels_ = new ViewerChannels(*this, doc_);
    comments_ = new ViewerComments(*this, doc_);
    exports_ = new ViewerExports(*this, doc_);
    BindActions();
    ConnectControls();
    // This only starts the repaint timer made in CreateControls; the first paint happens once the
    // event loop runs.
    RepaintGraph();
}

ViewerWindow::~ViewerWindow() {
    // The parts before the document they work on (the value table reads the recording).
    delete exports_;
    delete comments_;
    delete channels_;
    delete view_;
    delete mouse_;
    delete files_;
}

void ViewerWindow::SetFormatSettings(const FormatSettings& fs) {
    fs_ = fs;
    RepaintGraph();
}

void ViewerWindow::CreateControls() {
    setWindowTitle(QStringLiteral("DEZire"));
    // The designed size. RestoreWindowState later replaces it with the saved geometry, or bounds
    // it by the screen.
    resize(1432, 797);
    setMinimumSize(720, 460);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setChildrenCollapsible(false);
    treePanel_ = new QWidget(splitter_);
    treePanel_->setMinimumWidth(170);
    auto* panelLayout = new QVBoxLayout(treePanel_);
    panelLayout->setContentsMargins(6, 4, 2, 4);
    auto* channelGroupBox = new QGroupBox(T(text::Channels), treePanel_);
    auto* groupLayout = new QVBoxLayout(channelGroupBox);
    groupLayout->setContentsMargins(4, 4, 4, 4);
    channelTree_ = new ChannelTreeWidget(doc_.Rec(), fs_, channelGroupBox);
    groupLayout->addWidget(channelTree_);
    panelLayout->addWidget(channelGroupBox);

    graphPanel_ = new QWidget(splitter_);
    auto* rightLayout = new QVBoxLayout(graphPanel_);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    graphWidget_ = new GraphWidget(graphPanel_);
    graphScrollBar_ = new QScrollBar(Qt::Horizontal, graphPanel_);
    graphScrollBar_->setFocusPolicy(Qt::NoFocus);
    graphScrollBar_->setPageStep(30);
    rightLayout->addWidget(graphWidget_, 1);
    rightLayout->addWidget(graphScrollBar_);
    splitter_->addWidget(treePanel_);
    splitter_->addWidget(graphPanel_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // 250 + 1182 = 1432, the window's designed width. The tree column keeps its width when the
    // window is resized (stretch 0), and the graph takes the rest.
    splitter_->setSizes({250, 1182});

    statusLine_ = new QStatusBar(central);
    statusLine_->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        // Panel 0 is the hover read-out; panels 1 and 2 show the view's start and end times once
        // PaintGraphNow has run.
        statusPanels_[i] = new QLabel(i == 0   ? QStringLiteral("text")
                                      : i == 1 ? QStringLiteral("von")
                                               : QStringLiteral("bis"),
                                      statusLine_);
        statusLine_->addWidget(statusPanels_[i]);
    }
    statusPanels_[0]->setFixedWidth(200);
    statusPanels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The status line stays hidden. The StatusStrip below shows the status, and its lambda builds
    // a fresh StatusState from the document and fs_ on every call.
    statusLine_->setVisible(false);
    statusStrip_ = new StatusStrip(
        [this] {
            StatusState s;
            s.Rec = &doc_.Rec();
            s.MouseIndex = doc_.MouseIndex();
            s.Fs = fs_;
            return s;
        },
        central);

    outer->addWidget(splitter_, 1);
    outer->addWidget(statusLine_);
    outer->addWidget(statusStrip_);
    setCentralWidget(central);

    idleRepaintTimer_ = new QTimer(this);
    idleRepaintTimer_->setSingleShot(true);
    // The first delay comes from the delays. After every paint, IdleRepaint replaces the interval
    // with one computed from how long that paint took.
    idleRepaintTimer_->setInterval(delays_.FirstRepaintMs);
    connect(idleRepaintTimer_, &QTimer::timeout, this, [this] { IdleRepaint(); });
    setAcceptDrops(true);
}

void ViewerWindow::BindActions() {
    // Each command by its action's name; errors of a command go to the standard error report.
    const std::pair<const char*, std::function<void()>> handlers[] = {
        {"openAction", [this] { files_->OpenFile(); }},
        {"zoomInAction", [this] { view_->RelZoom(ZoomInFactor); }},
        {"zoomOutAction", [this] { view_->RelZoom(ZoomOutFactor); }},
        {"scrollLeftAction", [this] { view_->Scroll(-ScrollStep); }},
        {"scrollRightAction", [this] { view_->Scroll(ScrollStep); }},
        {"quitAction", [this] { QuitProgram(this); }},
        {"commentAction", [this] { comments_->EditComment(); }},
        {"saveAction", [this] { files_->SaveRecording(); }},
        {"saveAsAction", [this] { files_->SaveAs(); }},
        {"printAction", [this] { exports_->Print(); }},
        {"copyGraphAction", [this] { exports_->CopyGraph(); }},
        {"aboutAction", [this] { ShowAboutWindow(); }},
        {"userGuideAction", [this] { OpenUserGuide(this); }},
        {"viewAllAction", [this] { view_->ViewAll(); }},
        {"copyHistogramsAction", [this] { exports_->CopyHistograms(); }},
        {"autoScaleAction", [this] { view_->UseAutomaticScale(); }},
        {"copyAllAction", [this] { exports_->CopyAll(); }},
        {"manualScaleAction", [this] { view_->AskManualScale(); }},
        {"fitScaleAction", [this] { view_->UseFitScale(); }},
        {"panePerUnitAction",
         [this] { view_->SetPanePerUnit(Action(QStringLiteral("panePerUnitAction"))->isChecked()); }},
        {"edgeDisplayAction", [this] { view_->EdgeDisplayToggled(); }},
        {"deleteVisibleCommentsAction", [this] { comments_->DeleteVisibleComments(); }},
        {"deleteChannelAction", [this] { channels_->DeleteChannel(); }},
        {"renameChannelAction", [this] { channels_->RenameChannel(); }},
        {"convertUnitsAction", [this] { channels_->ConvertUnits(); }},
        {"edgeCriteriaAction", [this] { view_->EditEdgeCriteria(); }},
        {"teslaGaussAction", [this] { channels_->SwitchTeslaGauss(); }},
        {"timeRangeAction", [this] { view_->AskTimeRange(); }},
        {"titleAction", [this] { comments_->EditTitle(); }},
        {"copyHistogramDataAction", [this] { exports_->CopyHistogramData(); }},
        {"kmlExportAction", [this] { exports_->ExportKml(); }},
        {"whiteBackgroundAction", [this] { RepaintGraph(); }},
        {"channelColourAction", [this] { channels_->ChangeColour(); }},
        {"readGsmAction", [this] { files_->ReadGsmFile(); }},
        {"sumChannelsAction", [this] { channels_->SumChannels(); }},
        {"hfVoltageAction", [this] { channels_->ConvertHfVoltage(); }},
        {"powerToFieldStrengthAction", [this] { channels_->ConvertPowerDensity(); }},
        {"valueTableAction", [this] { exports_->ShowValueTable(); }},
        {"exportGraphAction", [this] { exports_->ExportGraph(); }},
        {"exportAllAction", [this] { exports_->ExportAll(); }},
        {"exportHistogramsAction", [this] { exports_->ExportHistograms(); }},
        {"reportAction", [this] { exports_->WriteReport(); }},
        {"exportValuesAction", [this] { exports_->ExportValues(); }},
        {"deleteCommentAction", [this] { comments_->DeleteOfferedComment(); }},
        {"setTimeAction", [this] { comments_->SetTimeFromComment(); }},
        {"reloadAction", [this] { files_->Reload(); }},
        {"undoAction", [this] { Undo(); }},
        {"redoAction", [this] { Redo(); }},
    };
    // handler is captured by value in each lambda because the handlers array ends when BindActions
    // returns.
    for (const auto& [name, handler] : handlers)
        menus_->Bind(QString::fromLatin1(name), [this, handler] { Guarded(handler); });
}

void ViewerWindow::ConnectControls() {
    connect(graphWidget_, &GraphWidget::resized, this, [this] { RepaintGraph(); });
    connect(graphWidget_, &GraphWidget::mouseMoved, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        // A release that went elsewhere (a menu opened meanwhile) ends the press here.
        if (mouse_->Mode() != mmIdle && !(e->buttons() & Qt::LeftButton)) mouse_->AbandonGesture();
        // true marks a real event, which Move may ignore as too short; only the release path
        // passes false.
        Guarded([&] { mouse_->Move(pos.x(), pos.y(), true); });
    });
    connect(graphWidget_, &GraphWidget::mousePressed, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        Guarded([&] { mouse_->Down(e->button(), pos.x(), pos.y()); });
    });
    connect(graphWidget_, &GraphWidget::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        Guarded([&] { mouse_->Up(e->button(), pos.x(), pos.y()); });
    });
    connect(graphWidget_, &GraphWidget::wheelTurned, this, [this](QWheelEvent* e) { mouse_->Wheel(e); });
    connect(graphWidget_, &GraphWidget::contextMenuAsked, this, [this](QContextMenuEvent* e) {
        // Any press under way ends before the menu takes the mouse, since its release would go to
        // the menu rather than the graph.
        mouse_->AbandonGesture();
        comments_->PrepareGraphMenu();
        Menu(QStringLiteral("graphContextMenu"))->exec(e->globalPos());
    });
    // Clicks beside the slider are redirected by ScrollBarAction; the value change that follows
    // scrolls the view.
    connect(graphScrollBar_, &QScrollBar::actionTriggered, this, [this](int a) { ScrollBarAction(a); });
    connect(graphScrollBar_, &QScrollBar::valueChanged, this, [this](int position) {
        // The slider position becomes a view centre in samples. UpdateScrollbar blocks signals
        // while it sets the value, so a repaint's own scrollbar update does not scroll the view
        // again.
        Guarded([&] { view_->ScrollToPos(ScrollbarCentre(position, graphScrollBar_->pageStep())); });
    });
    connect(statusStrip_, &StatusStrip::clicked, this,
            [this] { Action(QStringLiteral("timeRangeAction"))->trigger(); });

    channelTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(channelTree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        channels_->PrepareMenu();
        Menu(QStringLiteral("channelContextMenu"))->exec(channelTree_->viewport()->mapToGlobal(pos));
    });
    connect(channelTree_, &QTreeWidget::itemSelectionChanged, this, [this] {
        channels_->TreeSelectionChanged();
        RepaintGraph(); // the selected channel gets the bold curve and the bands
    });
    connect(channelTree_, &QTreeWidget::itemClicked, this,
            [this] { Guarded([&] { channels_->TreeClicked(); }); });
    connect(channelTree_, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* i) { channels_->TreeExpanded(i); });
    connect(channelTree_, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* i) { channels_->TreeCollapsed(i); });
    QMenu* channelMenu = Menu(QStringLiteral("channelMenu"));
    connect(channelMenu, &QMenu::aboutToShow, this, [this] {
        channels_->PrepareMenu();
        channels_->FillChoiceMenu();
    });
    // The tree and its viewport both get the filter because key events may reach either of them.
    // The status line gets it for clicks and resizes.
    channelTree_->installEventFilter(this);
    channelTree_->viewport()->installEventFilter(this);
    statusLine_->installEventFilter(this);
}

// ---- The view ---------------------------------------------------------------------------------

void ViewerWindow::SetView(const ViewRange& v) {
    // Equal ranges return early, so a command that moves nothing causes no repaint.
    if (v == View()) return;
    doc_.Rec().ViewStart = v.Start;
    doc_.Rec().ViewEnd = v.End;
    RepaintGraph();
}

// The edge display and the white background are kept only as check states of their actions; these
// two methods read them from there.
bool ViewerWindow::EdgesShown() const {
    return Action(QStringLiteral("edgeDisplayAction"))->isChecked();
}

bool ViewerWindow::WhiteBackground() const {
    return Action(QStringLiteral("whiteBackgroundAction"))->isChecked();
}

// ---- Edits --------------------------------------------------------------------------------------

bool ViewerWindow::ApplyEdit(std::unique_ptr<RecordingEdit> edit) {
    // The pointer is taken before the unique_ptr moves into Do, so the edit can still be shown
    // afterwards.
    const RecordingEdit* done = edit.get();
    bool changed = false;
    try {
        changed = doc_.Do(std::move(edit));
    } catch (const EOperationRefused& e) {
        QMessageBox::information(this, QStringLiteral("DEZire"), Q(e.what()));
        return false;
    }
    if (changed)
        ShowEdited(*done);
    else
        RepaintGraph();
    return changed;
}

void ViewerWindow::Undo() {
    // Any press is ended first, so a threshold drag under way is settled as its own edit before
    // the history moves.
    mouse_->AbandonGesture();
    if (const RecordingEdit* undone = doc_.History().Undo()) ShowEdited(*undone);
}

void ViewerWindow::Redo() {
    mouse_->AbandonGesture();
    if (const RecordingEdit* redone = doc_.History().Redo()) ShowEdited(*redone);
}

void ViewerWindow::ShowEdited(const RecordingEdit& edit) {
    // Only edits that change channels rebuild the tree and the tesla/gauss direction. Every edit
    // refreshes the tree's drawing, the scrollbar, the edit menu and the graph.
    if (edit.ChangesChannels()) {
        BuildChannelTree();
        channels_->ShowTeslaGaussDirection();
    }
    channelTree_->viewport()->update();
    UpdateScrollbar();
    UpdateEditMenu();
    RepaintGraph();
}

void ViewerWindow::UpdateEditMenu() {
    const RecordingEdit* undo = doc_.History().NextUndo();
    const RecordingEdit* redo = doc_.History().NextRedo();
    // An empty name is passed for a side that has no edit.
    menus_->ShowEdits(undo ? Q(undo->Name()) : QString(), redo ? Q(redo->Name()) : QString());
}

// ---- Keyboard and what is remembered between runs --------------------------------------------

void ViewerWindow::RestoreWindowState() {
    // From here on SaveWindowState writes the state. A window that was never restored does not
    // overwrite the saved entries on close.
    rememberWindowState_ = true;
    const StateFile state = ProgramState();
    const std::string geometry = state.Get(kGeometryKey);
    // A missing entry, or one that restoreGeometry rejects, leaves the designed 1432 x 797,
    // bounded by the screen as below.
    if (geometry.empty() || !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)))) {
        // The first size: as designed where the screen has room, else the screen's available
        // area less the window manager's frame.
        if (const QScreen* shown = screen())
            resize(size()
                       .boundedTo(shown->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight))
                       .expandedTo(minimumSize()));
    }
    // The scale as the user left it; fit to the data the first time, so that a first log of small
    // values shows its curve rather than a line at the bottom of the automatic scale.
    const std::string scale = state.Get(kScaleKey, "fit");
    // top receives the parsed value. "250" gives a manual top of 250, while "0", "abc" or a
    // missing entry give the fit scale.
    int32_t top = 0;
    if (scale == "auto")
        view_->UseAutomaticScale();
    else if (scale != "fit" && TryStrToInt(scale, top) && top > 0)
        view_->UseManualScale(top);
    else
        view_->UseFitScale();
    // Only an explicit "0" selects one value axis.
    view_->SetPanePerUnit(state.Get(kPanesKey, "1") != "0");
    const std::string sizes = state.Get(kSplitterKey);
    const size_t comma = sizes.find(',');
    // Without a comma no split was saved, and the designed 250 / 1182 split stays.
    if (comma == std::string::npos) return;
    try {
        // std::stoi throws on text that is not a number, and the catch below handles that. For
        // example, "300,1132" sets the tree to 300 pixels and the graph to 1132.
        const int tree = std::stoi(sizes.substr(0, comma)), graph = std::stoi(sizes.substr(comma + 1));
        if (tree > 0 && graph > 0) splitter_->setSizes({tree, graph});
    } catch (const std::exception&) {
        // A damaged entry: the designed split stays.
    }
}

void ViewerWindow::SaveWindowState() {
    if (!rememberWindowState_) return;
    const std::string geometry = saveGeometry().toBase64().toStdString();
    const QList<int> sizes = splitter_->sizes();
    UpdateProgramState([&](StateFile& state) {
        state.Set(kGeometryKey, geometry);
        const ValueScale& scale = doc_.Scale();
        // FitToData is tested first, as the check marks in AskManualScale do. A fit scale is
        // therefore saved as "fit" even when a manual top is also set.
        state.Set(kScaleKey, scale.FitToData       ? std::string("fit")
                             : scale.ManualTop > 0 ? std::to_string(scale.ManualTop)
                                                   : std::string("auto"));
        state.Set(kPanesKey, scale.PanePerUnit ? "1" : "0");
        // The split is saved only when the splitter has exactly two panes.
        if (sizes.size() == 2)
            state.Set(kSplitterKey, std::to_string(sizes[0]) + "," + std::to_string(sizes[1]));
    });
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // The window stays open when the user cancels or a chosen save did not complete.
    if (files_->AskSaveIfModified()) {
        SaveWindowState();
        event->accept();
    } else
        event->ignore();
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry at least one path are accepted; any other drag is refused at entry.
    if (!PathsFromMimeData(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = PathsFromMimeData(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns: the files open once it has.
    QTimer::singleShot(0, this, [this, paths] { Guarded([&] { files_->DropFiles(paths); }); });
}

void ViewerWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The null check covers change events that arrive before the constructor has made files_.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && files_)
        files_->CheckOpenFileChanged();
}

// ---- What the start window uses -----------------------------------------------------------------

void ViewerWindow::LoadFile(const std::string& path) {
    files_->LoadFile(path);
}

bool ViewerWindow::AskSaveIfModified() {
    return files_->AskSaveIfModified();
}

void ViewerWindow::OpenFile() {
    files_->OpenFile();
}

void ViewerWindow::DropFiles(const std::vector<std::string>& paths) {
    files_->DropFiles(paths);
}

void ViewerWindow::ShowAboutWindow() {
    // Without a handler set, the About command does nothing.
    if (showAbout_) showAbout_(this);
}

// ---- Errors -----------------------------------------------------------------------------------

void ViewerWindow::ReportError(const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("DEZire"), ReadableMessage(e.what()));
}

void ViewerWindow::Guarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

// ---- Controls ---------------------------------------------------------------------------------

QAction* ViewerWindow::Action(const QString& name) const {
    return menus_->Action(name);
}

QMenu* ViewerWindow::Menu(const QString& name) const {
    return menus_->Menu(name);
}

const QList<QAction*>& ViewerWindow::ActionList() const {
    return menus_->ActionList();
}

// ---- Repaint ----------------------------------------------------------------------------------

void ViewerWindow::RepaintGraph() {
    // Requests made while the timer runs merge into one paint. An active timer is not restarted,
    // so repeated requests do not push the paint back.
    if (!idleRepaintTimer_->isActive()) idleRepaintTimer_->start();
}

bool ViewerWindow::RepaintPending() const {
    return idleRepaintTimer_->isActive();
}

// Paints at once only if a repaint is pending, for callers that need the paint's results now, such
// as the report's statistics. Otherwise it does nothing.
void ViewerWindow::FlushRepaint() {
    if (!idleRepaintTimer_->isActive()) return;
    idleRepaintTimer_->stop();
    IdleRepaint();
}

void ViewerWindow::IdleRepaint() {
    idleRepaintTimer_->stop();
    QElapsedTimer clock;
    clock.start();
    PaintGraphNow();
    // The next interval is computed from this paint's duration in milliseconds; for example, 2 500
    // 000 ns becomes 2.5 ms.
    idleRepaintTimer_->setInterval(
        NextRepaintDelay(static_cast<double>(clock.nsecsElapsed()) / 1.0e6, delays_));
}

void ViewerWindow::PaintGraphNow() {
    ++paintCount_;
    TRecording& rec = doc_.Rec();
    // The scrollbar is updated first, so it matches the view about to be drawn.
    UpdateScrollbar();
    graphWidget_->SizeBitmap();
    const QRect area(0, 0, graphWidget_->width(), graphWidget_->height());
    const bool edges = EdgesShown();
    // Errors of a channel's statistics are shown once the graph is drawn with the statistics as
    // they stand.
    const auto computeStats = [this, &rec, edges] {
        try {
            makestats(rec, edges, graphWidget_->width());
        } catch (const std::exception& e) {
            // The box is posted to the event loop, so it opens after the paint has finished rather
            // than in the middle of it. msg copies the text because e does not outlive the catch.
            QTimer::singleShot(0, this, [this, msg = std::string(e.what())] {
                QMessageBox::critical(this, QStringLiteral("DEZire"), ReadableMessage(msg));
            });
        }
    };
    bool drawn = false;
    bool statsAfterPicture = false;
    GraphResult r;
    {
        QPainter p(&graphWidget_->Canvas());
        p.setFont(graphWidget_->font());
        if (!doc_.HasView()) {
            PaintEmptyCross(p, area);
        } else {
            // A long view shows its picture first: its scale needs only the smallest and largest
            // samples, the rest of the statistics follows once the picture is on the screen. (The
            // edge strip is part of the picture.)
            statsAfterPicture =
                !edges && UpdateViewExtremes(rec, false, graphWidget_->width(), StatsAfterPictureSamples) >=
                              StatsAfterPictureSamples;
            if (!statsAfterPicture) computeStats();
            GraphState s;
            s.Rec = &rec;
            s.Edges = edges;
            s.Screen = true;
            s.WhiteBackground = WhiteBackground();
            s.ManualTop = doc_.Scale().ManualTop;
            s.FitToData = doc_.Scale().FitToData;
            s.PanePerUnit = doc_.Scale().PanePerUnit;
            s.Fs = fs_;
            s.ButtonFace = palette().color(QPalette::Button);
            r = PaintGraph(p, area, s);
            drawn = true;
        }
    }
    if (statsAfterPicture) {
        // The picture goes on the screen before makestats runs, so a long view is visible while
        // its statistics are computed.
        graphWidget_->repaint();
        computeStats();
    }
    if (drawn) {
        // Only a paint that reports Drawn updates the scale, the statistics ranges and the boxes
        // that the mouse uses.
        if (r.Drawn) KeepFromPaint(r);
        channelTree_->viewport()->update();
        // Indexing Times assumes that ViewStart and ViewEnd are valid sample indices whenever the
        // document has a view.
        statusPanels_[1]->setText(Q(DefaultDateTimeText(rec.Times[static_cast<size_t>(rec.ViewStart)], fs_)));
        statusPanels_[2]->setText(Q(DefaultDateTimeText(rec.Times[static_cast<size_t>(rec.ViewEnd)], fs_)));
    }
    exports_->RebuildValueTable();
    // In the long-view path the widget was already repainted above, before the statistics were
    // computed.
    if (!statsAfterPicture) graphWidget_->repaint();
    statusStrip_->update();
}

void ViewerWindow::KeepFromPaint(const GraphResult& r) {
    TRecording& rec = doc_.Rec();
    // Top is the value AskManualScale offers when no manual top is set.
    doc_.Scale().Top = r.YTop;
    doc_.Scale().Bottom = r.YBottom;
    doc_.Scale().Panes = r.Panes;
    // The statistics follow the range drawn, the mouse finds labels and notes where they were drawn.
    for (const int32_t i : r.CurveChannels) {
        TChannelStatParams& params = rec.Channels[static_cast<size_t>(i)]->StatParams;
        params.FromIndex = r.StatsRange.Start;
        params.ToIndex = r.StatsRange.End;
    }
    // CommentBoxes is indexed like rec.Comments. Comments past its size keep their old boxes, and
    // null audio notes are skipped.
    for (size_t k = 0; k < r.CommentBoxes.size(); ++k) rec.Comments[k].Box = r.CommentBoxes[k];
    for (size_t k = 0; k < r.NoteBoxes.size(); ++k)
        if (TAudioNote* note = rec.AudioNotes[k].get()) note->Box = r.NoteBoxes[k];
}

void ViewerWindow::UpdateScrollbar() {
    ScrollbarModel m =
        ComputeScrollbar(View(), doc_.Rec().SampleCount(), graphScrollBar_->property("largeChange").toInt());
    if (m.Valid) {
        // Signals are blocked so that setting the value does not emit valueChanged and scroll the
        // view.
        QSignalBlocker block(graphScrollBar_);
        // QScrollBar's value is the page's start, so the range ends one page before the maximum.
        // For example, a Max of 10000 with a PageSize of 300 gives 0..9700.
        graphScrollBar_->setRange(0, std::max(0, m.Max - m.PageSize));
        graphScrollBar_->setPageStep(std::max(1, m.PageSize));
        graphScrollBar_->setValue(m.Position);
        graphScrollBar_->setProperty("largeChange", m.LargeChange);
    }
    statusStrip_->update();
}

void ViewerWindow::ScrollBarAction(int action) {
    // A click beside the slider moves by half a view (at most 500 samples), not by a whole page.
    int step = graphScrollBar_->property("largeChange").toInt();
    // Nothing is redirected until UpdateScrollbar has stored a positive large change.
    if (step <= 0) return;
    if (action == QAbstractSlider::SliderPageStepAdd)
        graphScrollBar_->setSliderPosition(graphScrollBar_->value() + step);
    else if (action == QAbstractSlider::SliderPageStepSub)
        graphScrollBar_->setSliderPosition(graphScrollBar_->value() - step);
}

void ViewerWindow::UpdateCaption() {
    setWindowTitle(ReadableMessage(doc_.Rec().CaptionText()));
}

void ViewerWindow::BuildChannelTree() {
    TRecording& rec = doc_.Rec();
    const ChannelTree tree = rec.BuildChannelTree();
    rec.ApplyChannelTree(tree);
    // The last expanded node is the selected one.
    channelTree_->ShowTree(tree, rec.SelectedChannel);
}

void ViewerWindow::ChannelsChanged() {
    BuildChannelTree();
    RepaintGraph();
}

void ViewerWindow::ShowLoadedRecording() {
    UpdateScrollbar();
    Action(QStringLiteral("saveAction"))->setEnabled(true);
    Action(QStringLiteral("saveAsAction"))->setEnabled(true);
    // All statistics, edge ones included, are computed at once for the new recording instead of
    // waiting for the repaint.
    makestats(doc_.Rec(), true, graphWidget_->width());
    BuildChannelTree();
    RepaintGraph();
    // A recording read afresh: its file is the saved point, and nothing of the last one is undone.
    doc_.History().Clear();
    UpdateEditMenu();
    UpdateCaption();
}

// ---- Keyboard ---------------------------------------------------------------------------------

bool ViewerWindow::HandleViewKey(int key) {
    // Arrow keys trigger the same actions as the menu, so they run inside the same Guarded
    // wrapper. Any other key returns false.
    const char* name = key == Qt::Key_Left    ? "scrollLeftAction"
                       : key == Qt::Key_Right ? "scrollRightAction"
                       : key == Qt::Key_Up    ? "zoomInAction"
                       : key == Qt::Key_Down  ? "zoomOutAction"
                                              : nullptr;
    if (!name) return false;
    Action(QString::fromLatin1(name))->trigger();
    return true;
}

void ViewerWindow::keyPressEvent(QKeyEvent* event) {
    if (HandleViewKey(event->key())) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == channelTree_ || watched == channelTree_->viewport()) {
        // The tree takes no keys: arrows move the graph, letters are the window's shortcuts.
        if (event->type() == QEvent::KeyPress) {
            // The result is ignored: unmapped keys are consumed too, so the tree never receives a
            // key press.
            HandleViewKey(static_cast<QKeyEvent*>(event)->key());
            return true;
        }
        if (event->type() == QEvent::KeyRelease) return true;
    }
    // A click anywhere on the status line opens the time-range dialog, as a click on the status
    // strip does.
    if (watched == statusLine_ && event->type() == QEvent::MouseButtonPress) {
        Action(QStringLiteral("timeRangeAction"))->trigger();
        return true;
    }
    if (watched == statusLine_ && event->type() == QEvent::Resize) LayoutStatusPanels();
    return QMainWindow::eventFilter(watched, event);
}

void ViewerWindow::LayoutStatusPanels() {
    // Panels 1 and 2 share what is left after panel 0's fixed 200 pixels. An 800-pixel line gives
    // each of them 300, and a line narrower than 200 gives 0.
    const int w = (statusLine_->width() - 200) / 2;
    statusPanels_[1]->setFixedWidth(std::max(0, w));
    statusPanels_[2]->setFixedWidth(std::max(0, w));
}

} // namespace dz
