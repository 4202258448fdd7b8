#pragma once
// Reading written pictures and documents back: SVG through an XML reader, PDF by its page objects
// and, for the text, through poppler's pdftotext.
#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>
#include <string>

namespace dz::test {

struct SvgSummary {
    bool WellFormed = false;
    QString Width, Height, ViewBox;  // attributes of the root element
    std::map<QString, int> Elements; // element name -> count
    QString Text;                    // all character data, blank-separated
};

inline SvgSummary ReadSvg(const QByteArray& bytes) {
    SvgSummary s;
    QXmlStreamReader xml(bytes);
    bool root = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++s.Elements[xml.name().toString()];
            if (root) {
                s.Width = xml.attributes().value("width").toString();
                s.Height = xml.attributes().value("height").toString();
                s.ViewBox = xml.attributes().value("viewBox").toString();
                root = false;
            }
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            s.Text += xml.text().toString() + " ";
        }
    }
    s.WellFormed = !xml.hasError() && !root;
    return s;
}

// Page objects of a PDF (not the page tree's /Pages nodes).
inline int PdfPageCount(const QByteArray& bytes) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next()) ++n;
    return n;
}

// The page's size in points as pdfinfo reports it ("1074 x 582"), empty when pdfinfo fails.
inline QString PdfPageSize(const QString& path) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(20000) || info.exitCode() != 0) return {};
    const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+) pts"));
    return size.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1);
}

// The text of a PDF in reading order (pdftotext -layout), empty when pdftotext fails.
inline QString PdfText(const QString& path) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace dz::test
