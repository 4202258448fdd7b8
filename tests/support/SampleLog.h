#pragma once
// A device log written for a test: `rows` samples one second apart from 01.03.2012 12:00:00, one
// channel per unit letter of `codes` named Kanal1, Kanal2, ...; row r of channel c holds
// r % 7 + c + 0.5; `remarks` are the user columns by row ("CHier" for a comment).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>
#include <string>

namespace dz::test {

// The smallest log with two channels: E and B, three rows.
inline const std::string kThreeRowLog = "EBr Date;E-Feld;B-Feld;User\r\n"
                                        "01.02.2010 12:00:00,000;1,000;2,000;\r\n"
                                        "01.02.2010 12:00:01,000;1,500;2,500;\r\n"
                                        "01.02.2010 12:00:02,000;1,200;2,100;\r\n";

inline QString WriteSampleLog(const QString& path, int rows, const QByteArray& codes,
                              const std::map<int, QByteArray>& remarks = {}) {
    QByteArray text = codes + "r Date;";
    for (int c = 0; c < codes.size(); ++c) text += "Kanal" + QByteArray::number(c + 1) + ";";
    text += "User\r\n";
    for (int r = 0; r < rows; ++r) {
        text += QString("01.03.2012 %1:%2:%3,000;")
                    .arg(12 + r / 3600, 2, 10, QChar('0'))
                    .arg(r / 60 % 60, 2, 10, QChar('0'))
                    .arg(r % 60, 2, 10, QChar('0'))
                    .toUtf8();
        for (int c = 0; c < codes.size(); ++c) text += QByteArray::number(r % 7 + c) + ",500;";
        if (auto it = remarks.find(r); it != remarks.end()) text += it->second;
        text += "\r\n";
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

} // namespace dz::test
