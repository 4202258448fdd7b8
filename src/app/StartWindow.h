#pragma once
// The start window: the picture with its "see" and "set" buttons, the version label and the
// close button. It creates the viewer and the configurator once and a multi-point window per file.
#include "app/StartPicture.h"
#include "app/StartWindowLogic.h"
#include "configurator/ConfiguratorWindow.h"
#include "mpm/MultiPointWindow.h"
#include "viewer/ViewerWindow.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace dz {

// The picture, stretched to the control; it lights the button under the mouse.
class StartPictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit StartPictureWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {549, 331}; }
    QSize minimumSizeHint() const override { return {302, 186}; }
    const StartPictureState& State() const { return state_; }

signals:
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    StartButton ButtonAt(QPointF pos) const;
    void SetState(StartPictureState s);
    StartPictureState state_;
    StartButton down_ = StartButton::None;
};

// A label that reports clicks.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class StartWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartWindow(QWidget* parent = nullptr);
    ~StartWindow() override;

    // Acts on the command line: the files named, -e/--see, then -t/--set (and -s for the
    // configurator). Called once, before the window is first shown.
    void ActOnCommandLine(const StartOptions& options);
    // Shows the window, minimised when a switch opened another window, and gives that window
    // the focus.
    void ShowStartWindow();

    // 1 = "see", 0 = "set"; other values do nothing.
    void StartSeeOrSet(int mode);
    bool InsidePictureRect(int X, int Y, const PictureRect& rect) const;
    void PictureClicked(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ShowAboutWindow();
    // Opens a chosen file (bytes): multi-point files in a new window of their own, others in the
    // viewer.
    void OpenFile(const std::string& name);
    // Files dropped on the start window, the viewer or a multi-point window: as on the command
    // line, every multi-point file in its window, the last log in the viewer (after the
    // unsaved-changes question); what is no file gets the open dialog's message. While the viewer
    // shows a recording, a GPX track goes to its KML export.
    void OpenDroppedFiles(const std::vector<std::string>& paths);

    // The open dialog; tests hand in their own. An empty name means cancelled.
    std::function<std::string(QWidget* parent)> RunOpenDialog;
    static const QString OpenDialogFilter;

    std::unique_ptr<ViewerWindow> Viewer;
    std::unique_ptr<ConfiguratorWindow> Configurator;
    int StartMode = 0;
    // The multi-point windows opened from here and still open; each frees itself when closed.
    std::vector<QPointer<MultiPointWindow>> MpmWindows() const;

    StartPictureWidget* picture = nullptr;
    QWidget* buttonPanel = nullptr;
    ClickableLabel* versionLabel = nullptr;
    QPushButton* closeButton = nullptr;
    QComboBox* languageCombo = nullptr;

signals:
    // The window was closed with the program's end agreed by every other window.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateViewer();

    std::string unattendedTarget_;
    std::vector<std::string> commandLineFiles_;
    std::string lastFolder_;
    std::vector<QPointer<MultiPointWindow>> mpmWindows_;
};

} // namespace dz
