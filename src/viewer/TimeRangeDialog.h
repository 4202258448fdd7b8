#pragma once
// The time-range dialog: first and last instant of the view as "yyyy-mm-dd hh:nn:ss".
#include "base/DateTime.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace dz {

class TimeRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimeRangeDialog(QWidget* parent = nullptr);

    void SetFrom(TDateTime t);
    void SetTo(TDateTime t);
    // The field texts as date-times; EConvertError for text that is no valid date and time.
    TDateTime From() const;
    TDateTime To() const;

    QGroupBox* fromGroup = nullptr;
    QLineEdit* fromEdit = nullptr;
    QGroupBox* toGroup = nullptr;
    QLineEdit* toEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace dz
