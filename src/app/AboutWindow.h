#pragma once
// The about window: program name, version and build, and the change notes.
#include <QDialog>
#include <QFrame>

class QLabel;
class QListWidget;
class QPushButton;

namespace dz {

// The title panel: a click writes the language file; anything dragged over it is welcome and
// dropping does nothing.
class AboutTitlePanel : public QFrame {
    Q_OBJECT
public:
    explicit AboutTitlePanel(QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPoint pressPos_;
    bool pressed_ = false;
};

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* owner = nullptr);

    // Writes "de" into the language file in the configuration folder (see LanguageFilePath)
    // after showing where; failures go to the standard error report.
    void WriteGermanLanguageFile();

    AboutTitlePanel* titlePanel = nullptr;
    QLabel* titleCaption = nullptr;
    QLabel* versionLabel = nullptr;
    QListWidget* changeList = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dz
