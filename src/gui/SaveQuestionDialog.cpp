#include "gui/SaveQuestionDialog.h"

#include "base/Language.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dz {

SaveQuestionDialog::SaveQuestionDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("safeform"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    MeldungL = new QLabel(QString::fromStdString(text(82)), this);
    MeldungL->setAlignment(Qt::AlignCenter);
    MeldungL->setWordWrap(true);
    SpeichernB = new QPushButton(QString::fromStdString(text(79)), this);
    nichtspeichernB = new QPushButton(QString::fromStdString(text(80)), this);
    nichtB = new QPushButton(QString::fromStdString(text(81)), this);
    SpeichernB->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    nichtspeichernB->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    nichtB->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* panel = new QHBoxLayout;
    panel->addWidget(SpeichernB);
    panel->addWidget(nichtspeichernB);
    panel->addStretch(1);
    panel->addWidget(nichtB);
    layout->addWidget(MeldungL, 1);
    layout->addLayout(panel);
    connect(SpeichernB, &QPushButton::clicked, this, [this] { done(mrSave); });
    connect(nichtspeichernB, &QPushButton::clicked, this, [this] { done(mrDontSave); });
    connect(nichtB, &QPushButton::clicked, this, [this] { done(mrCancel); });
    SpeichernB->setFocus();
    setMinimumWidth(380);
}

void SaveQuestionDialog::reject() {
    done(mrCancel);
}

int AskSave(QWidget* owner) {
    SaveQuestionDialog form(owner ? owner : QApplication::activeWindow());
    form.adjustSize();
    const int result = form.exec();
    return result == mrSave || result == mrDontSave ? result : mrCancel;
}

} // namespace dz
