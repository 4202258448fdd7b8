/*
 * Moves file paths between the program's raw bytes and Qt's text. PathFromQt and PathToQt go
 * through the file system's own conversion, the readable forms escape invalid bytes for display,
 * and URLs carry the bytes percent-encoded both ways. PathFromDialog uses the same round trip to
 * tell which of a proposal's bytes the dialog's text could not carry.
 */
#include "gui/FilePaths.h"

#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "gui/QtText.h"

#include <QByteArray>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace dz {

std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString PathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

QString ReadablePath(const std::string& path) {
    return Q(ReadableBytes(path));
}

QString ReadableMessage(const std::string& message) {
    return Q(ReadableBytes(message));
}

std::string PathFromUrl(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    // The encoded form keeps every byte; the decoded one would turn invalid UTF-8 into U+FFFD.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return QByteArray::fromPercentEncoding(encoded).toStdString();
}

std::vector<std::string> PathsFromMimeData(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (std::string path = PathFromUrl(url); !path.empty()) paths.push_back(std::move(path));
    return paths;
}

QUrl UrlFromPath(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

std::string PathFromDialog(const QString& chosen, const std::string& proposal) {
    const std::string bytes = PathFromQt(chosen);
    if (proposal.empty()) return bytes;
    // What the dialog made of the proposal's text.
    if (bytes == PathFromQt(PathToQt(proposal))) return proposal;
    const std::string folder = ExtractFilePath(proposal);
    const std::string folderSeen = PathFromQt(PathToQt(folder));
    // Another name in the same folder: this applies only when the folder's bytes did not survive
    // the round trip, the choice starts with the folder as the dialog saw it, and no further '/'
    // follows. The seen prefix is then swapped for the folder's true bytes, e.g. the seen folder
    // plus "new.log" becomes the real folder plus "new.log".
    if (!folder.empty() && folder != folderSeen && bytes.size() > folderSeen.size() &&
        bytes.compare(0, folderSeen.size(), folderSeen) == 0 &&
        bytes.find('/', folderSeen.size()) == std::string::npos)
        return folder + bytes.substr(folderSeen.size());
    return bytes;
}

} // namespace dz
