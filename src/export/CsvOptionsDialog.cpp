/*
 * Shows a dialog for the CSV export's field separator, decimal mark and shown-channels-only
 * choice, preset from the choices remembered at the last export or, when none are, from the
 * locale's decimal separator. ExportValuesCsv remembers the accepted choices, asks for the target
 * file, and writes Utf8Bom and the values through an AtomicFile that is committed only after all
 * of it was written.
 */
#include "export/CsvOptionsDialog.h"

#include "base/AtomicFile.h"
#include "export/ExportFileDialog.h"
#include "gui/DialogButtons.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dz {

namespace {

// Order matches the radio buttons' ids: comma 0, semicolon 1, tab 2; kDecimalMarks likewise.
constexpr char kSeparators[3] = {',', ';', '\t'};
constexpr char kDecimalMarks[2] = {',', '.'};

QGroupBox* RadioGroup(QWidget* parent, const QString& title, QButtonGroup*& group, const QStringList& items) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        // The id is the item's index, which Options uses to index kSeparators and kDecimalMarks.
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return box;
}

int IndexOf(const char* list, int n, char c, int fallback) {
    for (int i = 0; i < n; ++i)
        if (list[i] == c) return i;
    return fallback;
}

CsvOptions Remembered(const FormatSettings& fs) {
    CsvOptions o;
    o.DecimalMark = fs.DecimalSeparator == ',' ? ',' : '.';
    // The defaults never clash: a comma decimal mark takes the semicolon as separator, a point
    // takes the comma.
    o.Separator = o.DecimalMark == ',' ? ';' : ',';
    const std::string separator = RememberedChoice("export.csv.separator");
    const std::string mark = RememberedChoice("export.csv.decimal");
    // A remembered choice counts only when it is one character from the list; anything else keeps
    // the default.
    if (separator.size() == 1 && IndexOf(kSeparators, 3, separator[0], -1) >= 0) o.Separator = separator[0];
    if (mark.size() == 1 && IndexOf(kDecimalMarks, 2, mark[0], -1) >= 0) o.DecimalMark = mark[0];
    // Shown channels only is on when nothing was remembered.
    o.ShownOnly = RememberedChoice("export.csv.shown-only", "1") == "1";
    return o;
}

} // namespace

CsvOptionsDialog::CsvOptionsDialog(const FormatSettings& fs, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CsvOptionsDialog"));
    setWindowTitle(T(text::ValuesAsCsv));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    groups->addWidget(RadioGroup(this, T(text::FieldSeparator), separatorGroup,
                                 {T(text::CommaSeparator), T(text::Semicolon), T(text::Tabulator)}));
    groups->addWidget(
        RadioGroup(this, T(text::DecimalMark), decimalGroup, {QStringLiteral(","), QStringLiteral(".")}));
    layout->addLayout(groups);
    shownOnlyBox = new QCheckBox(T(text::ShownChannelsOnly), this);
    layout->addWidget(shownOnlyBox);
    layout->addLayout(AddOkCancelButtons(this).Row);
    SetOptions(Remembered(fs));
}

CsvOptions CsvOptionsDialog::Options() const {
    CsvOptions o;
    // checkedId is -1 with no button checked; the clamp then picks the first entry.
    o.Separator = kSeparators[std::clamp(separatorGroup->checkedId(), 0, 2)];
    o.DecimalMark = kDecimalMarks[std::clamp(decimalGroup->checkedId(), 0, 1)];
    o.ShownOnly = shownOnlyBox->isChecked();
    return o;
}

void CsvOptionsDialog::SetOptions(const CsvOptions& options) {
    // A separator not in the list checks the semicolon, a decimal mark not in it the comma.
    separatorGroup->button(IndexOf(kSeparators, 3, options.Separator, 1))->setChecked(true);
    decimalGroup->button(IndexOf(kDecimalMarks, 2, options.DecimalMark, 0))->setChecked(true);
    shownOnlyBox->setChecked(options.ShownOnly);
}

bool ExportValuesCsv(QWidget* parent, const TRecording& rec, const FormatSettings& fs,
                     const std::string& suggestion) {
    CsvOptionsDialog dialog(fs, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const CsvOptions options = dialog.Options();
    // Remembered before the file is chosen, so cancelling the file dialog keeps them.
    RememberChoices({{"export.csv.separator", std::string(1, options.Separator)},
                     {"export.csv.decimal", std::string(1, options.DecimalMark)},
                     {"export.csv.shown-only", options.ShownOnly ? "1" : "0"}});
    const std::optional<ExportFileChoice> choice =
        AskExportFile(parent, T(text::ValuesAsCsv), suggestion,
                      {{QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")},
                       {QStringLiteral("Text (*.txt)"), QStringLiteral("txt")}},
                      "csv");
    if (!choice) return false;
    try {
        WaitCursor wait;
        AtomicFile file(choice->Path);
        file.Write(Utf8Bom);
        WriteValuesCsv(rec, options, fs, [&](std::string_view piece) { file.Write(piece); });
        // A throw from any write skips Commit, is reported to the user and yields false.
        file.Commit();
    } catch (const std::exception& e) {
        ReportException(parent, e);
        return false;
    }
    return true;
}

} // namespace dz
