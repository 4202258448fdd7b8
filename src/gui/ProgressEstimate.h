#pragma once
// The time estimate of the progress window: elapsed, remaining and total time and the time of
// day the work will be done, from the fraction done and the clock. The clock is handed in, so the
// estimate can be checked without a window and without waiting.
#include "base/DateTime.h"
#include "base/FormatSettings.h"

#include <string>

namespace dz {

struct ProgressTexts {
    bool HasEstimate = false; // false after Update(0): only the bar moves
    std::string Elapsed;      // elapsedLabel
    std::string Remaining;    // remainingLabel
    std::string Total;        // totalLabel
    std::string Finish;       // finishLabel, the long time format
    int Position = 0;         // the bar, 0..1000
};

class ProgressEstimate {
public:
    // Fraction 0 (exactly) starts the clock at `now`; any other fraction estimates from the time
    // since then. Conversion errors of the helpers (e.g. a fraction that is not a number) are
    // thrown to the caller, which shows them.
    ProgressTexts Update(double fraction, TDateTime now, const FormatSettings& fs);
    TDateTime StartTime() const { return startTime_; }

private:
    TDateTime startTime_ = 0;
};

constexpr int ProgressBarMax = 1000;

} // namespace dz
