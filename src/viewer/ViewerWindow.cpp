#include "viewer/ViewerWindow.h"

#include "analysis/HFUnitDialog.h"
#include "analysis/HistogramText.h"
#include "analysis/Stats.h"
#include "analysis/StatsPaint.h"
#include "analysis/UnitFormulaDialog.h"
#include "analysis/EdgeCriteriaDialog.h"
#include "base/Errors.h"
#include "base/FileUtil.h"
#include "gui/GuiSupport.h"
#include "base/Language.h"
#include "base/Conversions.h"
#include "base/TextHelpers.h"
#include "gui/MultiLineInputDialog.h"
#include "gps/KmlExportDialog.h"
#include "gui/QtText.h"
#include "mpm/MultiPointWindow.h"
#include "mpm/ValueTableWindow.h"
#include "recording/ClockCorrection.h"
#include "recording/CommentText.h"
#include "recording/LogReader.h"
#include "recording/LogWriter.h"
#include "viewer/CommentEdit.h"
#include "viewer/ViewerDialogs.h"
#include "viewer/GraphPaint.h"
#include "viewer/NoteOpening.h"
#include "viewer/ViewerPictures.h"
#include "viewer/StatusPaint.h"
#include "viewer/ChannelTreeWidget.h"
#include "viewer/StatusStrip.h"
#include "viewer/GraphWidget.h"
#include "viewer/TimeRangeDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace dz {

// ---- The window -----------------------------------------------------------------------------

ViewerWindow::ViewerWindow(QWidget* parent) : QMainWindow(parent) {
    FormCreate();
}

ViewerWindow::~ViewerWindow() {
    if (ValueTableForm) delete ValueTableForm.data();
}

void ViewerWindow::FormCreate() {
    setWindowTitle(QStringLiteral("DEZire"));
    resize(1432, 797);
    setMinimumSize(720, 460);
    Fs = AppFormatSettings();
    CommandLineFiles = QCoreApplication::arguments().mid(1);
    // Multi-point files found by the open command are shown in a modal MPM window.
    OpenMPMFile = [this](const QString& path) { MultiPointWindow::ShowFileModal(path, this); };

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Splitter = new QSplitter(Qt::Horizontal, central);
    Splitter->setChildrenCollapsible(false);
    Panel1 = new QWidget(Splitter);
    Panel1->setMinimumWidth(170);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 2, 4);
    GroupBox1 = new QGroupBox(T(48), Panel1);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->setContentsMargins(4, 4, 4, 4);
    ChannelTree = new ChannelTreeWidget(Rec, Fs, GroupBox1);
    groupLayout->addWidget(ChannelTree);
    panelLayout->addWidget(GroupBox1);

    RightPanel = new QWidget(Splitter);
    auto* rightLayout = new QVBoxLayout(RightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    GraphPaintbox = new GraphWidget(RightPanel);
    GraphScrollbar = new QScrollBar(Qt::Horizontal, RightPanel);
    GraphScrollbar->setFocusPolicy(Qt::NoFocus);
    GraphScrollbar->setPageStep(30);
    rightLayout->addWidget(GraphPaintbox, 1);
    rightLayout->addWidget(GraphScrollbar);
    Splitter->addWidget(Panel1);
    Splitter->addWidget(RightPanel);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({250, 1182});

    StatusBar1 = new QStatusBar(central);
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(i == 0   ? QStringLiteral("text")
                                     : i == 1 ? QStringLiteral("von")
                                              : QStringLiteral("bis"),
                                     StatusBar1);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    StatusPanels[0]->setFixedWidth(200);
    StatusPanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->setVisible(false);
    StatusBox = new StatusStrip(
        [this] {
            StatusState s;
            s.Rec = &Rec;
            s.MouseIndex = MouseIndex;
            s.Fs = Fs;
            return s;
        },
        central);

    outer->addWidget(Splitter, 1);
    outer->addWidget(StatusBar1);
    outer->addWidget(StatusBox);
    setCentralWidget(central);

    IdleTimer1 = new QTimer(this);
    IdleTimer1->setSingleShot(true);
    IdleTimer1->setInterval(100);
    connect(IdleTimer1, &QTimer::timeout, this, [this] { IdleTimer1Timer(); });
    MouseMoveTimer = new QTimer(this);
    MouseMoveTimer->setSingleShot(true);
    MouseMoveTimer->setInterval(100);
    connect(MouseMoveTimer, &QTimer::timeout, this, [this] { MouseMoveTimerTimer(); });

    CreateActions();
    CreateMenus();

    connect(GraphPaintbox, &GraphWidget::resized, this, [this] { RepaintGraph(); });
    connect(GraphPaintbox, &GraphWidget::mouseMoved, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        // A release that went elsewhere (a menu opened meanwhile) ends the press here.
        if (MouseMode != mmIdle && !(e->buttons() & Qt::LeftButton)) AbandonGesture();
        Guarded([&] { GraphPaintboxMouseMove(pos.x(), pos.y(), true); });
    });
    connect(GraphPaintbox, &GraphWidget::mousePressed, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        Guarded([&] { GraphPaintboxMouseDown(e->button(), pos.x(), pos.y()); });
    });
    connect(GraphPaintbox, &GraphWidget::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        Guarded([&] { GraphPaintboxMouseUp(e->button(), pos.x(), pos.y()); });
    });
    connect(GraphPaintbox, &GraphWidget::wheelTurned, this,
            [this](QWheelEvent* e) { GraphPaintboxMouseWheel(e); });
    connect(GraphPaintbox, &GraphWidget::contextMenuAsked, this, [this](QContextMenuEvent* e) {
        AbandonGesture();
        PopupMenuPPopup();
        PopupMenuP->exec(e->globalPos());
    });
    connect(GraphScrollbar, &QScrollBar::actionTriggered, this, [this](int a) { GraphScrollbarAction(a); });
    connect(GraphScrollbar, &QScrollBar::valueChanged, this, [this](int position) {
        Guarded([&] { ScrollToPos(ScrollbarCentre(position, GraphScrollbar->pageStep())); });
    });
    connect(StatusBox, &StatusStrip::clicked, this, [this] { A_vonbis->trigger(); });

    ChannelTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ChannelTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu2Popup();
        PopupMenu2->exec(ChannelTree->viewport()->mapToGlobal(pos));
    });
    connect(ChannelTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        ChannelTreeSelectionChanged();
        RepaintGraph(); // ChannelTreeChange
    });
    connect(ChannelTree, &QTreeWidget::itemClicked, this, [this] { Guarded([&] { ChannelTreeClick(); }); });
    connect(ChannelTree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* i) { ChannelTreeExpanded(i); });
    connect(ChannelTree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* i) { ChannelTreeCollapsed(i); });
    ChannelTree->installEventFilter(this);
    ChannelTree->viewport()->installEventFilter(this);
    StatusBar1->installEventFilter(this);

    Rec.SelectedChannel = -1;
    ManualTop = -1;
    Rec.ViewStart = 0;
    Rec.ViewEnd = -1;
    MouseMode = 0;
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
        {&A_Open, "A_Open", "Datei", "Öffnen...", 2, "...", &ViewerWindow::File_OpenClick},
        {&A_Zoom_p, "A_Zoom_p", "Ansicht", "Vergrößern", 29, " +", &ViewerWindow::A_Zoom_pExecute},
        {&A_Zoom_m, "A_Zoom_m", "Ansicht", "Verkleinern", 29, " -", &ViewerWindow::A_Zoom_mExecute},
        {&A_Left, "A_Left", "Ansicht", "nach links gehen", 300, "", &ViewerWindow::A_LeftExecute},
        {&A_Right, "A_Right", "Ansicht", "nach rechts gehen", 301, "", &ViewerWindow::A_RightExecute},
        {&A_Quit, "A_Quit", "Datei", "Beenden...", 30, "", &ViewerWindow::A_QuitExecute},
        {&A_Comment, "A_Comment", "Bearbeiten", "Kommentar...", 31, "...", &ViewerWindow::A_CommentExecute},
        {&A_Save, "A_Save", "Datei", "Speichern", 32, "", &ViewerWindow::A_SaveExecute},
        {&A_SaveAs, "A_SaveAs", "Datei", "Speichern unter...", 33, "...", &ViewerWindow::A_SaveAsExecute},
        {&A_Print, "A_Print", "Datei", "Drucken", -1, "", &ViewerWindow::A_PrintExecute},
        {&A_CopyImage, "A_CopyImage", "Bearbeiten", "Graph kopieren", 34, "", &ViewerWindow::A_CopyImageExecute},
        {&A_Findoddities, "A_Findoddities", "Extras", "Besonderheiten markieren", 35, "", nullptr},
        {&A_About, "A_About", "Hilfe", "Über...", 36, "...", &ViewerWindow::A_AboutExecute},
        {&A_Viewall, "A_Viewall", "Ansicht", "Alles", 37, "...", &ViewerWindow::A_ViewallExecute},
        {&A_CopyHisto, "A_CopyHisto", "Bearbeiten", "Histogramme kopieren", 38, "",
         &ViewerWindow::A_CopyHistoExecute},
        {&A_SK_Auto, "A_SK_Auto", "Ansicht", "automatisch", 39, "", &ViewerWindow::A_SK_AutoExecute},
        {&A_CopyAll, "A_CopyAll", "Bearbeiten", "alles kopieren", 40, "", &ViewerWindow::A_CopyAllExecute},
        {&A_SK_Manu, "A_SK_Manu", "Ansicht", "manuell...", 41, "...", &ViewerWindow::A_SK_ManuExecute},
        {&A_FindEdges, "A_FindEdges", "Extras", "Flankenbetrachtungen...", -1, "", nullptr},
        {&A_Edge, "A_Edge", "Ansicht", "Flankenanzeige", 42, "", &ViewerWindow::A_EdgeExecute},
        {&A_DeleteVisibleComments, "A_DeleteVisibleComments", "Extras", "Sichtbare Kommentare löschen", 74,
         "", &ViewerWindow::A_DeleteVisibleCommentsExecute},
        {&A_KDelete, "A_KDelete", "Kanal", "Kanal löschen...", 44, "...", &ViewerWindow::A_KDeleteExecute},
        {&A_KRename, "A_KRename", "Kanal", "Kanal umbenennen...", 45, "...", &ViewerWindow::A_KRenameExecute},
        {&A_KEinheit, "A_KEinheit", "Kanal", "Einheiten umrechnen...", 46, "...",
         &ViewerWindow::A_KEinheitExecute},
        {&A_Flankenkrit, "A_Flankenkrit", "Extras", "Flankenkriterien setzen...", 47, "...",
         &ViewerWindow::A_FlankenkritExecute},
        {&A_TeslaGaus, "A_TeslaGaus", "Kanal", "nT -> mG", -1, "", &ViewerWindow::A_TeslaGausExecute},
        {&A_vonbis, "A_vonbis", "Ansicht", "Zeitbereich setzen", 302, "", &ViewerWindow::A_vonbisExecute},
        {&A_Ueberschrift, "A_Ueberschrift", "Bearbeiten", "Titel ändern", 156, "",
         &ViewerWindow::A_UeberschriftExecute},
        {&A_CopyHistoDate, "A_CopyHistoDate", "Bearbeiten", "Histogrammdaten kopieren", 157, "",
         &ViewerWindow::A_CopyHistoDateExecute},
        {&A_KMLerzeugen, "A_KMLerzeugen", "Extras", "(KML-Datei erzeugen)", -1, "", nullptr},
        {&A_KMLerzeugen2, "A_KMLerzeugen2", "Extras", "KML erzeugen", 297, "...",
         &ViewerWindow::A_KMLerzeugen2Execute},
        {&A_schraffierung, "A_schraffierung", "Ansicht", "Hintegrund weiß", 270, "",
         &ViewerWindow::A_schraffierungExecute},
        {&A_KFarbeaendern, "A_KFarbeaendern", "Kanal", "Farbe temporär ändern", 303, "...",
         &ViewerWindow::A_KFarbeaendernExecute},
        {&A_GSMeinlesen, "A_GSMeinlesen", "Extras", "A_GSMeinlesen", -1, "",
         &ViewerWindow::A_GSMeinlesenExecute},
        {&A_Kanaelesummieren, "A_Kanaelesummieren", "Kanal", "Kanäle summieren", 304, "",
         &ViewerWindow::A_KanaelesummierenExecute},
        {&A_HFumrechnen, "A_HFumrechnen", "Kanal", "A_HFumrechnen", 272, "",
         &ViewerWindow::A_HFumrechnenExecute},
        {&A_Play, "A_Play", "", "Play", -1, "", &ViewerWindow::A_PlayExecute},
        {&A_Wertetabelle, "A_Wertetabelle", "Extras", "Wertetabelle generieren", 278, "...",
         &ViewerWindow::A_WertetabelleExecute},
        {&A_PotentialA, "A_PotentialA", "Kanal", "A_PotentialA", -1, "", nullptr},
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
        ActionList1.push_back(a);
    }
    A_Open->setToolTip(QStringLiteral("Öffnen"));
    A_Open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    A_Zoom_p->setShortcuts(
        {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    A_Zoom_m->setShortcuts({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Minus)});
    A_Zoom_m->setToolTip(QStringLiteral("Zoom -"));
    A_Comment->setShortcut(QKeySequence(Qt::Key_K));
    A_Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    A_Save->setEnabled(false);
    A_SaveAs->setEnabled(false);
    A_Print->setVisible(false);
    A_Findoddities->setVisible(false);
    A_Viewall->setShortcut(QKeySequence(Qt::Key_A));
    A_SK_Auto->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_A));
    A_SK_Auto->setCheckable(true);
    A_SK_Manu->setCheckable(true);
    auto* group123 = new QActionGroup(this);
    group123->addAction(A_SK_Auto);
    group123->addAction(A_SK_Manu);
    A_SK_Auto->setChecked(true);
    A_FindEdges->setVisible(false);
    A_Edge->setCheckable(true);
    A_DeleteVisibleComments->setProperty("tag", 1);
    A_KEinheit->setVisible(false);
    A_Flankenkrit->setEnabled(false);
    A_TeslaGaus->setProperty("tag", 1);
    A_KMLerzeugen->setVisible(false);
    A_schraffierung->setCheckable(true);
    A_GSMeinlesen->setVisible(false);
    A_HFumrechnen->setVisible(false);
    A_Play->setVisible(false);
    A_PotentialA->setVisible(false);

    K_loesch = new QAction(QStringLiteral("Kommentar \"\" löschen"), this);
    K_loesch->setObjectName(QStringLiteral("K_loesch"));
    K_loesch->setShortcut(QKeySequence(Qt::Key_L));
    K_loesch->setProperty("tag", -1);
    addAction(K_loesch);
    connect(K_loesch, &QAction::triggered, this, [this] { Guarded([&] { K_loeschClick(); }); });
}

void ViewerWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    M_Datei = bar->addMenu(T(0));
    M_Datei->addActions({A_Open, A_Save, A_SaveAs, A_Print});
    M_Datei->addSeparator();
    M_Datei->addAction(A_Quit);

    M_Edit = bar->addMenu(T(1));
    M_Edit->addActions(
        {A_CopyAll, A_CopyImage, A_CopyHisto, A_CopyHistoDate, A_DeleteVisibleComments, A_Ueberschrift});
    ZeitSetzenItem = M_Edit->addAction(QStringLiteral("Zeit setzen..."));
    connect(ZeitSetzenItem, &QAction::triggered, this, [this] { Guarded([&] { A_SettimeExecute(); }); });

    M_Ansicht = bar->addMenu(T(25));
    M_Ansicht->addActions({A_Edge, A_vonbis});
    M_YSkalierung = M_Ansicht->addMenu(T(49));
    M_YSkalierung->addActions({A_SK_Auto, A_SK_Manu});
    M_Ansicht->addSeparator();
    M_Ansicht->addActions({A_Viewall, A_Zoom_m, A_Zoom_p, A_schraffierung});

    M_Kanal = bar->addMenu(T(26));
    M_Kanal->addActions(
        {A_HFumrechnen, A_Flankenkrit, A_KEinheit, A_TeslaGaus, A_KRename, A_KDelete, A_Kanaelesummieren});
    connect(M_Kanal, &QMenu::aboutToShow, this, [this] { PopupMenu2Popup(); });

    M_Extras = bar->addMenu(T(27));
    M_Extras->addActions({A_Edge, A_Flankenkrit, A_Findoddities, A_DeleteVisibleComments, A_KMLerzeugen,
                          A_KMLerzeugen2, A_GSMeinlesen, A_Wertetabelle});

    M_Hilfe = bar->addMenu(T(28));
    M_Hilfe->addAction(A_About);

    PopupMenuP = new QMenu(this);
    PopupMenuP->addActions({A_Comment, K_loesch, A_Ueberschrift, A_Play});

    PopupMenu2 = new QMenu(this);
    MenuItem44 = new QAction(QStringLiteral("A_Potential"), this);
    PopupMenu2->addActions({A_HFumrechnen, A_Flankenkrit, A_KEinheit, A_TeslaGaus, MenuItem44, A_KRename,
                            A_KDelete, A_CopyHisto, A_CopyHistoDate, A_KFarbeaendern});
    HFMenuItem = PopupMenu2->addAction(QString::fromUtf8("µW/m² => mV/m"));
    HFMenuItem->setEnabled(false);
    connect(HFMenuItem, &QAction::triggered, this, [this] { Guarded([&] { HFMenuItemClick(); }); });
}

// ---- Errors -----------------------------------------------------------------------------------

void ViewerWindow::ReportError(const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("DEZire"), Q(e.what()));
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
    if (!IdleTimer1->isActive()) IdleTimer1->start();
}

bool ViewerWindow::RepaintPending() const {
    return IdleTimer1->isActive();
}

void ViewerWindow::FlushRepaint() {
    if (!IdleTimer1->isActive()) return;
    IdleTimer1->stop();
    IdleTimer1Timer();
}

void ViewerWindow::IdleTimer1Timer() {
    IdleTimer1->stop();
    QElapsedTimer clock;
    clock.start();
    RepaintGraph_();
    // Slow repaints are not asked for again faster than they take.
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1.0e6;
    IdleTimer1->setInterval(std::clamp(static_cast<int>(std::lround(ms * 0.5)), 10, 1000));
}

void ViewerWindow::RepaintGraph_() {
    UpdateScrollbar();
    GraphPaintbox->SizeBitmap();
    const QRect area(0, 0, GraphPaintbox->width(), GraphPaintbox->height());
    QPainter p(&GraphPaintbox->Bitmap);
    p.setFont(GraphPaintbox->font());
    if (Rec.ViewStart >= Rec.ViewEnd) {
        PaintEmptyCross(p, area);
    } else {
        try {
            makestats(Rec, A_Edge->isChecked(), GraphPaintbox->width());
        } catch (const std::exception& e) {
            // The graph is still drawn with the statistics as they stand.
            QTimer::singleShot(0, this, [this, msg = std::string(e.what())] {
                QMessageBox::critical(this, QStringLiteral("DEZire"), Q(msg));
            });
        }
        GraphState s;
        s.Rec = &Rec;
        s.Edges = A_Edge->isChecked();
        s.Screen = true;
        s.WhiteBackground = A_schraffierung->isChecked();
        s.ManualTop = ManualTop;
        s.Fs = Fs;
        s.ButtonFace = palette().color(QPalette::Button);
        GraphResult r = PaintGraph(p, area, s);
        if (r.Drawn) {
            YTop = r.YTop;
            YBottom = r.YBottom;
        }
        ChannelTree->viewport()->update();
        StatusPanels[1]->setText(Q(DefaultDateTimeText(Rec.Times[static_cast<size_t>(Rec.ViewStart)], Fs)));
        StatusPanels[2]->setText(Q(DefaultDateTimeText(Rec.Times[static_cast<size_t>(Rec.ViewEnd)], Fs)));
    }
    // A hidden table is rebuilt when it is shown again.
    if (auto* table = qobject_cast<ValueTableWindow*>(ValueTableForm.data()); table && table->isVisible())
        table->BuildTable();
    p.end();
    GraphPaintbox->repaint();
    StatusBox->update();
}

void ViewerWindow::UpdateScrollbar() {
    ScrollbarModel m =
        ComputeScrollbar(View(), Rec.SampleCount(), GraphScrollbar->property("largeChange").toInt());
    if (m.Valid) {
        QSignalBlocker block(GraphScrollbar);
        GraphScrollbar->setRange(0, std::max(0, m.Max - m.PageSize));
        GraphScrollbar->setPageStep(std::max(1, m.PageSize));
        GraphScrollbar->setValue(m.Position);
        GraphScrollbar->setProperty("largeChange", m.LargeChange);
    }
    StatusBox->update();
}

void ViewerWindow::GraphScrollbarAction(int action) {
    // A click beside the slider moves by half a view (at most 500 samples), not by a whole page.
    int step = GraphScrollbar->property("largeChange").toInt();
    if (step <= 0) return;
    if (action == QAbstractSlider::SliderPageStepAdd)
        GraphScrollbar->setSliderPosition(GraphScrollbar->value() + step);
    else if (action == QAbstractSlider::SliderPageStepSub)
        GraphScrollbar->setSliderPosition(GraphScrollbar->value() - step);
}

void ViewerWindow::UpdateCaption() {
    setWindowTitle(Q(Rec.CaptionText()));
}

// ---- View commands ----------------------------------------------------------------------------

void ViewerWindow::SetView(const ViewRange& v) {
    if (v == View()) return;
    Rec.ViewStart = v.Start;
    Rec.ViewEnd = v.End;
    RepaintGraph();
}

void ViewerWindow::RelZoomHere(int32_t centre, double factor) {
    ViewRange v = View();
    if (dz::RelZoomHere(v, Rec.SampleCount(), centre, factor)) SetView(v);
}

void ViewerWindow::RelZoom(double factor) {
    ViewRange v = View();
    if (dz::RelZoom(v, Rec.SampleCount(), factor)) SetView(v);
}

void ViewerWindow::Scroll(double fraction) {
    ViewRange v = View();
    if (dz::Scroll(v, Rec.SampleCount(), fraction)) SetView(v);
}

void ViewerWindow::ScrollToPos(int32_t centre) {
    ViewRange v = View();
    if (dz::ScrollToPos(v, Rec.SampleCount(), centre)) SetView(v);
}

void ViewerWindow::A_ViewallExecute() {
    ViewRange v = View();
    dz::ViewAll(v, Rec.SampleCount());
    Rec.ViewStart = v.Start;
    Rec.ViewEnd = v.End;
    UpdateScrollbar();
    RepaintGraph();
}

void ViewerWindow::A_SK_AutoExecute() {
    ManualTop = -1;
    RepaintGraph();
    A_SK_Auto->setChecked(true);
}

void ViewerWindow::A_SK_ManuExecute() {
    // The check mark follows the scale actually chosen; until the value is read it stays.
    A_SK_Manu->setChecked(ManualTop > 0);
    A_SK_Auto->setChecked(ManualTop <= 0);
    QString value = ManualTop > 0 ? QString::number(ManualTop) : QString::number(Round(YTop));
    AskInputText(this, T(13), T(14), value);
    ManualTop = StrToInt(S(value));
    RepaintGraph();
    A_SK_Manu->setChecked(true);
}

void ViewerWindow::A_vonbisExecute() {
    if (Rec.Times.empty()) return; // no recording: no range to show
    TimeRangeDialog dialog(this);
    const int32_t h = Rec.SampleCount() - 1;
    dialog.SetVon(Rec.Times[static_cast<size_t>(std::clamp(Rec.ViewStart, 0, h))]);
    dialog.SetBis(Rec.Times[static_cast<size_t>(std::clamp(Rec.ViewEnd, 0, h))]);
    if (dialog.exec() != QDialog::Accepted) return;
    const TDateTime von = dialog.Von();
    const TDateTime bis = dialog.Bis();
    ViewRange v = View();
    ApplyTimeRange(v, Rec.Times, von, bis);
    Rec.ViewStart = v.Start;
    Rec.ViewEnd = v.End;
    RepaintGraph();
}

void ViewerWindow::A_FlankenkritExecute() {
    RunFlKritDialog(this, Rec, [this] { RepaintGraph(); });
}

void ViewerWindow::A_EdgeExecute() {
    A_Flankenkrit->setEnabled(A_Edge->isChecked());
    RepaintGraph();
}

// ---- Keyboard ---------------------------------------------------------------------------------

bool ViewerWindow::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_Left:
        A_Left->trigger();
        return true;
    case Qt::Key_Right:
        A_Right->trigger();
        return true;
    case Qt::Key_Up:
        A_Zoom_p->trigger();
        return true;
    case Qt::Key_Down:
        A_Zoom_m->trigger();
        return true;
    default:
        return false;
    }
}

void ViewerWindow::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event->key())) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ChannelTree || watched == ChannelTree->viewport()) {
        // The tree takes no keys: arrows move the graph, letters are the window's shortcuts.
        if (event->type() == QEvent::KeyPress) {
            FormKeyDown(static_cast<QKeyEvent*>(event)->key());
            return true;
        }
        if (event->type() == QEvent::KeyRelease) return true;
    }
    if (watched == StatusBar1 && event->type() == QEvent::MouseButtonPress) {
        A_vonbis->trigger();
        return true;
    }
    if (watched == StatusBar1 && event->type() == QEvent::Resize) StatusBar1Resize();
    return QMainWindow::eventFilter(watched, event);
}

void ViewerWindow::StatusBar1Resize() {
    const int w = (StatusBar1->width() - 200) / 2;
    StatusPanels[1]->setFixedWidth(std::max(0, w));
    StatusPanels[2]->setFixedWidth(std::max(0, w));
}

// ---- Mouse over the graph ----------------------------------------------------------------------

namespace {

// Boxes of comments and notes that were not drawn in the last paint are (-1, -1, -1, -1).
bool BoxHit(const TRect& box, int x, int y) {
    return box != TRect{} && box.Contains(x, y);
}

} // namespace

void ViewerWindow::GraphPaintboxMouseDown(Qt::MouseButton button, int x, int y) {
    // Without a recording (or with a single sample) there is nothing to press on.
    if (button != Qt::LeftButton || Rec.ViewStart >= Rec.ViewEnd) return;
    bool onComment = false;
    for (const TDisplayedComment& c : Rec.Comments) onComment = onComment || BoxHit(c.Box, x, y);
    bool onNote = false;
    for (const auto& note : Rec.AudioNotes) onNote = onNote || (note && BoxHit(note->Box, x, y));
    const int32_t mode = PressMode(onComment, onNote, A_Edge->isChecked(), y, Rec.ChannelCount());
    Gestures.Down(x, y, mode, View());
}

void ViewerWindow::GraphPaintboxMouseMove(int x, int y, bool fromRealEvent) {
    if (Rec.ViewStart >= Rec.ViewEnd) return;
    MouseMoveTimer->start();
    const int32_t idx = SampleAtXClamped(x, GraphPaintbox->width(), View());
    if (MouseMode != mmCommentLabel) MouseIndex = idx;
    if (MouseMode == mmIdle) return;
    GestureView g;
    g.Width = GraphPaintbox->width();
    g.Height = GraphPaintbox->height();
    g.View = View();
    g.ChannelCount = Rec.ChannelCount();
    g.YTop = YTop;
    g.YBottom = YBottom;
    g.HaveSelectedChannel = SelectedKanal(Rec) != nullptr;
    const GestureAction a = Gestures.Move(x, y, fromRealEvent, g);
    switch (a.What) {
    case GestureAction::ScrollTo:
        ScrollToPos(a.Centre);
        GraphPaintbox->setCursor(Qt::PointingHandCursor);
        break;
    case GestureAction::SetThreshold: {
        TChannel* k = SelectedKanal(Rec);
        k->StatParams.KritArt = kritSchwelle;
        k->StatParams.KritWert = a.Threshold;
        GraphPaintbox->MarkerLineY = y;
        GraphPaintbox->update();
        // The line shows the threshold in the plot's scale; the strip moves the line freely
        // but the cursor says which way it goes.
        GraphPaintbox->setCursor(Qt::SplitVCursor);
        Rec.Modified = true;
        RepaintGraph();
        break;
    }
    case GestureAction::Zoom:
        GraphPaintbox->setCursor(Qt::SizeAllCursor);
        RelZoomHere(a.Centre, a.Factor);
        break;
    case GestureAction::None:
        break;
    }
}

void ViewerWindow::GraphPaintboxMouseUp(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton || Rec.ViewStart >= Rec.ViewEnd) return;
    GraphPaintboxMouseMove(x, y, false);
    // What the release asks for is done once the press is over, so that a dialog or another
    // program never sees a half-finished gesture.
    const int32_t mode = MouseMode;
    int32_t commentAt = -1;
    if (mode == mmCommentLabel)
        for (const TDisplayedComment& c : Rec.Comments)
            if (BoxHit(c.Box, x, y)) commentAt = c.Index;
    const TAudioNote* noteHit = nullptr;
    if (mode == mmAudioNote)
        for (const auto& note : Rec.AudioNotes)
            if (note && BoxHit(note->Box, x, y)) noteHit = note.get();
    const bool hook = IsHookCode(Gestures.GestureCode);
    AbandonGesture();
    if (commentAt >= 0) {
        MouseIndex = commentAt;
        A_Comment->trigger();
    }
    if (noteHit) OpenAudioNote(*noteHit);
    // The label's own dialog already opened; the hook would only open it once more.
    if (hook && commentAt < 0) A_Comment->trigger();
}

void ViewerWindow::AbandonGesture() {
    Gestures.Reset();
    if (GraphPaintbox->MarkerLineY >= 0) {
        GraphPaintbox->MarkerLineY = -1;
        GraphPaintbox->update();
    }
    GraphPaintbox->unsetCursor();
}

bool ViewerWindow::OpenAudioNote(const TAudioNote& note) {
    const std::string file = AudioNoteToOpen(note.FileName, S(LogFolder));
    if (file.empty()) return false;
    if (OpenWithShell)
        OpenWithShell(Q(file));
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(Q(file)));
    return true;
}

void ViewerWindow::MouseMoveTimerTimer() {
    StatusBox->update();
    if (MouseIndex >= 0 && MouseIndex < Rec.SampleCount()) {
        const TDateTime t = Rec.Times[static_cast<size_t>(MouseIndex)];
        const int64_t tenths = Round(t * 24 * 36000) % 10;
        StatusPanels[0]->setText(Q(DefaultDateTimeText(t, Fs)) + "," + QString::number(tenths));
    }
    GraphPaintbox->setToolTip(T(73));
    MouseMoveTimer->stop();
}

void ViewerWindow::GraphPaintboxMouseWheel(QWheelEvent* e) {
    if (Rec.ViewStart >= Rec.ViewEnd) return;
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    const int32_t centre = SampleAtX(e->position().x(), GraphPaintbox->width(), View());
    RelZoomHere(centre, WheelZoomFactor(View(), delta));
}

// ---- Channel tree -----------------------------------------------------------------------------

void ViewerWindow::BuildChannelTree() {
    const dz::ChannelTree tree = Rec.BuildChannelTree();
    Rec.ApplyChannelTree(tree);
    // The last expanded node is the selected one.
    ChannelTree->ShowTree(tree, Rec.SelectedChannel);
}

void ViewerWindow::ChannelTreeSelectionChanged() {
    QList<QTreeWidgetItem*> selected = ChannelTree->selectedItems();
    if (selected.isEmpty()) return;
    Rec.SelectedChannel = ChannelTree->ChannelIndexOf(selected.first());
}

void ViewerWindow::ChannelTreeClick() {
    if (!A_Edge->isChecked()) return;
    QTreeWidgetItem* hit = nullptr;
    for (QTreeWidgetItemIterator it(ChannelTree); *it; ++it)
        if ((*it)->isSelected() && ChannelTreeWidget::IsStatisticsRow(*it)) {
            hit = *it;
            break;
        }
    if (!hit) return;
    hit->setSelected(false);
    if (hit->parent()) ChannelTree->setCurrentItem(hit->parent());
    const int32_t number = ChannelTree->ChannelIndexOf(hit);
    if (number >= 0) {
        Rec.SelectedChannel = number;
        A_Flankenkrit->setEnabled(true);
        A_Flankenkrit->trigger();
    }
}

void ViewerWindow::ChannelTreeExpanded(QTreeWidgetItem* item) {
    ChannelTree->setCurrentItem(item);
    const int32_t k = ChannelTree->ChannelIndexOf(item);
    if (k >= 0 && k < MaxChannels) {
        Rec.ChannelShown[static_cast<size_t>(k)] = true;
        RepaintGraph();
    }
}

void ViewerWindow::ChannelTreeCollapsed(QTreeWidgetItem* item) {
    const int32_t k = ChannelTree->ChannelIndexOf(item);
    if (k >= 0 && k < MaxChannels) {
        Rec.ChannelShown[static_cast<size_t>(k)] = false;
        RepaintGraph();
    }
}

void ViewerWindow::PopupMenu2Popup() {
    if (Rec.SelectedChannel < 0) return;
    TChannel* c = Rec.Channel(Rec.SelectedChannel);
    if (!c) return;
    const char u = c->UnitCode;
    A_TeslaGaus->setVisible(u == 'B' || u == 'b');
    A_HFumrechnen->setVisible(u == 'U' || u == 'u');
    A_KEinheit->setVisible(u != 'U' && u != 'u');
    HFMenuItem->setEnabled(u == 'P');
}

// ---- Files ------------------------------------------------------------------------------------

void ViewerWindow::LoadFile(const QString& path) {
    if (loading_) return;
    loading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    Guarded([&] {
        const std::string name = S(path);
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
            ViewerProgress progress(this, T(20), T(20) + " " + path);
            LoadOptions options;
            options.Progress = [&](double f) { progress.Update(f); };
            outcome = LoadLog(Rec, name, options);
        } catch (const std::exception&) {
            // Whatever the reader left (an empty recording after a bad row) is shown as it is.
            BuildChannelTree();
            RepaintGraph();
            UpdateCaption();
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
            QMessageBox::warning(this, QStringLiteral("DEZire"), T(21));
            return;
        case LoadOutcome::Loaded:
            break;
        }
        LogFolder = Q(ExtractFilePath(name));
        UpdateScrollbar();
        A_Save->setEnabled(true);
        A_SaveAs->setEnabled(true);
        makestats(Rec, true, GraphPaintbox->width());
        BuildChannelTree();
        RepaintGraph();
        Rec.Modified = false;
        UpdateCaption();
    });
}

void ViewerWindow::ForgetRecordingPositions() {
    // What pointed into the recording that is being replaced points nowhere now.
    AbandonGesture();
    K_loesch->setProperty("tag", -1);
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

void ViewerWindow::File_OpenClick() {
    if (!AskSaveIfModified()) return;
    QString chosen;
    int counted = 0;
    for (const QString& arg : CommandLineFiles)
        if (!arg.isEmpty() && FileExists(S(arg))) {
            chosen = arg;
            ++counted;
        }
    if (counted == 0) {
        chosen = QFileDialog::getOpenFileName(
            this, T(75), LastOpenFolder,
            QStringLiteral("Logdateien (*.txt *.TXT *.*PM *.*pm);;ZLG-Dateien (*.zlg *.ZLG);;* (*)"));
        if (chosen.isEmpty()) return;
    }
    LastOpenFolder = chosen;
    if (FileExists(S(chosen))) LoadFile(chosen);
}

bool ViewerWindow::SaveRecording() {
    if (Rec.ViewStart >= Rec.ViewEnd) return false;
    if (UpperCase(ExtractFileExt(Rec.FileName)) == ".ZLG") {
        // Nothing can be written in the ZLG kind; say so instead of pretending to have saved.
        QMessageBox::information(this, QStringLiteral("DEZire"), T(312).replace(QStringLiteral("%0"), T(33)));
        return false;
    }
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    try {
        WaitCursor wait;
        ViewerProgress progress(this, T(24), T(24));
        outcome = SaveLog(Rec, Rec.FileName, [&](double f) { progress.Update(f); });
    } catch (const std::exception& e) {
        ReportError(e);
        return false;
    }
    if (outcome != SaveOutcome::Saved) return false;
    Rec.Modified = false;
    return true;
}

void ViewerWindow::A_SaveExecute() {
    SaveRecording();
}

void ViewerWindow::A_SaveAsExecute() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("*.txt (*.txt)"), QStringLiteral("ZLG (*.zlg)")});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!Rec.FileName.empty()) dialog.selectFile(Q(Rec.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Rec.FileName = S(dialog.selectedFiles().first());
    UpdateCaption();
    SaveRecording();
}

void ViewerWindow::A_QuitExecute() {
    close();
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // The window stays open when the user cancels or a chosen save did not complete.
    if (AskSaveIfModified())
        event->accept();
    else
        event->ignore();
}

// ---- Other commands ---------------------------------------------------------------------------

void ViewerWindow::A_AboutExecute() {
    if (ShowAbout) ShowAbout(this);
}

void ViewerWindow::A_GSMeinlesenExecute() {
    QString chosen = QFileDialog::getOpenFileName(this);
    if (chosen.isEmpty()) return;
    QString folder = Q(ExtractFilePath(Rec.FileName));
    if (folder.endsWith('/')) folder.chop(1);
    QMessageBox::information(this, QStringLiteral("DEZire"), folder + "\\" + QFileInfo(chosen).fileName());
}

void ViewerWindow::A_CopyImageExecute() {
    QGuiApplication::clipboard()->setImage(GraphPaintbox->Bitmap);
}

void ViewerWindow::A_CopyAllExecute() {
    WaitCursor wait;
    PictureContext ctx = MakePictureContext();
    QImage img = RenderCopyAll(Rec, ctx, Panel1->width(), RightPanel->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

void ViewerWindow::A_CopyHistoExecute() {
    PictureContext ctx = MakePictureContext();
    makestats(Rec, true, GraphPaintbox->width());
    QImage img = RenderCopyHistograms(Rec, ctx, Panel1->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

PictureContext ViewerWindow::MakePictureContext() const {
    PictureContext ctx;
    ctx.Edges = A_Edge->isChecked();
    ctx.WhiteBackground = A_schraffierung->isChecked();
    ctx.ManualTop = ManualTop;
    ctx.Fs = Fs;
    ctx.Font = GraphPaintbox->font();
    return ctx;
}

void ViewerWindow::A_SettimeExecute() {
    ClockCorrection c = CorrectClock(Rec, Fs);
    if (!c.Found)
        QMessageBox::information(this, QStringLiteral("DEZire"), Q(c.Message));
    else
        RepaintGraph();
    setWindowTitle(Q(c.Caption));
}

namespace {

std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
    return TextLines(S(memo->toPlainText()));
}

QString JoinedLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& l : lines) list.push_back(Q(l));
    return list.join('\n');
}

// A comment's text as one menu line: breaks as blanks, '&' not taken as a mnemonic.
QString MenuText(const std::string& s) {
    QString t = Q(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QChar('\r'), QChar(' '));
    t.replace(QChar('\n'), QChar(' '));
    t.replace(QChar('&'), QStringLiteral("&&"));
    return t;
}

} // namespace

// ---- Comments and title -------------------------------------------------------------------------

void ViewerWindow::A_CommentExecute() {
    const int32_t idx = MouseIndex;
    // A position of an earlier, longer recording (or none at all) carries no comment.
    if (!IsCommentIndex(Rec, idx)) return;
    MultiLineInputDialog dialog(this);
    dialog.textEdit->setPlainText(JoinedLines(CommentEditorLines(Rec, idx)));
    dialog.setWindowTitle(T(15));
    if (dialog.exec() == QDialog::Accepted) StoreComment(Rec, idx, MemoLines(dialog.textEdit));
    RepaintGraph();
}

void ViewerWindow::PopupMenuPPopup() {
    const int32_t k = NearestComment(Rec, MouseIndex);
    K_loesch->setVisible(k >= 0);
    K_loesch->setProperty("tag", -1);
    if (k < 0) return;
    const TDisplayedComment& c = Rec.Comments[static_cast<size_t>(k)];
    K_loesch->setProperty("tag", c.Index);
    K_loesch->setText(MenuText(CommentDisplayText(c.Text)) + " " + T(22));
}

void ViewerWindow::K_loeschClick() {
    const int32_t tag = K_loesch->property("tag").toInt();
    // -1: no comment was offered (or the offer belonged to a recording loaded since).
    if (tag < 0) return;
    MouseIndex = tag;
    DeleteCommentsAt(Rec, tag);
    RepaintGraph();
}

void ViewerWindow::A_DeleteVisibleCommentsExecute() {
    DeleteVisibleComments(Rec);
    RepaintGraph();
}

void ViewerWindow::A_UeberschriftExecute() {
    // A title needs a recording to belong to (and to be saved with).
    if (Rec.ViewStart >= Rec.ViewEnd) return;
    MultiLineInputDialog dialog(this);
    dialog.textEdit->setPlainText(JoinedLines(TitleEditorLines(Rec)));
    dialog.setWindowTitle(T(15));
    if (dialog.exec() == QDialog::Accepted) StoreTitle(Rec, MemoLines(dialog.textEdit));
    RepaintGraph();
}

// ---- Channel commands ---------------------------------------------------------------------------

void ViewerWindow::ChannelsChanged() {
    BuildChannelTree();
    RepaintGraph();
}

void ViewerWindow::ShowRefusal(const std::exception& e) {
    QMessageBox::information(this, QStringLiteral("DEZire"), Q(e.what()));
}

void ViewerWindow::A_TeslaGausExecute() {
    if (!TeslaGaus(Rec, TeslaGausDirection)) return;
    A_TeslaGaus->setText(Q(TeslaGausDirection.Caption()));
    A_TeslaGaus->setProperty("tag", TeslaGausDirection.Tag);
    ChannelsChanged();
}

void ViewerWindow::A_HFumrechnenExecute() {
    try {
        if (RunHFumrechnen(this, Rec, Fs)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::HFMenuItemClick() {
    try {
        if (PowerDensityToFieldStrength(Rec)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::A_KEinheitExecute() {
    try {
        if (RunEinheitenDialog(this, Rec, Fs)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::A_KanaelesummierenExecute() {
    try {
        if (Kanaelesummieren(Rec)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::A_KDeleteExecute() {
    const TChannel* k = SelectedKanal(Rec);
    if (!k) return;
    const int32_t index = Rec.SelectedChannel;
    QString question = T(18);
    question.replace(QStringLiteral("%0"), Q(k->DisplayName()));
    if (QMessageBox::question(this, T(17), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    if (KDelete(Rec, index)) ChannelsChanged();
}

void ViewerWindow::A_KRenameExecute() {
    const TChannel* k = SelectedKanal(Rec);
    if (!k) return;
    const int32_t index = Rec.SelectedChannel;
    QString name = Q(k->DisplayName());
    // Cancel leaves the channel as it is.
    if (!AskInputText(this, T(19), T(19), name)) return;
    if (KRename(Rec, index, S(name))) ChannelsChanged();
}

void ViewerWindow::A_KFarbeaendernExecute() {
    TChannel* k = SelectedKanal(Rec);
    if (!k) return;
    const QColor chosen = QColorDialog::getColor(ColorOf(k->Color), this, T(303));
    // The selected channel may have changed while the dialog was open; it is looked up again.
    k = SelectedKanal(Rec);
    if (!chosen.isValid() || !k) return;
    k->Color = static_cast<TColor>(chosen.red()) | static_cast<TColor>(chosen.green()) << 8 |
               static_cast<TColor>(chosen.blue()) << 16;
    ChannelTree->viewport()->update();
    RepaintGraph();
}

// ---- Clipboard ----------------------------------------------------------------------------------

void ViewerWindow::A_CopyHistoDateExecute() {
    QGuiApplication::clipboard()->setText(Q(HistogramText(Rec, ShownChannelIndices(Rec), Fs)));
}

// ---- Other windows ------------------------------------------------------------------------------

void ViewerWindow::A_WertetabelleExecute() {
    auto* table = qobject_cast<ValueTableWindow*>(ValueTableForm.data());
    if (!table) {
        table = new ValueTableWindow(this);
        table->SetFormatSettings(Fs);
        ValueTableForm = table;
    }
    table->SetRecording(&Rec);
    table->BuildTable();
    table->show();
    table->raise();
    table->activateWindow();
}

void ViewerWindow::A_KMLerzeugen2Execute() {
    dz::A_KMLerzeugen2Execute(this, Rec, Fs);
}

} // namespace dz
