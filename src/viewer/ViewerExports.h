#pragma once
// What the viewer hands to others: clipboard pictures and texts, picture files, the values of the
// view as CSV, the measurement report (a PDF file, or printed after a preview), the value table
// window and the KML export.
#include "viewer/ViewerPictures.h"

#include <QObject>
#include <QPointer>
#include <string>

class QWidget;

namespace dz {

struct ReportOptions;
class ViewerDocument;
class ViewerWindow;

class ViewerExports : public QObject {
    Q_OBJECT
public:
    ViewerExports(ViewerWindow& window, ViewerDocument& doc);
    ~ViewerExports() override;

    void CopyGraph();
    void CopyAll();
    void CopyHistograms();
    void CopyHistogramData();
    // The look of the pictures as the window shows the graph.
    PictureContext MakePictureContext() const;
    // The pictures as PNG, SVG or PDF files (File -> Export).
    void ExportGraph();
    void ExportAll();
    void ExportHistograms();
    // The values of the view as CSV for spreadsheets (File -> Export).
    void ExportValues();
    // The measurement report of the view as a PDF file, and printed after a preview
    // (ViewerReport.cpp).
    void WriteReport();
    void Print();
    void ExportKml();
    // The same with a GPX file already chosen (a dropped one).
    void ExportKmlWithTrack(const std::string& track);

    // The value table window: made at its first call, then shown and raised.
    void ShowValueTable();
    QWidget* ValueTable() const { return valueTable_.data(); }
    // A visible table follows every repaint; a hidden one is rebuilt when it is shown again.
    void RebuildValueTable();

private:
    // The log's path without extension, followed by `what`: where an exported file is proposed.
    std::string ExportSuggestionFor(const std::string& what) const;
    // The report's look and statistics as the window shows them.
    ReportOptions MakeReportOptions();

    ViewerWindow& window_;
    ViewerDocument& doc_;
    QPointer<QWidget> valueTable_;
};

} // namespace dz
