#include "viewer/ViewerWindow.h"

#include "analysis/Stats.h"
#include "base/Conversions.h"
#include "base/ExportTexts.h"
#include "base/Language.h"
#include "base/TextHelpers.h"
#include "base/ViewerTexts.h"
#include "gui/GuiSupport.h"
#include "gui/ProgramState.h"
#include "gui/QtText.h"
#include "mpm/MultiPointWindow.h"
#include "mpm/ValueTableWindow.h"
#include "viewer/ChannelTreeWidget.h"
#include "viewer/GraphPaint.h"
#include "viewer/GraphWidget.h"
#include "viewer/StatusStrip.h"

#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace dz {

namespace {
// Room left for the window manager's frame and title bar when the first size is chosen.
constexpr int kFrameWidth = 16, kFrameHeight = 48;
constexpr const char* kGeometryKey = "viewer.geometry";
constexpr const char* kSplitterKey = "viewer.splitter";
} // namespace

// ---- The window -----------------------------------------------------------------------------

ViewerWindow::ViewerWindow(QWidget* parent, const ViewerDelays& delays)
    : QMainWindow(parent), delays_(delays) {
    CreateControls();
}

ViewerWindow::~ViewerWindow() {
    if (valueTableWindow) delete valueTableWindow.data();
}

void ViewerWindow::CreateControls() {
    setWindowTitle(QStringLiteral("DEZire"));
    resize(1432, 797);
    setMinimumSize(720, 460);
    Fs = AppFormatSettings();
    // Multi-point files found by the open command are shown in a modal MPM window.
    OpenMPMFile = [this](const std::string& path) { MultiPointWindow::ShowFileModal(path, this); };

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setChildrenCollapsible(false);
    treePanel = new QWidget(splitter);
    treePanel->setMinimumWidth(170);
    auto* panelLayout = new QVBoxLayout(treePanel);
    panelLayout->setContentsMargins(6, 4, 2, 4);
    channelGroupBox = new QGroupBox(T(text::Channels), treePanel);
    auto* groupLayout = new QVBoxLayout(channelGroupBox);
    groupLayout->setContentsMargins(4, 4, 4, 4);
    channelTree = new ChannelTreeWidget(Rec, Fs, channelGroupBox);
    groupLayout->addWidget(channelTree);
    panelLayout->addWidget(channelGroupBox);

    graphPanel = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(graphPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    graphWidget = new GraphWidget(graphPanel);
    graphScrollBar = new QScrollBar(Qt::Horizontal, graphPanel);
    graphScrollBar->setFocusPolicy(Qt::NoFocus);
    graphScrollBar->setPageStep(30);
    rightLayout->addWidget(graphWidget, 1);
    rightLayout->addWidget(graphScrollBar);
    splitter->addWidget(treePanel);
    splitter->addWidget(graphPanel);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 1182});

    statusBar = new QStatusBar(central);
    statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        statusPanels[i] = new QLabel(i == 0   ? QStringLiteral("text")
                                     : i == 1 ? QStringLiteral("von")
                                              : QStringLiteral("bis"),
                                     statusBar);
        statusBar->addWidget(statusPanels[i]);
    }
    statusPanels[0]->setFixedWidth(200);
    statusPanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar->setVisible(false);
    statusStrip = new StatusStrip(
        [this] {
            StatusState s;
            s.Rec = &Rec;
            s.MouseIndex = MouseIndex;
            s.Fs = Fs;
            return s;
        },
        central);

    outer->addWidget(splitter, 1);
    outer->addWidget(statusBar);
    outer->addWidget(statusStrip);
    setCentralWidget(central);

    idleRepaintTimer = new QTimer(this);
    idleRepaintTimer->setSingleShot(true);
    idleRepaintTimer->setInterval(delays_.FirstRepaintMs);
    connect(idleRepaintTimer, &QTimer::timeout, this, [this] { IdleRepaint(); });
    hoverReadOutTimer = new QTimer(this);
    hoverReadOutTimer->setSingleShot(true);
    hoverReadOutTimer->setInterval(delays_.HoverReadOutMs);
    connect(hoverReadOutTimer, &QTimer::timeout, this, [this] { ShowHoverReadOut(); });

    CreateActions();
    CreateMenus();

    connect(graphWidget, &GraphWidget::resized, this, [this] { RepaintGraph(); });
    connect(graphWidget, &GraphWidget::mouseMoved, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        // A release that went elsewhere (a menu opened meanwhile) ends the press here.
        if (MouseMode != mmIdle && !(e->buttons() & Qt::LeftButton)) AbandonGesture();
        Guarded([&] { GraphMouseMove(pos.x(), pos.y(), true); });
    });
    connect(graphWidget, &GraphWidget::mousePressed, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        Guarded([&] { GraphMouseDown(e->button(), pos.x(), pos.y()); });
    });
    connect(graphWidget, &GraphWidget::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        Guarded([&] { GraphMouseUp(e->button(), pos.x(), pos.y()); });
    });
    connect(graphWidget, &GraphWidget::wheelTurned, this, [this](QWheelEvent* e) { GraphWheel(e); });
    connect(graphWidget, &GraphWidget::contextMenuAsked, this, [this](QContextMenuEvent* e) {
        AbandonGesture();
        PrepareGraphMenu();
        graphContextMenu->exec(e->globalPos());
    });
    connect(graphScrollBar, &QScrollBar::actionTriggered, this, [this](int a) { ScrollBarAction(a); });
    connect(graphScrollBar, &QScrollBar::valueChanged, this, [this](int position) {
        Guarded([&] { ScrollToPos(ScrollbarCentre(position, graphScrollBar->pageStep())); });
    });
    connect(statusStrip, &StatusStrip::clicked, this, [this] { timeRangeAction->trigger(); });

    channelTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(channelTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PrepareChannelMenu();
        channelContextMenu->exec(channelTree->viewport()->mapToGlobal(pos));
    });
    connect(channelTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        ChannelTreeSelectionChanged();
        RepaintGraph(); // the selected channel gets the bold curve and the bands
    });
    connect(channelTree, &QTreeWidget::itemClicked, this, [this] { Guarded([&] { ChannelTreeClicked(); }); });
    connect(channelTree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* i) { ChannelTreeExpanded(i); });
    connect(channelTree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* i) { ChannelTreeCollapsed(i); });
    channelTree->installEventFilter(this);
    channelTree->viewport()->installEventFilter(this);
    statusBar->installEventFilter(this);

    Rec.SelectedChannel = -1;
    ManualTop = -1;
    Rec.ViewStart = 0;
    Rec.ViewEnd = -1;
    MouseMode = mmIdle;
    Rec.Modified = false;
    Rec.Title.clear();
    RepaintGraph();
}

void ViewerWindow::CreateActions() {
    struct ActionDef {
        QAction** field;
        const char* name;
        const char* category;
        const char* formCaption;
        int textRow; // -1: the form caption stays
        const char* suffix;
        void (ViewerWindow::*handler)();
    };
    const ActionDef defs[] = {
        {&openAction, "openAction", "Datei", "Öffnen...", 2, "...", &ViewerWindow::OpenFile},
        {&zoomInAction, "zoomInAction", "Ansicht", "Vergrößern", 29, " +", &ViewerWindow::ZoomIn},
        {&zoomOutAction, "zoomOutAction", "Ansicht", "Verkleinern", 29, " -", &ViewerWindow::ZoomOut},
        {&scrollLeftAction, "scrollLeftAction", "Ansicht", "nach links gehen", 300, "",
         &ViewerWindow::ScrollLeft},
        {&scrollRightAction, "scrollRightAction", "Ansicht", "nach rechts gehen", 301, "",
         &ViewerWindow::ScrollRight},
        {&quitAction, "quitAction", "Datei", "Beenden...", 30, "", &ViewerWindow::Quit},
        {&commentAction, "commentAction", "Bearbeiten", "Kommentar...", 31, "...",
         &ViewerWindow::EditComment},
        {&saveAction, "saveAction", "Datei", "Speichern", 32, "", &ViewerWindow::Save},
        {&saveAsAction, "saveAsAction", "Datei", "Speichern unter...", 33, "...", &ViewerWindow::SaveAs},
        {&printAction, "printAction", "Datei", "Drucken", -1, "", &ViewerWindow::Print},
        {&copyGraphAction, "copyGraphAction", "Bearbeiten", "Graph kopieren", 34, "",
         &ViewerWindow::CopyGraph},
        {&markOdditiesAction, "markOdditiesAction", "Extras", "Besonderheiten markieren", 35, "", nullptr},
        {&aboutAction, "aboutAction", "Hilfe", "Über...", 36, "...", &ViewerWindow::ShowAboutWindow},
        {&viewAllAction, "viewAllAction", "Ansicht", "Alles", 37, "...", &ViewerWindow::ViewAll},
        {&copyHistogramsAction, "copyHistogramsAction", "Bearbeiten", "Histogramme kopieren", 38, "",
         &ViewerWindow::CopyHistograms},
        {&autoScaleAction, "autoScaleAction", "Ansicht", "automatisch", 39, "",
         &ViewerWindow::UseAutomaticScale},
        {&copyAllAction, "copyAllAction", "Bearbeiten", "alles kopieren", 40, "", &ViewerWindow::CopyAll},
        {&manualScaleAction, "manualScaleAction", "Ansicht", "manuell...", 41, "...",
         &ViewerWindow::AskManualScale},
        {&edgeStudiesAction, "edgeStudiesAction", "Extras", "Flankenbetrachtungen...", -1, "", nullptr},
        {&edgeDisplayAction, "edgeDisplayAction", "Ansicht", "Flankenanzeige", 42, "",
         &ViewerWindow::EdgeDisplayToggled},
        {&deleteVisibleCommentsAction, "deleteVisibleCommentsAction", "Extras",
         "Sichtbare Kommentare löschen", 74, "", &ViewerWindow::DeleteVisibleComments},
        {&deleteChannelAction, "deleteChannelAction", "Kanal", "Kanal löschen...", 44, "...",
         &ViewerWindow::DeleteChannel},
        {&renameChannelAction, "renameChannelAction", "Kanal", "Kanal umbenennen...", 45, "...",
         &ViewerWindow::RenameChannel},
        {&convertUnitsAction, "convertUnitsAction", "Kanal", "Einheiten umrechnen...", 46, "...",
         &ViewerWindow::ConvertUnits},
        {&edgeCriteriaAction, "edgeCriteriaAction", "Extras", "Flankenkriterien setzen...", 47, "...",
         &ViewerWindow::EditEdgeCriteria},
        {&teslaGaussAction, "teslaGaussAction", "Kanal", "nT -> mG", -1, "", &ViewerWindow::SwitchTeslaGauss},
        {&timeRangeAction, "timeRangeAction", "Ansicht", "Zeitbereich setzen", 302, "",
         &ViewerWindow::AskTimeRange},
        {&titleAction, "titleAction", "Bearbeiten", "Titel ändern", 156, "", &ViewerWindow::EditTitle},
        {&copyHistogramDataAction, "copyHistogramDataAction", "Bearbeiten", "Histogrammdaten kopieren", 157,
         "", &ViewerWindow::CopyHistogramData},
        {&kmlFileAction, "kmlFileAction", "Extras", "(KML-Datei erzeugen)", -1, "", nullptr},
        {&kmlExportAction, "kmlExportAction", "Extras", "KML erzeugen", 297, "...", &ViewerWindow::ExportKml},
        {&whiteBackgroundAction, "whiteBackgroundAction", "Ansicht", "Hintegrund weiß", 270, "",
         &ViewerWindow::WhiteBackgroundToggled},
        {&channelColourAction, "channelColourAction", "Kanal", "Farbe temporär ändern", 303, "...",
         &ViewerWindow::ChangeChannelColour},
        {&readGsmAction, "readGsmAction", "Extras", "A_GSMeinlesen", -1, "", &ViewerWindow::ReadGsmFile},
        {&sumChannelsAction, "sumChannelsAction", "Kanal", "Kanäle summieren", 304, "",
         &ViewerWindow::SumChannels},
        {&hfVoltageAction, "hfVoltageAction", "Kanal", "A_HFumrechnen", 272, "",
         &ViewerWindow::ConvertHfVoltage},
        {&playAction, "playAction", "", "Play", -1, "", &ViewerWindow::Play},
        {&valueTableAction, "valueTableAction", "Extras", "Wertetabelle generieren", 278, "...",
         &ViewerWindow::ShowValueTable},
        {&potentialAction, "potentialAction", "Kanal", "A_PotentialA", -1, "", nullptr},
        {&exportGraphAction, "exportGraphAction", "Datei", "Graph als Bild...", text::GraphPicture, "...",
         &ViewerWindow::ExportGraph},
        {&exportAllAction, "exportAllAction", "Datei", "Alles als Bild...", text::AllPicture, "...",
         &ViewerWindow::ExportAll},
        {&exportHistogramsAction, "exportHistogramsAction", "Datei", "Histogramme als Bild...",
         text::HistogramsPicture, "...", &ViewerWindow::ExportHistograms},
        {&reportAction, "reportAction", "Datei", "Bericht...", text::Report, "...",
         &ViewerWindow::WriteReport},
        {&exportValuesAction, "exportValuesAction", "Datei", "Werte der Ansicht als CSV...",
         text::ValuesAsCsv, "...", &ViewerWindow::ExportValues},
    };
    for (const ActionDef& s : defs) {
        QString caption =
            s.textRow >= 0 ? T(s.textRow) + QString::fromUtf8(s.suffix) : QString::fromUtf8(s.formCaption);
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(s.name));
        a->setProperty("category", QString::fromUtf8(s.category));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // shortcuts work while the menus are closed
        if (s.handler) {
            auto handler = s.handler;
            connect(a, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
        }
        *s.field = a;
        actionTable.push_back(a);
    }
    openAction->setToolTip(QStringLiteral("Öffnen"));
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    zoomInAction->setShortcuts(
        {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    zoomOutAction->setShortcuts({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Minus)});
    zoomOutAction->setToolTip(QStringLiteral("Zoom -"));
    commentAction->setShortcut(QKeySequence(Qt::Key_K));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAction->setEnabled(false);
    saveAsAction->setEnabled(false);
    printAction->setVisible(false);
    markOdditiesAction->setVisible(false);
    viewAllAction->setShortcut(QKeySequence(Qt::Key_A));
    autoScaleAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_A));
    autoScaleAction->setCheckable(true);
    manualScaleAction->setCheckable(true);
    // Beside the automatic and the manual top: the top that fits the data (Shift+F).
    fitScaleAction = new QAction(T(text::FitToData), this);
    fitScaleAction->setObjectName(QStringLiteral("fitScaleAction"));
    fitScaleAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F));
    fitScaleAction->setCheckable(true);
    addAction(fitScaleAction);
    connect(fitScaleAction, &QAction::triggered, this, [this] { Guarded([&] { UseFitScale(); }); });
    auto* group123 = new QActionGroup(this);
    group123->addAction(autoScaleAction);
    group123->addAction(manualScaleAction);
    group123->addAction(fitScaleAction);
    autoScaleAction->setChecked(true);
    edgeStudiesAction->setVisible(false);
    edgeDisplayAction->setCheckable(true);
    deleteVisibleCommentsAction->setProperty("tag", 1);
    convertUnitsAction->setVisible(false);
    edgeCriteriaAction->setEnabled(false);
    teslaGaussAction->setProperty("tag", 1);
    kmlFileAction->setVisible(false);
    whiteBackgroundAction->setCheckable(true);
    readGsmAction->setVisible(false);
    hfVoltageAction->setVisible(false);
    playAction->setVisible(false);
    potentialAction->setVisible(false);

    deleteCommentAction = new QAction(QStringLiteral("Kommentar \"\" löschen"), this);
    deleteCommentAction->setObjectName(QStringLiteral("deleteCommentAction"));
    deleteCommentAction->setShortcut(QKeySequence(Qt::Key_L));
    deleteCommentAction->setProperty("tag", -1);
    addAction(deleteCommentAction);
    connect(deleteCommentAction, &QAction::triggered, this,
            [this] { Guarded([&] { DeleteOfferedComment(); }); });
}

void ViewerWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    fileMenu = bar->addMenu(T(text::FileMenu));
    fileMenu->addActions({openAction, saveAction, saveAsAction, printAction});
    CreateExportMenu();
    fileMenu->addSeparator();
    fileMenu->addAction(quitAction);

    editMenu = bar->addMenu(T(text::EditMenu));
    editMenu->addActions({copyAllAction, copyGraphAction, copyHistogramsAction, copyHistogramDataAction,
                          deleteVisibleCommentsAction, titleAction});
    setTimeAction = editMenu->addAction(QStringLiteral("Zeit setzen..."));
    connect(setTimeAction, &QAction::triggered, this, [this] { Guarded([&] { SetTimeFromComment(); }); });

    viewMenu = bar->addMenu(T(text::ViewMenu));
    viewMenu->addActions({edgeDisplayAction, timeRangeAction});
    scaleMenu = viewMenu->addMenu(T(text::YScale));
    scaleMenu->addActions({autoScaleAction, manualScaleAction, fitScaleAction});
    viewMenu->addSeparator();
    viewMenu->addActions({viewAllAction, zoomOutAction, zoomInAction, whiteBackgroundAction});

    channelMenu = bar->addMenu(T(text::ChannelMenu));
    channelMenu->addActions({hfVoltageAction, edgeCriteriaAction, convertUnitsAction, teslaGaussAction,
                             renameChannelAction, deleteChannelAction, sumChannelsAction});
    connect(channelMenu, &QMenu::aboutToShow, this, [this] { PrepareChannelMenu(); });
    channelChoiceMenu = new QMenu(T(text::Channels), channelMenu);
    channelChoiceMenu->setObjectName(QStringLiteral("channelChoiceMenu"));
    channelMenu->insertMenu(channelMenu->actions().value(0), channelChoiceMenu);
    channelMenu->insertSeparator(channelMenu->actions().value(1));
    connect(channelMenu, &QMenu::aboutToShow, this, [this] { FillChannelChoiceMenu(); });

    extrasMenu = bar->addMenu(T(text::Extras));
    extrasMenu->addActions({edgeDisplayAction, edgeCriteriaAction, markOdditiesAction,
                            deleteVisibleCommentsAction, kmlFileAction, kmlExportAction, readGsmAction,
                            valueTableAction});

    CreateOpenCommands();

    helpMenu = bar->addMenu(T(text::HelpMenu));
    helpMenu->addAction(aboutAction);
    AddMenuKeys(this, bar);

    graphContextMenu = new QMenu(this);
    graphContextMenu->addActions({commentAction, deleteCommentAction, titleAction, playAction});

    channelContextMenu = new QMenu(this);
    potentialPlaceholderAction = new QAction(QStringLiteral("A_Potential"), this);
    channelContextMenu->addActions({hfVoltageAction, edgeCriteriaAction, convertUnitsAction, teslaGaussAction,
                                    potentialPlaceholderAction, renameChannelAction, deleteChannelAction,
                                    copyHistogramsAction, copyHistogramDataAction, channelColourAction});
    powerToFieldStrengthAction = channelContextMenu->addAction(QString::fromUtf8("µW/m² => mV/m"));
    powerToFieldStrengthAction->setEnabled(false);
    // What the channel's context menu offers, reachable without a mouse as well.
    channelMenu->addSeparator();
    channelMenu->addActions({channelColourAction, powerToFieldStrengthAction});
    connect(powerToFieldStrengthAction, &QAction::triggered, this,
            [this] { Guarded([&] { ConvertPowerDensity(); }); });
}

// ---- Keyboard and what is remembered between runs --------------------------------------------

void ViewerWindow::RestoreWindowState() {
    rememberWindowState_ = true;
    const StateFile state = ProgramState();
    const std::string geometry = state.Get(kGeometryKey);
    if (geometry.empty() || !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)))) {
        // The first size: as designed where the screen has room, else the screen's available
        // area less the window manager's frame.
        if (const QScreen* shown = screen())
            resize(size()
                       .boundedTo(shown->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight))
                       .expandedTo(minimumSize()));
    }
    const std::string sizes = state.Get(kSplitterKey);
    const size_t comma = sizes.find(',');
    if (comma == std::string::npos) return;
    try {
        const int tree = std::stoi(sizes.substr(0, comma)), graph = std::stoi(sizes.substr(comma + 1));
        if (tree > 0 && graph > 0) splitter->setSizes({tree, graph});
    } catch (const std::exception&) {
        // A damaged entry: the designed split stays.
    }
}

void ViewerWindow::SaveWindowState() {
    if (!rememberWindowState_) return;
    const std::string geometry = saveGeometry().toBase64().toStdString();
    const QList<int> sizes = splitter->sizes();
    UpdateProgramState([&](StateFile& state) {
        state.Set(kGeometryKey, geometry);
        if (sizes.size() == 2)
            state.Set(kSplitterKey, std::to_string(sizes[0]) + "," + std::to_string(sizes[1]));
    });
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

// ---- Repaint ----------------------------------------------------------------------------------

void ViewerWindow::RepaintGraph() {
    if (!idleRepaintTimer->isActive()) idleRepaintTimer->start();
}

bool ViewerWindow::RepaintPending() const {
    return idleRepaintTimer->isActive();
}

void ViewerWindow::FlushRepaint() {
    if (!idleRepaintTimer->isActive()) return;
    idleRepaintTimer->stop();
    IdleRepaint();
}

void ViewerWindow::IdleRepaint() {
    idleRepaintTimer->stop();
    QElapsedTimer clock;
    clock.start();
    PaintGraphNow();
    idleRepaintTimer->setInterval(
        NextRepaintDelay(static_cast<double>(clock.nsecsElapsed()) / 1.0e6, delays_));
}

void ViewerWindow::PaintGraphNow() {
    ++paintCount_;
    UpdateScrollbar();
    graphWidget->SizeBitmap();
    const QRect area(0, 0, graphWidget->width(), graphWidget->height());
    const bool edges = edgeDisplayAction->isChecked();
    // Errors of a channel's statistics are shown once the graph is drawn with the statistics as
    // they stand.
    const auto computeStats = [this, edges] {
        try {
            makestats(Rec, edges, graphWidget->width());
        } catch (const std::exception& e) {
            QTimer::singleShot(0, this, [this, msg = std::string(e.what())] {
                QMessageBox::critical(this, QStringLiteral("DEZire"), ReadableMessage(msg));
            });
        }
    };
    bool drawn = false;
    bool statsAfterPicture = false;
    GraphResult r;
    {
        QPainter p(&graphWidget->Bitmap);
        p.setFont(graphWidget->font());
        if (Rec.ViewStart >= Rec.ViewEnd) {
            PaintEmptyCross(p, area);
        } else {
            // A long view shows its picture first: its scale needs only the smallest and largest
            // samples, the rest of the statistics follows once the picture is on the screen. (The
            // edge strip is part of the picture.)
            statsAfterPicture =
                !edges && UpdateViewExtremes(Rec, false, graphWidget->width(), StatsAfterPictureSamples) >=
                              StatsAfterPictureSamples;
            if (!statsAfterPicture) computeStats();
            GraphState s;
            s.Rec = &Rec;
            s.Edges = edges;
            s.Screen = true;
            s.WhiteBackground = whiteBackgroundAction->isChecked();
            s.ManualTop = ManualTop;
            s.FitToData = FitToData;
            s.Fs = Fs;
            s.ButtonFace = palette().color(QPalette::Button);
            r = PaintGraph(p, area, s);
            drawn = true;
        }
    }
    if (statsAfterPicture) {
        graphWidget->repaint();
        computeStats();
    }
    if (drawn) {
        if (r.Drawn) KeepFromPaint(r);
        channelTree->viewport()->update();
        statusPanels[1]->setText(Q(DefaultDateTimeText(Rec.Times[static_cast<size_t>(Rec.ViewStart)], Fs)));
        statusPanels[2]->setText(Q(DefaultDateTimeText(Rec.Times[static_cast<size_t>(Rec.ViewEnd)], Fs)));
    }
    // A hidden table is rebuilt when it is shown again.
    if (auto* table = qobject_cast<ValueTableWindow*>(valueTableWindow.data()); table && table->isVisible())
        table->BuildTable();
    if (!statsAfterPicture) graphWidget->repaint();
    statusStrip->update();
}

void ViewerWindow::KeepFromPaint(const GraphResult& r) {
    YTop = r.YTop;
    YBottom = r.YBottom;
    // The statistics follow the range drawn, the mouse finds labels and notes where they were drawn.
    for (const int32_t i : r.CurveChannels) {
        TChannelStatParams& params = Rec.Channels[static_cast<size_t>(i)]->StatParams;
        params.FromIndex = r.StatsRange.Start;
        params.ToIndex = r.StatsRange.End;
    }
    for (size_t k = 0; k < r.CommentBoxes.size(); ++k) Rec.Comments[k].Box = r.CommentBoxes[k];
    for (size_t k = 0; k < r.NoteBoxes.size(); ++k)
        if (TAudioNote* note = Rec.AudioNotes[k].get()) note->Box = r.NoteBoxes[k];
}

void ViewerWindow::UpdateScrollbar() {
    ScrollbarModel m =
        ComputeScrollbar(View(), Rec.SampleCount(), graphScrollBar->property("largeChange").toInt());
    if (m.Valid) {
        QSignalBlocker block(graphScrollBar);
        graphScrollBar->setRange(0, std::max(0, m.Max - m.PageSize));
        graphScrollBar->setPageStep(std::max(1, m.PageSize));
        graphScrollBar->setValue(m.Position);
        graphScrollBar->setProperty("largeChange", m.LargeChange);
    }
    statusStrip->update();
}

void ViewerWindow::ScrollBarAction(int action) {
    // A click beside the slider moves by half a view (at most 500 samples), not by a whole page.
    int step = graphScrollBar->property("largeChange").toInt();
    if (step <= 0) return;
    if (action == QAbstractSlider::SliderPageStepAdd)
        graphScrollBar->setSliderPosition(graphScrollBar->value() + step);
    else if (action == QAbstractSlider::SliderPageStepSub)
        graphScrollBar->setSliderPosition(graphScrollBar->value() - step);
}

void ViewerWindow::UpdateCaption() {
    setWindowTitle(ReadableMessage(Rec.CaptionText()));
}

// ---- Keyboard ---------------------------------------------------------------------------------

bool ViewerWindow::HandleViewKey(int key) {
    switch (key) {
    case Qt::Key_Left:
        scrollLeftAction->trigger();
        return true;
    case Qt::Key_Right:
        scrollRightAction->trigger();
        return true;
    case Qt::Key_Up:
        zoomInAction->trigger();
        return true;
    case Qt::Key_Down:
        zoomOutAction->trigger();
        return true;
    default:
        return false;
    }
}

void ViewerWindow::keyPressEvent(QKeyEvent* event) {
    if (HandleViewKey(event->key())) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == channelTree || watched == channelTree->viewport()) {
        // The tree takes no keys: arrows move the graph, letters are the window's shortcuts.
        if (event->type() == QEvent::KeyPress) {
            HandleViewKey(static_cast<QKeyEvent*>(event)->key());
            return true;
        }
        if (event->type() == QEvent::KeyRelease) return true;
    }
    if (watched == statusBar && event->type() == QEvent::MouseButtonPress) {
        timeRangeAction->trigger();
        return true;
    }
    if (watched == statusBar && event->type() == QEvent::Resize) LayoutStatusPanels();
    return QMainWindow::eventFilter(watched, event);
}

void ViewerWindow::LayoutStatusPanels() {
    const int w = (statusBar->width() - 200) / 2;
    statusPanels[1]->setFixedWidth(std::max(0, w));
    statusPanels[2]->setFixedWidth(std::max(0, w));
}

// ---- Help -------------------------------------------------------------------------------------

void ViewerWindow::ShowAboutWindow() {
    if (ShowAbout) ShowAbout(this);
}

} // namespace dz
