#pragma once
// The choices of the CSV export: column separator, decimal mark, which channels. They start as the
// user left them last time; before that, the decimal mark is the locale's and the separator one that
// does not clash with it.
#include "base/FormatSettings.h"
#include "export/ValuesCsv.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;

namespace dz {

class TRecording;

class CsvOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CsvOptionsDialog(const FormatSettings& fs, QWidget* parent = nullptr);

    CsvOptions Options() const;
    void SetOptions(const CsvOptions& options);

    QButtonGroup* separatorGroup = nullptr; // comma, semicolon, tab
    QButtonGroup* decimalGroup = nullptr;   // ",", "."
    QCheckBox* shownOnlyBox = nullptr;
};

// The options, then the file; writes the CSV of the view (atomically, with the UTF-8 mark).
// `suggestion` is a path without extension. Errors go to the standard error report. True when
// the file was written.
bool ExportValuesCsv(QWidget* parent, const TRecording& rec, const FormatSettings& fs,
                     const std::string& suggestion);

} // namespace dz
