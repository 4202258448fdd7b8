#include "mpm/MultiPointWindow.h"

#include "analysis/HFUnitDialog.h"
#include "base/Conversions.h"
#include "base/FileUtil.h"
#include "base/Language.h"
#include "gui/GuiSupport.h"
#include "gui/ProgramState.h"
#include "gui/QtText.h"
#include "mpm/MultiPointPaint.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace dz {

MultiPointWindow::MultiPointWindow(QWidget* parent) : QDialog(parent), fs_(AppFormatSettings()) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("DEZire 9PM");
    resize(856, 561);

    PaintBox_ = new QWidget(this);
    PaintBox_->setObjectName("PaintBox");
    PaintBox_->setMouseTracking(true);
    PaintBox_->setAttribute(Qt::WA_OpaquePaintEvent);
    PaintBox_->setContextMenuPolicy(Qt::DefaultContextMenu);
    PaintBox_->installEventFilter(this);

    ScrollBar_ = new QScrollBar(Qt::Vertical, this);
    ScrollBar_->setObjectName("ScrollBar");
    ScrollBar_->setFixedWidth(15);
    ScrollBar_->setSingleStep(CellSize / 10);
    connect(ScrollBar_, &QScrollBar::valueChanged, PaintBox_, qOverload<>(&QWidget::update));

    IdleTimer1 = new QTimer(this);
    IdleTimer1->setInterval(50);
    IdleTimer1->setSingleShot(true);
    connect(IdleTimer1, &QTimer::timeout, this, &MultiPointWindow::IdleTimer1Timer);

    BeendenA = new QAction(Q(text(30)), this);
    BeendenA->setObjectName("BeendenA");
    connect(BeendenA, &QAction::triggered, this, &QWidget::close);
    GraphenKopierenA = new QAction(Q(text(40)), this);
    GraphenKopierenA->setObjectName("GraphenKopierenA");
    connect(GraphenKopierenA, &QAction::triggered, this, &MultiPointWindow::GraphenKopierenAExecute);
    AHFEinheit = new QAction(Q(text(46)), this);
    AHFEinheit->setObjectName("AHFEinheit");
    AHFEinheit->setVisible(false);
    connect(AHFEinheit, &QAction::triggered, this, &MultiPointWindow::AHFEinheitExecute);
    Amgnt = new QAction("nt -> mG", this);
    Amgnt->setObjectName("Amgnt");
    Amgnt->setData(1);
    connect(Amgnt, &QAction::triggered, this, &MultiPointWindow::ntmgClick);

    ModeGroup = new QActionGroup(this);
    ModeGroup->setExclusive(true);
    auto modeAction = [&](const char* name, const char* caption, int mode) {
        auto* a = new QAction(caption, ModeGroup);
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, mode] { rel_absAExecute(mode); });
        return a;
    };
    rel_absA = modeAction("rel_absA", "Absolutwert", 0);
    rel_maxA = modeAction("rel_maxA", "relativ zum Maximalwert", 2);
    rel_avgA = modeAction("rel_avgA", "relativ zum Mittelwert", 1);
    rel_minA = modeAction("rel_minA", "relativ zum Minimalwert", 3);

    MainMenu1 = new QMenuBar(this);
    MDatei = MainMenu1->addMenu(Q(text(0)));
    MDatei->addAction(BeendenA);
    BearbeitenM = MainMenu1->addMenu(Q(text(1)));
    BearbeitenM->addAction(GraphenKopierenA);
    einzgrkopieren = BearbeitenM->addMenu(Q(text(277)));
    einzgrkopieren->setObjectName("einzgrkopieren");
    BearbeitenM->addAction(AHFEinheit);
    BearbeitenM->addAction(Amgnt);
    AddMenuKeys(this, MainMenu1);

    GraphPopup = new QMenu(this);
    GraphPopup->setObjectName("GraphPopup");
    einzGrKopierenPU = GraphPopup->addAction(Q(text(277)));
    einzGrKopierenPU->setObjectName("einzGrKopierenPU");
    connect(einzGrKopierenPU, &QAction::triggered, this, [this] { einzgrkopierenClick(-2); });
    GraphPopup->addSeparator();
    GraphPopup->addAction(rel_absA);
    GraphPopup->addAction(rel_maxA);
    GraphPopup->addAction(rel_avgA);
    GraphPopup->addAction(rel_minA);
    GraphPopup->addAction(Amgnt);
    CreateExportEntries();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(PaintBox_, 1);
    layout->addWidget(ScrollBar_);

    setAcceptDrops(true);
    HFFactorSource_ = [this](QWidget* parent) -> std::optional<double> {
        HFUnitDialog dialog(fs_, parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.HFFaktor();
    };
    UpdateLayout();
}

MultiPointWindow::~MultiPointWindow() = default;

void MultiPointWindow::SetFormatSettings(const FormatSettings& fs) {
    fs_ = fs;
    for (auto& ds : DataSets_)
        if (ds) ds->DiscardCache();
    PaintBox_->update();
}

void MultiPointWindow::LoadMPM(const std::string& path) {
    if (!IsMultiPointFileName(path)) return;
    DataSets_.clear();
    HoverIndex_ = -1;
    FileName = path;
    setWindowTitle("DEZire MPM: " + ReadablePath(path));
    try {
        LoadMPMFile(path, DataSets_);
    } catch (...) {
        UpdateLayout();
        throw;
    }
    UpdateLayout();
    AddRecentFile(path);
}

// Loads the file; a refused file is reported in a message box (the application's error report).
static bool LoadOrReport(MultiPointWindow& form, const std::string& fileName, QWidget* parent) {
    try {
        form.LoadMPM(fileName);
        return true;
    } catch (const std::exception& e) {
        ReportException(parent, e);
        return false;
    }
}

MultiPointWindow* MultiPointWindow::OpenFile(const std::string& fileName, QWidget* parent) {
    auto* form = new MultiPointWindow(nullptr);
    if (!LoadOrReport(*form, fileName, parent)) {
        delete form;
        return nullptr;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

bool MultiPointWindow::ShowFileModal(const std::string& fileName, QWidget* parent) {
    MultiPointWindow form(parent);
    if (!LoadOrReport(form, fileName, parent)) return false;
    form.exec();
    return true;
}

void MultiPointWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (DropHandler && !PathsFromMimeData(event->mimeData()).empty()) event->acceptProposedAction();
}

void MultiPointWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = PathsFromMimeData(event->mimeData());
    if (!DropHandler || paths.empty()) return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns: the files open once it has.
    QTimer::singleShot(0, this, [paths] {
        if (DropHandler) DropHandler(paths);
    });
}

void MultiPointWindow::AddDataSet(std::unique_ptr<TMPDataSet> dataSet) {
    if (dataSet) DataSets_.push_back(std::move(dataSet));
}

int MultiPointWindow::PerRow() const {
    return std::max(1, PaintBox_->width() / CellSize);
}

int MultiPointWindow::ContentHeight() const {
    const int n = static_cast<int>(DataSets_.size());
    const int perRow = PerRow();
    return (n + perRow - 1) / perRow * CellSize;
}

void MultiPointWindow::UpdateLayout() {
    const int page = PaintBox_->height();
    ScrollBar_->setPageStep(std::max(page, 1));
    ScrollBar_->setRange(0, std::max(0, ContentHeight() - page));
    PaintBox_->update();

    einzgrkopieren->clear();
    bool hasHF = false;
    for (size_t k = 0; k < DataSets_.size(); ++k) {
        const TMPDataSet& ds = *DataSets_[k];
        QAction* item = einzgrkopieren->addAction(Q(ds.Name));
        const int index = static_cast<int>(k);
        item->setData(index);
        connect(item, &QAction::triggered, this, [this, index] { einzgrkopierenClick(index); });
        if (ds.UnitCode == 'U') hasHF = true;
    }
    einzgrkopieren->setEnabled(!DataSets_.empty());
    AHFEinheit->setVisible(hasHF);
    RebuildExportMenu();
}

void MultiPointWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    UpdateLayout();
}

bool MultiPointWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != PaintBox_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        PaintBoxPaint();
        return true;
    case QEvent::Resize:
        UpdateLayout();
        return false;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only the left button drags; the right one opens the popup, which eats its release.
        if (me->button() == Qt::LeftButton) Dragging = 1;
        LastMouseY = me->position().toPoint().y();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        Dragging = 0;
        LastMouseY = me->position().toPoint().y();
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        PaintBoxMouseMove(p.x(), p.y());
        return true;
    }
    case QEvent::Wheel:
        ScrollByDelta(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(event);
        const int index = CellIndexAt(ce->pos().x(), ce->pos().y());
        if (index != HoverIndex_) {
            HoverIndex_ = index;
            PaintBox_->update();
        }
        GraphPopupPopup();
        GraphPopup->popup(ce->globalPos());
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void MultiPointWindow::PaintBoxPaint() {
    QPainter p(PaintBox_);
    p.fillRect(PaintBox_->rect(), palette().window());
    const int th = p.fontMetrics().height();
    const int s = ScrollBar_->value();
    const int perRow = PerRow();
    const int visibleHeight = PaintBox_->height();

    QElapsedTimer clock;
    clock.start();
    for (size_t n = 0; n < DataSets_.size(); ++n) {
        const int c = static_cast<int>(n) % perRow, r = static_cast<int>(n) / perRow;
        const int x = c * CellSize, y = r * CellSize - s;
        if (y + CellSize <= 0 || y >= visibleHeight) continue;
        TMPDataSet& ds = *DataSets_[n];
        p.setPen(palette().windowText().color());
        p.drawText(QRect(x, y, CellSize, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(ds.Name));
        const QRect pic(QPoint(x + th, y + th), QPoint(x + CellSize - th - 1, y + CellSize - 2 * th - 1));
        Draw(ds, p, pic, fs_.DecimalSeparator);
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    IdleTimer1->setInterval(std::clamp(RoundClamped(2 * ms), 15, 250));

    if (HoverIndex_ >= 0) {
        const int c = HoverIndex_ % perRow, r = HoverIndex_ / perRow;
        QPen pen(palette().windowText().color());
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(c * CellSize, r * CellSize - s, CellSize - 1, CellSize - 1);
    }
}

int MultiPointWindow::CellIndexAt(int x, int y) const {
    const int perRow = PerRow();
    const int yy = y + ScrollBar_->value();
    if (x < 0 || yy < 0) return -1;
    const int column = x / CellSize, row = yy / CellSize;
    if (column >= perRow) return -1;
    const int64_t index = static_cast<int64_t>(row) * perRow + column;
    if (index >= static_cast<int64_t>(DataSets_.size())) return -1;
    return static_cast<int>(index);
}

void MultiPointWindow::PaintBoxMouseMove(int x, int y) {
    if (Dragging == 1) {
        DragDelta += y - LastMouseY;
        if (!IdleTimer1->isActive()) IdleTimer1->start();
    }
    LastMouseY = y;
    const int index = CellIndexAt(x, y);
    if (index != HoverIndex_) {
        HoverIndex_ = index;
        PaintBox_->update();
    }
}

void MultiPointWindow::IdleTimer1Timer() {
    IdleTimer1->stop();
    ScrollByDelta(DragDelta);
    DragDelta = 0;
}

void MultiPointWindow::ScrollByDelta(int d) {
    const int64_t wanted = static_cast<int64_t>(ScrollBar_->value()) - d;
    ScrollBar_->setValue(
        static_cast<int>(std::clamp<int64_t>(wanted, ScrollBar_->minimum(), ScrollBar_->maximum())));
}

void MultiPointWindow::GraphPopupPopup() {
    if (HoverIndex_ < 0 || HoverIndex_ >= static_cast<int>(DataSets_.size())) return;
    switch (DataSets_[static_cast<size_t>(HoverIndex_)]->RelMode()) {
    case 0:
        rel_absA->setChecked(true);
        break;
    case 1:
        rel_avgA->setChecked(true);
        break;
    case 2:
        rel_maxA->setChecked(true);
        break;
    case 3:
        rel_minA->setChecked(true);
        break;
    default:
        break;
    }
}

void MultiPointWindow::rel_absAExecute(int mode) {
    if (HoverIndex_ < 0 || HoverIndex_ >= static_cast<int>(DataSets_.size())) return;
    DataSets_[static_cast<size_t>(HoverIndex_)]->SetRelMode(mode);
    UpdateLayout();
}

void MultiPointWindow::ntmgClick() {
    if (Amgnt->data().toInt() == 1) {
        SwitchMagneticUnit(DataSets_, true);
        Amgnt->setData(2);
        Amgnt->setText("mG -> nT");
    } else {
        SwitchMagneticUnit(DataSets_, false);
        Amgnt->setData(1);
        Amgnt->setText("nT -> mG");
    }
    UpdateLayout();
}

void MultiPointWindow::AHFEinheitExecute() {
    const std::optional<double> factor = HFFactorSource_ ? HFFactorSource_(this) : std::nullopt;
    if (factor) ConvertHFDataSets(DataSets_, *factor);
    UpdateLayout();
}

QImage MultiPointWindow::SingleImage(int index) {
    TMPDataSet* ds = index >= 0 && index < static_cast<int>(DataSets_.size())
                         ? DataSets_[static_cast<size_t>(index)].get()
                         : nullptr;
    return RenderSinglePicture(ds, fs_.DecimalSeparator);
}

QImage MultiPointWindow::AllImage() {
    std::vector<TMPDataSet*> sets;
    for (auto& ds : DataSets_) sets.push_back(ds.get());
    return RenderAllPictures(sets, fs_.DecimalSeparator);
}

void MultiPointWindow::einzgrkopierenClick(int index) {
    if (index == -2) index = HoverIndex_;
    if (index < 0) return;
    WaitCursor wait;
    QGuiApplication::clipboard()->setImage(SingleImage(index));
}

void MultiPointWindow::GraphenKopierenAExecute() {
    if (DataSets_.empty()) return;
    WaitCursor wait;
    QImage img = AllImage();
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

} // namespace dz
