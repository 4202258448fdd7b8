/*
 * A QDateEdit that may be empty: its minimum date DayZero stands for no date and shows as a blank,
 * and dates convert to and from TDateTime day numbers counted from DayZero.
 */
#include "configurator/DateEntry.h"

#include "gui/GuiSupport.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QMouseEvent>

namespace dz {

DateEntry::DateEntry(QWidget* parent) : QDateEdit(parent) {
    setMinimumDate(DayZero);
    // QDateEdit shows the special value text when the date equals the minimum, so an empty entry
    // shows as a blank.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    // The user's short date, always with four year digits.
    setDisplayFormat(FourDigitYearDateFormat(QLocale()));
    Clear();
}

bool DateEntry::HasDate() const {
    return date() != DayZero;
}

void DateEntry::Clear() {
    setDate(DayZero);
}

TDateTime DateEntry::DayNumber() const {
    // Whole days after DayZero: 1900-01-01 gives 2.
    return static_cast<TDateTime>(DayZero.daysTo(date()));
}

void DateEntry::SetDayNumber(TDateTime day) {
    QDate d = DayZero.addDays(static_cast<qint64>(day));
    // The cast drops the fraction, and a day before DayZero becomes an empty entry.
    setDate(d < DayZero ? DayZero : d);
}

void DateEntry::stepBy(int steps) {
    // Stepping an empty entry starts from today rather than from 1899.
    if (!HasDate()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

void DateEntry::mousePressEvent(QMouseEvent* event) {
    QDateEdit::mousePressEvent(event);
    if (!HasDate() && calendarWidget()) {
        QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

} // namespace dz
