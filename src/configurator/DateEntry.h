#pragma once
// A date entry that may be empty, for the configurator's timer tab.
#include "base/DateTime.h"

#include <QDate>
#include <QDateEdit>

namespace dz {

// Empty shows blank and counts as day 0 (1899-12-30).
class DateEntry : public QDateEdit {
    Q_OBJECT
public:
    // The date an empty entry holds.
    static inline const QDate DayZero{1899, 12, 30};

    explicit DateEntry(QWidget* parent = nullptr);
    bool HasDate() const;
    void Clear();
    // The date as a TDateTime day number, 0 when empty.
    TDateTime DayNumber() const;
    void SetDayNumber(TDateTime day);
    void stepBy(int steps) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace dz
