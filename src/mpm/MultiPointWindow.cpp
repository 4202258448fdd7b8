/*
 * A window showing each loaded data set as a square cell of CellSize in a grid as wide as the
 * window allows, scrolled vertically. It tracks the cell under the mouse (HoverIndex_) and offers
 * copy, export, display-mode and unit commands for one or all data sets. Cells are painted through
 * Draw, which renders into each data set's cache. Commands end in UpdateLayout, which resets the
 * scroll range, repaints and rebuilds the menus whose items capture data set indices. Dragging
 * with the left button scrolls in batches through a single-shot timer whose interval follows the
 * last paint time.
 */
#include "mpm/MultiPointWindow.h"

#include "analysis/HFUnitDialog.h"
#include "base/Conversions.h"
#include "base/Language.h"
#include "gui/GuiSupport.h"
#include "gui/ProgramState.h"
#include "gui/QtText.h"
#include "mpm/MultiPointPaint.h"
#include "recording/FileKinds.h"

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
#include <QScreen>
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

    paintArea_ = new QWidget(this);
    paintArea_->setObjectName("PaintArea");
    paintArea_->setMouseTracking(true);
    // PaintCells fills the whole area itself, so Qt need not clear it first.
    paintArea_->setAttribute(Qt::WA_OpaquePaintEvent);
    paintArea_->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Painting, mouse input, wheel and popup of the area all go through eventFilter.
    paintArea_->installEventFilter(this);

    ScrollBar_ = new QScrollBar(Qt::Vertical, this);
    ScrollBar_->setObjectName("ScrollBar");
    ScrollBar_->setFixedWidth(15);
    ScrollBar_->setSingleStep(CellSize / 10);
    connect(ScrollBar_, &QScrollBar::valueChanged, paintArea_, qOverload<>(&QWidget::update));

    hoverTimer_ = new QTimer(this);
    // 50 ms is only the starting interval; each paint sets a new one.
    hoverTimer_->setInterval(50);
    hoverTimer_->setSingleShot(true);
    connect(hoverTimer_, &QTimer::timeout, this, &MultiPointWindow::HoverTimerTimeout);

    closeAction = new QAction(Q(Text(text::Quit)), this);
    closeAction->setObjectName("closeAction");
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    copyAllPicturesAction = new QAction(Q(Text(text::CopyAll)), this);
    copyAllPicturesAction->setObjectName("copyAllPicturesAction");
    connect(copyAllPicturesAction, &QAction::triggered, this, &MultiPointWindow::CopyAllPictures);
    hfUnitAction = new QAction(Q(Text(text::ConvertUnits)), this);
    hfUnitAction->setObjectName("hfUnitAction");
    hfUnitAction->setVisible(false);
    connect(hfUnitAction, &QAction::triggered, this, &MultiPointWindow::ConvertHF);
    teslaGaussAction = new QAction(QStringLiteral("nT → mG"), this);
    teslaGaussAction->setObjectName("teslaGaussAction");
    // The action's data tells which way the next toggle converts: 1 means nT to mG, 2 means back.
    teslaGaussAction->setData(1);
    connect(teslaGaussAction, &QAction::triggered, this, &MultiPointWindow::ToggleTeslaGauss);

    ModeGroup = new QActionGroup(this);
    ModeGroup->setExclusive(true);
    // The mode numbers follow RelMode as ShowPictureContextMenu reads it: 0 absolute, 1 mean, 2
    // maximum, 3 minimum. The menu order differs from these numbers.
    auto modeAction = [&](const char* name, text::Id caption, int mode) {
        auto* a = new QAction(T(caption), ModeGroup);
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, mode] { SetDisplayMode(mode); });
        return a;
    };
    absoluteModeAction = modeAction("absoluteModeAction", text::AbsoluteValue, 0);
    maximumModeAction = modeAction("maximumModeAction", text::RelativeToMaximum, 2);
    averageModeAction = modeAction("averageModeAction", text::RelativeToMean, 1);
    minimumModeAction = modeAction("minimumModeAction", text::RelativeToMinimum, 3);

    mainMenuBar = new QMenuBar(this);
    fileMenu = mainMenuBar->addMenu(Q(Text(text::FileMenu)));
    fileMenu->addAction(closeAction);
    editMenu = mainMenuBar->addMenu(Q(Text(text::EditMenu)));
    editMenu->addAction(copyAllPicturesAction);
    copySingleMenu = editMenu->addMenu(Q(Text(text::CopySingleChart)));
    copySingleMenu->setObjectName("copySingleMenu");
    editMenu->addAction(hfUnitAction);
    editMenu->addAction(teslaGaussAction);
    AddMenuKeys(this, mainMenuBar);

    pictureContextMenu = new QMenu(this);
    pictureContextMenu->setObjectName("pictureContextMenu");
    copyHoveredPictureAction = pictureContextMenu->addAction(Q(Text(text::CopySingleChart)));
    copyHoveredPictureAction->setObjectName("copyHoveredPictureAction");
    connect(copyHoveredPictureAction, &QAction::triggered, this, [this] { CopySinglePicture(-2); });
    pictureContextMenu->addSeparator();
    pictureContextMenu->addAction(absoluteModeAction);
    pictureContextMenu->addAction(maximumModeAction);
    pictureContextMenu->addAction(averageModeAction);
    pictureContextMenu->addAction(minimumModeAction);
    pictureContextMenu->addAction(teslaGaussAction);
    // This must come after fileMenu, closeAction and pictureContextMenu exist, since it inserts
    // into them.
    CreateExportEntries();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mainMenuBar);
    layout->addWidget(paintArea_, 1);
    layout->addWidget(ScrollBar_);

    setAcceptDrops(true);
    // Asking for the factor is kept in a function; a cancelled dialog gives nullopt and ConvertHF
    // then converts nothing.
    HFFactorSource_ = [this](QWidget* parent) -> std::optional<double> {
        HFUnitDialog dialog(fs_, parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.HfFactor();
    };
    // This sets the scroll range and the menus for the still empty list.
    UpdateLayout();
}

MultiPointWindow::~MultiPointWindow() = default;

void MultiPointWindow::SetFormatSettings(const FormatSettings& fs) {
    fs_ = fs;
    // The caches are checked only by size, so a new decimal separator needs them discarded here.
    for (auto& ds : DataSets_)
        if (ds) ds->DiscardCache();
    paintArea_->update();
}

void MultiPointWindow::LoadMPM(const std::string& path) {
    // A file name of another kind is ignored without an error.
    if (!IsMultiPointFileName(path)) return;
    DataSets_.clear();
    HoverIndex_ = -1;
    FileName = path;
    setWindowTitle("DEZire MPM: " + ReadablePath(path));
    // If loading throws, the list, title and FileName are already changed. The layout and menus
    // are rebuilt for whatever the list holds before the exception goes on.
    try {
        LoadMPMFile(path, DataSets_);
    } catch (...) {
        UpdateLayout();
        throw;
    }
    UpdateLayout();
    FitToContent();
    AddRecentFile(path);
}

int MultiPointWindow::FittedColumns(int count, int roomWidth) {
    // As few rows as the width allows, and of those layouts the one with the fewest columns
    // (four data sets make two rows of two, not three and one).
    const int most = std::max(1, roomWidth / CellSize);
    // A count of 0 would give 0 rows and then a division by zero.
    if (count <= 0) return 1;
    const int rows = (count + most - 1) / most;
    return (count + rows - 1) / rows;
}

void MultiPointWindow::FitToContent() {
    const int n = static_cast<int>(DataSets_.size());
    if (n == 0 || isMaximized() || isFullScreen()) return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // Room for the window's frame and title, which the system adds around it.
    const QRect room = s->availableGeometry().adjusted(0, 0, -16, -48);
    const int chrome = mainMenuBar->sizeHint().height();
    const int scroll = ScrollBar_->width();
    const int columns = FittedColumns(n, room.width() - scroll);
    const int rows = (n + columns - 1) / columns;
    // The height is capped at the screen's room; the scroll bar reaches the rest.
    resize(columns * CellSize + scroll, std::min(chrome + rows * CellSize, room.height()));
}

// Loads the file; a refused file is reported in a message box (the application's error report).
static bool LoadOrReport(MultiPointWindow& form, const std::string& fileName, QWidget* parent) {
    try {
        form.LoadMPM(fileName);
        return true;
    } catch (const std::exception& e) {
        // Only std::exception is caught here; anything else passes through to the caller.
        ReportException(parent, e);
        return false;
    }
}

MultiPointWindow* MultiPointWindow::OpenFile(const std::string& fileName, QWidget* parent) {
    // The window has no parent. It is deleted right away on failure, and after success
    // WA_DeleteOnClose frees it when closed.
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
    // A drag is accepted only when a DropHandler is set and the data carries paths.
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
    // A null data set is ignored. Nothing updates here, so scroll range and menus stay old until
    // UpdateLayout runs.
    if (dataSet) DataSets_.push_back(std::move(dataSet));
}

int MultiPointWindow::PerRow() const {
    // There is at least one cell per row, even when the area is narrower than a cell.
    return std::max(1, paintArea_->width() / CellSize);
}

int MultiPointWindow::ContentHeight() const {
    const int n = static_cast<int>(DataSets_.size());
    const int perRow = PerRow();
    return (n + perRow - 1) / perRow * CellSize;
}

void MultiPointWindow::UpdateLayout() {
    const int page = paintArea_->height();
    ScrollBar_->setPageStep(std::max(page, 1));
    // Content shorter than the page gives the range 0..0.
    ScrollBar_->setRange(0, std::max(0, ContentHeight() - page));
    paintArea_->update();

    // The menus are rebuilt on every call, including each resize, so their captured indices always
    // match DataSets_.
    copySingleMenu->clear();
    bool hasHF = false;
    for (size_t k = 0; k < DataSets_.size(); ++k) {
        const TMPDataSet& ds = *DataSets_[k];
        QAction* item = copySingleMenu->addAction(Q(ds.Name));
        const int index = static_cast<int>(k);
        item->setData(index);
        connect(item, &QAction::triggered, this, [this, index] { CopySinglePicture(index); });
        // A data set with unit code 'U' makes the HF conversion command visible.
        if (ds.UnitCode == 'U') hasHF = true;
    }
    copySingleMenu->setEnabled(!DataSets_.empty());
    hfUnitAction->setVisible(hasHF);
    RebuildExportMenu();
}

void MultiPointWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    UpdateLayout();
}

bool MultiPointWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != paintArea_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    // Returning true keeps the area from painting itself over the cells.
    case QEvent::Paint:
        PaintCells();
        return true;
    case QEvent::Resize:
        UpdateLayout();
        // Returning false lets the area still handle its own resize.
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
        MouseMoved(p.x(), p.y());
        return true;
    }
    case QEvent::Wheel:
        // Example: one wheel notch up (angleDelta +120) lowers the scroll value by 120 pixels.
        ScrollByDelta(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(event);
        const int index = CellIndexAt(ce->pos().x(), ce->pos().y());
        // The hover is set to the clicked cell first, so the popup's commands act on it. A click
        // outside every cell gives -1, and then those commands do nothing.
        if (index != HoverIndex_) {
            HoverIndex_ = index;
            paintArea_->update();
        }
        ShowPictureContextMenu();
        pictureContextMenu->popup(ce->globalPos());
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void MultiPointWindow::PaintCells() {
    QPainter p(paintArea_);
    p.fillRect(paintArea_->rect(), palette().window());
    const int th = p.fontMetrics().height();
    const int s = ScrollBar_->value();
    const int perRow = PerRow();
    const int visibleHeight = paintArea_->height();

    QElapsedTimer clock;
    clock.start();
    for (size_t n = 0; n < DataSets_.size(); ++n) {
        const int c = static_cast<int>(n) % perRow, r = static_cast<int>(n) / perRow;
        const int x = c * CellSize, y = r * CellSize - s;
        // Cells wholly out of view are skipped, so their caches are not rendered.
        if (y + CellSize <= 0 || y >= visibleHeight) continue;
        TMPDataSet& ds = *DataSets_[n];
        p.setPen(palette().windowText().color());
        p.drawText(QRect(x, y, CellSize, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(ds.Name));
        // The picture is inset by th on the left, top and right and by 2*th at the bottom:
        // CellSize - 2*th wide and CellSize - 3*th high.
        const QRect pic(QPoint(x + th, y + th), QPoint(x + CellSize - th - 1, y + CellSize - 2 * th - 1));
        Draw(ds, p, pic, fs_.DecimalSeparator);
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The timer waits twice the paint time, kept within 15..250 ms. Example: a 40 ms paint gives
    // 80 ms, so slow paints gather more drag movement into each scroll.
    hoverTimer_->setInterval(std::clamp(RoundClamped(2 * ms), 15, 250));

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
    // Points right of the last whole column belong to no cell.
    if (column >= perRow) return -1;
    // 64 bits keep row * perRow from overflowing before the comparison.
    const int64_t index = static_cast<int64_t>(row) * perRow + column;
    if (index >= static_cast<int64_t>(DataSets_.size())) return -1;
    return static_cast<int>(index);
}

void MultiPointWindow::MouseMoved(int x, int y) {
    if (Dragging == 1) {
        // Drag movement adds up, and the first move starts the timer, which scrolls by the sum.
        // Moving down lowers the scroll value, so the content follows the mouse.
        DragDelta += y - LastMouseY;
        if (!hoverTimer_->isActive()) hoverTimer_->start();
    }
    LastMouseY = y;
    const int index = CellIndexAt(x, y);
    if (index != HoverIndex_) {
        HoverIndex_ = index;
        paintArea_->update();
    }
}

void MultiPointWindow::HoverTimerTimeout() {
    hoverTimer_->stop();
    ScrollByDelta(DragDelta);
    DragDelta = 0;
}

void MultiPointWindow::ScrollByDelta(int d) {
    // 64 bits keep the subtraction from overflowing before it is clamped to the bar's range.
    const int64_t wanted = static_cast<int64_t>(ScrollBar_->value()) - d;
    ScrollBar_->setValue(
        static_cast<int>(std::clamp<int64_t>(wanted, ScrollBar_->minimum(), ScrollBar_->maximum())));
}

void MultiPointWindow::ShowPictureContextMenu() {
    // Without a hovered cell, the check marks stay as they were.
    if (HoverIndex_ < 0 || HoverIndex_ >= static_cast<int>(DataSets_.size())) return;
    switch (DataSets_[static_cast<size_t>(HoverIndex_)]->RelMode()) {
    case 0:
        absoluteModeAction->setChecked(true);
        break;
    case 1:
        averageModeAction->setChecked(true);
        break;
    case 2:
        maximumModeAction->setChecked(true);
        break;
    case 3:
        minimumModeAction->setChecked(true);
        break;
    default:
        break;
    }
}

void MultiPointWindow::SetDisplayMode(int mode) {
    if (HoverIndex_ < 0 || HoverIndex_ >= static_cast<int>(DataSets_.size())) return;
    // The mode changes only the hovered data set.
    DataSets_[static_cast<size_t>(HoverIndex_)]->SetRelMode(mode);
    UpdateLayout();
}

void MultiPointWindow::ToggleTeslaGauss() {
    if (teslaGaussAction->data().toInt() == 1) {
        // true goes with the "nT → mG" direction the caption showed before the toggle.
        SwitchMagneticUnit(DataSets_, true);
        teslaGaussAction->setData(2);
        teslaGaussAction->setText(QStringLiteral("mG → nT"));
    } else {
        SwitchMagneticUnit(DataSets_, false);
        teslaGaussAction->setData(1);
        teslaGaussAction->setText(QStringLiteral("nT → mG"));
    }
    UpdateLayout();
}

void MultiPointWindow::ConvertHF() {
    // With no factor source, or a cancelled dialog, nothing is converted, but the layout is still
    // updated.
    const std::optional<double> factor = HFFactorSource_ ? HFFactorSource_(this) : std::nullopt;
    if (factor) ConvertHFDataSets(DataSets_, *factor);
    UpdateLayout();
}

QImage MultiPointWindow::SingleImage(int index) {
    // An index out of range gives a null data set, and the picture is then plain grey without a
    // name.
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

void MultiPointWindow::CopySinglePicture(int index) {
    if (index == -2) index = HoverIndex_;
    // An index past the end passes this check and copies the plain grey picture.
    if (index < 0) return;
    WaitCursor wait;
    QGuiApplication::clipboard()->setImage(SingleImage(index));
}

void MultiPointWindow::CopyAllPictures() {
    if (DataSets_.empty()) return;
    WaitCursor wait;
    QImage img = AllImage();
    // A null image, for a grid too large to allocate, leaves the clipboard unchanged.
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

} // namespace dz
