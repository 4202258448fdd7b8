#include "app/StartWindow.h"

#include "app/AboutInfo.h"
#include "app/AboutWindow.h"
#include "app/StartPicture.h"
#include "base/AppFlags.h"
#include "base/FileReading.h"
#include "base/PathNames.h"
#include "gui/DropPlan.h"
#include "gui/FilePaths.h"
#include "gui/GuiSupport.h"
#include "gui/ProgramState.h"
#include "gui/QtText.h"
#include "recording/FileKinds.h"
#include "viewer/ViewerFiles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace dz {

// ---------------------------------------------------------------------------------------------

StartPictureWidget::StartPictureWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void StartPictureWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintStartPicture(p, rect(), state_);
}

StartButton StartPictureWidget::ButtonAt(QPointF pos) const {
    if (dz::InsidePictureRect(pos.x(), pos.y(), width(), height(), SeeRegion)) return StartButton::See;
    if (dz::InsidePictureRect(pos.x(), pos.y(), width(), height(), SetRegion)) return StartButton::Set;
    return StartButton::None;
}

void StartPictureWidget::SetState(StartPictureState s) {
    if (s.Hover == state_.Hover && s.Pressed == state_.Pressed) return;
    state_ = s;
    setCursor(s.Hover != StartButton::None ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void StartPictureWidget::mousePressEvent(QMouseEvent* event) {
    down_ = ButtonAt(event->position());
    SetState({down_, down_});
}

void StartPictureWidget::mouseMoveEvent(QMouseEvent* event) {
    const StartButton b = ButtonAt(event->position());
    // A pushed button looks pushed only while the mouse is over it.
    SetState({b, b == down_ ? b : StartButton::None});
}

void StartPictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    down_ = StartButton::None;
    SetState({ButtonAt(event->position()), StartButton::None});
    emit mouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void StartPictureWidget::leaveEvent(QEvent*) {
    SetState({StartButton::None, StartButton::None});
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// ---------------------------------------------------------------------------------------------

StartWindow::StartWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DIRidez"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    picture = new StartPictureWidget(this);
    connect(picture, &StartPictureWidget::mouseUp, this, &StartWindow::PictureClicked);

    buttonPanel = new QWidget(this);
    auto* panel = new QHBoxLayout(buttonPanel);
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    panel->setContentsMargins(spacing > 0 ? spacing : 6, 4, 4, 4);
    versionLabel = new ClickableLabel(buttonPanel);
    versionLabel->setForegroundRole(QPalette::PlaceholderText);
    connect(versionLabel, &ClickableLabel::clicked, this, &StartWindow::ShowAboutWindow);
    languageCombo = new QComboBox(buttonPanel);
    languageCombo->addItems(
        {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("es")});
    languageCombo->setVisible(false);
    closeButton = new QPushButton(QStringLiteral("&") + T(text::Close), buttonPanel);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    panel->addWidget(versionLabel);
    panel->addStretch(1);
    panel->addWidget(languageCombo);
    panel->addWidget(closeButton);

    layout->addWidget(picture, 1);
    layout->addWidget(buttonPanel);

    lastFolder_ = LastFolder();
    RunOpenDialog = [this](QWidget* parent) {
        const QString picked =
            QFileDialog::getOpenFileName(parent, QString(), PathToQt(lastFolder_), OpenLogFilter());
        if (picked.isEmpty()) return std::string();
        const std::string name = PathFromDialog(picked, lastFolder_);
        lastFolder_ = ExtractFilePath(name);
        RememberFolderOf(name);
        return name;
    };

    // The picture's buttons from the keyboard, with the letters of their command-line options:
    // Alt+E "see", Alt+T "set".
    for (const auto& [key, mode] : {std::pair{Qt::Key_E, 1}, std::pair{Qt::Key_T, 0}}) {
        auto* press = new QAction(this);
        press->setShortcut(QKeySequence(Qt::ALT | key));
        addAction(press);
        // A copy: lambdas capture structured bindings only from clang 16 on.
        const int startMode = mode;
        connect(press, &QAction::triggered, this, [this, startMode] { StartSeeOrSet(startMode); });
    }

    setAcceptDrops(true);
    MultiPointWindow::DropHandler = [this](const std::vector<std::string>& paths) {
        OpenDroppedFiles(paths);
    };

    // ActOnCommandLine steps 1 and 2; the command line follows in ActOnCommandLine().
    StartMode = 0;
    versionLabel->setText(QString::fromStdString(VersionLabelText()));
    resize(549, 367);
}

StartWindow::~StartWindow() {
    MultiPointWindow::DropHandler = nullptr;
    for (auto& w : mpmWindows_) delete w.data();
}

void StartWindow::ActOnCommandLine(const StartOptions& options) {
    // What the viewer's open command loads instead of its dialog: the parameters that are no
    // switch, no switch's value and not the language choice.
    // Files named on the command line are opened instead of the open dialog.
    std::vector<std::string> existing;
    for (const std::string& name : options.Files)
        if (FileExists(name)) existing.push_back(name);
    if (!existing.empty() || options.See) {
        if (!existing.empty()) {
            // Every multi-point file gets its window; of the logs the viewer takes the last,
            // as its own open command does.
            std::string lastLog;
            for (const std::string& name : existing) {
                if (IsMultiPointFileName(name))
                    OpenFile(name);
                else
                    lastLog = name;
            }
            if (!lastLog.empty()) OpenFile(lastLog);
        } else {
            StartSeeOrSet(1);
        }
        StartMode = 1;
    }
    // -s with a path writes the configuration unattended: that needs the configurator.
    if (options.SetTime && !options.SetTime->empty()) unattendedTarget_ = *options.SetTime;
    if (options.Set || !unattendedTarget_.empty()) {
        StartSeeOrSet(0);
        StartMode = 2;
    }
}

void StartWindow::ShowStartWindow() {
    if (StartMode != 0)
        showMinimized();
    else
        show();
}

void StartWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* focus = nullptr;
    if (StartMode == 1 && Viewer) focus = Viewer.get();
    if (StartMode == 2 && Configurator) focus = Configurator.get();
    if (focus && focus->isVisible()) {
        focus->raise();
        focus->activateWindow();
    }
}

void StartWindow::closeEvent(QCloseEvent* event) {
    // Closing the start window ends the program. The open windows are closed first, so the viewer
    // can ask about unsaved changes (and refuse) and the configurator can keep its presets.
    std::vector<QWidget*> open;
    if (Viewer && Viewer->isVisible()) open.push_back(Viewer.get());
    if (Configurator && Configurator->isVisible()) open.push_back(Configurator.get());
    for (auto& w : mpmWindows_)
        if (w && w->isVisible()) open.push_back(w.data());
    for (QWidget* w : open) {
        if (!w->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    emit closed();
}

bool StartWindow::InsidePictureRect(int X, int Y, const PictureRect& rect) const {
    return dz::InsidePictureRect(X, Y, picture->width(), picture->height(), rect);
}

void StartWindow::PictureClicked(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    if (InsidePictureRect(X, Y, SeeRegion)) StartSeeOrSet(1);
    if (InsidePictureRect(X, Y, SetRegion)) StartSeeOrSet(0);
}

void StartWindow::ShowAboutWindow() {
    ShowHiddenSettings = true;
}

void StartWindow::StartSeeOrSet(int mode) {
    if (mode == 1) {
        const std::string name = RunOpenDialog(this);
        if (name.empty() || !FileExists(name)) return;
        OpenFile(name);
    } else if (mode == 0) {
        if (!Configurator) {
            Configurator = std::make_unique<ConfiguratorWindow>();
            if (!unattendedTarget_.empty()) Configurator->SetUnattendedTarget(unattendedTarget_);
        }
        Configurator->show();
        Configurator->raise();
        Configurator->activateWindow();
    }
}

void StartWindow::CreateViewer() {
    Viewer = std::make_unique<ViewerWindow>();
    // Size, place and split as the last run left them.
    Viewer->RestoreWindowState();
    // From the viewer a multi-point file opens modally; the viewer waits until it is closed.
    ViewerWindow* viewer = Viewer.get();
    Viewer->Files().SetMultiPointOpener(
        [viewer](const std::string& name) { MultiPointWindow::ShowFileModal(name, viewer); });
    // Dropped and recent multi-point files open as from the command line.
    Viewer->Files().SetMultiPointWindowOpener([this](const std::string& name) { OpenFile(name); });
    Viewer->SetShowAbout([](QWidget* owner) {
        AboutWindow about(owner);
        about.exec();
    });
}

void StartWindow::OpenFile(const std::string& name) {
    if (IsMultiPointFileName(name)) {
        // A window of its own, freed when closed; a refused file has been reported already.
        if (MultiPointWindow* w = MultiPointWindow::OpenFile(name)) {
            std::erase_if(mpmWindows_, [](const auto& p) { return !p; });
            mpmWindows_.emplace_back(w);
        }
        return;
    }
    // A new log replaces the viewer's recording: unsaved changes are asked about first.
    if (Viewer && !Viewer->AskSaveIfModified()) return;
    if (!Viewer) CreateViewer();
    Viewer->LoadFile(name);
    Viewer->show();
    Viewer->raise();
    Viewer->activateWindow();
}

void StartWindow::OpenDroppedFiles(const std::vector<std::string>& paths) {
    // While the viewer shows a recording, a track dropped anywhere goes to its KML export rather
    // than replacing the recording by a file the log reader refuses.
    if (Viewer && Viewer->isVisible() && !Viewer->Recording().Times.empty()) {
        Viewer->DropFiles(paths);
        return;
    }
    const DropPlan plan = PlanDrop(
        paths, [](const std::string& p) { return FileExists(p); }, false);
    if (!plan.NotFiles.empty()) QMessageBox::warning(this, QStringLiteral("DIRidez"), T(text::InvalidFile));
    for (const std::string& mpm : plan.MultiPoint) OpenFile(mpm);
    if (!plan.Log.empty()) OpenFile(plan.Log);
}

void StartWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!PathsFromMimeData(event->mimeData()).empty()) event->acceptProposedAction();
}

void StartWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = PathsFromMimeData(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns: the files open once it has.
    QTimer::singleShot(0, this, [this, paths] { OpenDroppedFiles(paths); });
}

std::vector<QPointer<MultiPointWindow>> StartWindow::MpmWindows() const {
    std::vector<QPointer<MultiPointWindow>> out;
    for (const auto& w : mpmWindows_)
        if (w) out.push_back(w);
    return out;
}

} // namespace dz
