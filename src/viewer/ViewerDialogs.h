#pragma once
// The shared dialogs as the viewer uses them.
#include <QString>
#include <memory>

class QWidget;

namespace dz {

class ProgressWindow;

// The unsaved-changes question: 6 save, 7 do not save, 2 cancel (also when closed otherwise).
int AskSaveQuestion(QWidget* owner);
// One-line input; true and `value` changed only when confirmed.
bool AskInputText(QWidget* owner, const QString& caption, const QString& prompt, QString& value);

// The progress window of loads and saves, shown while it lives; lets the program repaint.
class ViewerProgress {
public:
    ViewerProgress(QWidget* owner, const QString& caption, const QString& group);
    ~ViewerProgress();
    void Update(double fraction);

private:
    std::unique_ptr<ProgressWindow> form_;
};

} // namespace dz
