/*
 * Shows the about window: a gradient title panel with the program icon and caption, the version
 * line, the change notes newest first, and an OK button. Clicking the title panel runs
 * WriteGermanLanguageFile. Dragging it starts a drag that the panel itself accepts and ignores.
 * The version text and the notes are refilled and the window is re-centred each time it is shown.
 */
#include "app/AboutWindow.h"

#include "app/AboutInfo.h"
#include "app/StartPicture.h"
#include "base/AtomicFile.h"
#include "base/ConfigFolder.h"
#include "base/Errors.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

namespace dz {

AboutTitlePanel::AboutTitlePanel(QWidget* parent) : QFrame(parent) {
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
}

void AboutTitlePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // The press position is the start point for measuring drag distance in mouseMoveEvent.
        pressPos_ = event->position().toPoint();
    }
    QFrame::mousePressEvent(event);
}

void AboutTitlePanel::mouseMoveEvent(QMouseEvent* event) {
    // The panel can be dragged (automatic drag mode); nothing takes the drop.
    if (pressed_ &&
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag so that the release ending it is not taken as a click. exec()
        // runs until the drag is over.
        pressed_ = false;
        auto* drag = new QDrag(this);
        drag->setMimeData(new QMimeData);
        drag->exec(Qt::MoveAction);
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void AboutTitlePanel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press that did not become a drag and a release still inside the panel.
    // Releasing outside cancels it.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
    // Emitted after the base handler, so the click runs last.
    if (click) emit clicked();
}

void AboutTitlePanel::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void AboutTitlePanel::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void AboutTitlePanel::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
}

AboutWindow::AboutWindow(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("DEZire"));
    // No maximize hint: the window can be minimized and closed but not maximized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    titlePanel = new AboutTitlePanel(this);
    titlePanel->setFixedHeight(134);
    titlePanel->setAutoFillBackground(true);
    QPalette pal = titlePanel->palette();
    // The gradient spans the window's starting width of 384 and the panel's fixed height of 134,
    // running corner to corner.
    QLinearGradient g(0, 0, 384, 134);
    g.setColorAt(0, QColor(0x0b, 0x1c, 0x30));
    g.setColorAt(1, QColor(0x17, 0x5c, 0xb0));
    pal.setBrush(QPalette::Window, g);
    pal.setColor(QPalette::WindowText, Qt::white);
    titlePanel->setPalette(pal);
    auto* titleLayout = new QHBoxLayout(titlePanel);
    titleLayout->setContentsMargins(16, 8, 16, 8);
    auto* icon = new QLabel(titlePanel);
    const int iconSize = 64;
    icon->setPixmap(ProgramIcon().pixmap(iconSize, iconSize));
    titleCaption = new QLabel(QStringLiteral("DIRidez"), titlePanel);
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(59);
    f.setBold(true);
    titleCaption->setFont(f);
    titleLayout->addStretch(1);
    titleLayout->addWidget(icon);
    titleLayout->addSpacing(10);
    titleLayout->addWidget(titleCaption);
    titleLayout->addStretch(1);
    connect(titlePanel, &AboutTitlePanel::clicked, this, &AboutWindow::WriteGermanLanguageFile);

    auto* panel1 = new QVBoxLayout;
    panel1->setContentsMargins(12, 10, 12, 6);
    versionLabel = new QLabel(this);
    versionLabel->setAlignment(Qt::AlignCenter);
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    changeList = new QListWidget(this);
    changeList->setWordWrap(true);
    changeList->setTextElideMode(Qt::ElideNone);
    changeList->setAlternatingRowColors(true);
    panel1->addWidget(versionLabel);
    panel1->addWidget(changeList, 1);

    auto* panel2 = new QHBoxLayout;
    panel2->setContentsMargins(12, 4, 12, 10);
    okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    panel2->addStretch(1);
    panel2->addWidget(okButton);

    layout->addWidget(titlePanel);
    layout->addLayout(panel1, 1);
    layout->addLayout(panel2);
    resize(384, 333);
    setMinimumSize(340, 300);
}

void AboutWindow::showEvent(QShowEvent* event) {
    versionLabel->setText(QString::fromStdString(AboutVersionText()));
    // Cleared first so that showing the window again does not list the notes twice.
    changeList->clear();
    for (auto it = ChangeNotes.rbegin(); it != ChangeNotes.rend(); ++it)
        changeList->addItem(QString::fromUtf8(it->data(), static_cast<qsizetype>(it->size())));
    // Centred on the screen.
    if (QScreen* screen = this->screen()) {
        // The window's current size is centred on the screen's available area before the base show
        // handler runs.
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
}

void AboutWindow::WriteGermanLanguageFile() {
    const QString folder = QFileInfo(Q(LanguageFilePath())).absolutePath();
    // The target folder is shown before writing. The write is attempted once the box is closed.
    QMessageBox::information(this, windowTitle(), folder);
    try {
        // The folder is created first, so a first write into a missing configuration folder does
        // not fail. Any exception from either call goes to ReportException.
        EnsureConfigFolder();
        WriteFileAtomic(LanguageFilePath(), "de\n");
    } catch (const std::exception& e) {
        ReportException(this, e);
    }
}

} // namespace dz
