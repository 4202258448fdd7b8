#pragma once
// Stand-ins for the viewer and multi-point windows while those are being built;
// the start window talks to them through the same calls it will use on the real ones.
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace dz {

class PendingWindow : public QWidget {
public:
    PendingWindow(const QString& caption, const QString& message) {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(message, this);
        label_->setAlignment(Qt::AlignCenter);
        label_->setWordWrap(true);
        layout->addWidget(label_);
        resize(480, 240);
    }
    void SetMessage(const QString& message) { label_->setText(message); }

private:
    QLabel* label_;
};

class PendingViewer : public PendingWindow {
public:
    PendingViewer() : PendingWindow(QStringLiteral("DEZire"), QString()) {}
    void LoadFile(const QString& name) {
        FileName = name;
        SetMessage(name);
    }
    bool AskSaveIfModified() { return true; }
    QString FileName;
};

class PendingMpmWindow : public PendingWindow {
public:
    PendingMpmWindow() : PendingWindow(QStringLiteral("DEZire 9PM"), QString()) {}
    void LoadFile(const QString& name) {
        FileName = name;
        SetMessage(name);
    }
    QString FileName;
};

} // namespace dz
