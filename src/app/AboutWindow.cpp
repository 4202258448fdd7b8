#include "app/AboutWindow.h"

#include "app/AboutInfo.h"
#include "base/Errors.h"
#include "base/FileUtil.h"
#include "gui/GuiSupport.h"
#include "app/StartPicture.h"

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
        pressPos_ = event->position().toPoint();
    }
    QFrame::mousePressEvent(event);
}

void AboutTitlePanel::mouseMoveEvent(QMouseEvent* event) {
    // The panel can be dragged (automatic drag mode); nothing takes the drop.
    if (pressed_ &&
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        pressed_ = false;
        auto* drag = new QDrag(this);
        drag->setMimeData(new QMimeData);
        drag->exec(Qt::MoveAction);
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void AboutTitlePanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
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
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    ProgramPath = QCoreApplication::applicationFilePath();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel3 = new AboutTitlePanel(this);
    Panel3->setFixedHeight(134);
    Panel3->setAutoFillBackground(true);
    QPalette pal = Panel3->palette();
    QLinearGradient g(0, 0, 384, 134);
    g.setColorAt(0, QColor(0x0b, 0x1c, 0x30));
    g.setColorAt(1, QColor(0x17, 0x5c, 0xb0));
    pal.setBrush(QPalette::Window, g);
    pal.setColor(QPalette::WindowText, Qt::white);
    Panel3->setPalette(pal);
    auto* titleLayout = new QHBoxLayout(Panel3);
    titleLayout->setContentsMargins(16, 8, 16, 8);
    auto* icon = new QLabel(Panel3);
    const int iconSize = 64;
    icon->setPixmap(ProgramIcon().pixmap(iconSize, iconSize));
    Panel3Caption = new QLabel(QStringLiteral("DIRidez"), Panel3);
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(59);
    f.setBold(true);
    Panel3Caption->setFont(f);
    titleLayout->addStretch(1);
    titleLayout->addWidget(icon);
    titleLayout->addSpacing(10);
    titleLayout->addWidget(Panel3Caption);
    titleLayout->addStretch(1);
    connect(Panel3, &AboutTitlePanel::clicked, this, &AboutWindow::Panel3Click);

    auto* panel1 = new QVBoxLayout;
    panel1->setContentsMargins(12, 10, 12, 6);
    L_Version = new QLabel(this);
    L_Version->setAlignment(Qt::AlignCenter);
    L_Version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ListBox1 = new QListWidget(this);
    ListBox1->setWordWrap(true);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setAlternatingRowColors(true);
    panel1->addWidget(L_Version);
    panel1->addWidget(ListBox1, 1);

    auto* panel2 = new QHBoxLayout;
    panel2->setContentsMargins(12, 4, 12, 10);
    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    panel2->addStretch(1);
    panel2->addWidget(BitBtn1);

    layout->addWidget(Panel3);
    layout->addLayout(panel1, 1);
    layout->addLayout(panel2);
    resize(384, 333);
    setMinimumSize(340, 300);
}

void AboutWindow::showEvent(QShowEvent* event) {
    L_Version->setText(QString::fromStdString(AboutVersionText()));
    ListBox1->clear();
    for (auto it = ChangeNotes.rbegin(); it != ChangeNotes.rend(); ++it)
        ListBox1->addItem(QString::fromUtf8(it->data(), static_cast<qsizetype>(it->size())));
    // Centred on the screen.
    if (QScreen* screen = this->screen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
}

void AboutWindow::Panel3Click() {
    const std::string target = SpracheFilePath(ProgramPath.toStdString());
    const QString folder = QFileInfo(QString::fromStdString(target)).absolutePath();
    QMessageBox::information(this, windowTitle(), folder);
    try {
        if (!QDir().mkpath(folder))
            throw EInOutError("Cannot create folder \"" + folder.toStdString() + "\"");
        WriteFileAtomic(target, "de\n");
    } catch (const std::exception& e) {
        ReportException(this, e);
    }
}

} // namespace dz
