#include "gui/ProgressEstimate.h"

#include "base/Errors.h"
#include "base/Conversions.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace dz {

ProgressTexts ProgressEstimate::Update(double fraction, TDateTime now, const FormatSettings& fs) {
    ProgressTexts t;
    // The bar ignores values outside its range; keep it at its ends instead. Round refuses a
    // fraction that is not a number.
    t.Position = static_cast<int>(std::clamp<int64_t>(Round(fraction * ProgressBarMax), 0, ProgressBarMax));
    if (fraction == 0) {
        startTime_ = now;
    } else {
        // Whole milliseconds, the clock's resolution: the difference of two date-times carries
        // noise that would turn two minutes into "one minute 60.0 seconds".
        const double elapsedMs = std::nearbyint((now - startTime_) * MSecsPerDay);
        const double totalMs = elapsedMs / fraction;
        if (!std::isfinite(totalMs)) throw EInvalidOp("Invalid floating point operation");
        t.HasEstimate = true;
        t.Remaining = FormatDuration((1 - fraction) * totalMs / MSecsPerDay, fs);
        t.Elapsed = FormatDuration(elapsedMs / MSecsPerDay, fs);
        t.Total = FormatDuration(totalMs / MSecsPerDay, fs);
        t.Finish = FormatDateTime(fs.LongTimeFormat, TimeOf(startTime_ + totalMs / MSecsPerDay), fs);
    }
    return t;
}

} // namespace dz
