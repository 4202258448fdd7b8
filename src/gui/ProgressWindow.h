#pragma once
// The progress window of long loads and saves: a bar and the elapsed, remaining and total time
// and when the work will be done. Shown without blocking; the user may close it, work goes on.
#include "base/DateTime.h"
#include "gui/ProgressEstimate.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace dz {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* owner = nullptr);

    // Update(0) once first (starts the clock), then fractions up to 1. Lets the application
    // handle pending window events; an error shows in the caption instead of being passed on.
    void Update(double Fraction);

    // The clock the estimate reads; tests hand in their own.
    std::function<TDateTime()> Clock = [] { return Now(); };

    QGroupBox* groupBox = nullptr;
    QLabel *elapsedCaption = nullptr, *elapsedLabel = nullptr, *remainingCaption = nullptr,
           *remainingLabel = nullptr;
    QLabel *totalCaption = nullptr, *totalLabel = nullptr, *finishCaption = nullptr, *finishLabel = nullptr;
    QProgressBar* progressBar = nullptr;

private:
    ProgressEstimate estimate_;
};

} // namespace dz
