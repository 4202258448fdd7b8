#include "viewer/ViewerWindow.h"

#include "analysis/Stats.h"
#include "base/Conversions.h"
#include "base/Language.h"
#include "base/TextHelpers.h"
#include "gui/GuiSupport.h"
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
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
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
        {&A_CopyImage, "A_CopyImage", "Bearbeiten", "Graph kopieren", 34, "",
         &ViewerWindow::A_CopyImageExecute},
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

void ViewerWindow::A_AboutExecute() {
    if (ShowAbout) ShowAbout(this);
}

} // namespace dz
