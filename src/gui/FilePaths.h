#pragma once
// File names between the program and Qt. A path is the bytes the file system gave; QString holds
// text. Paths cross only through the file system's own conversion (QFile::encodeName /
// decodeName), and names are shown with their invalid bytes escaped ("log\xE9.txt") while the
// bytes themselves are used to open and write.
#include <QString>
#include <string>
#include <vector>

class QMimeData;
class QUrl;

namespace dz {

// A path Qt handed over (a file dialog's choice, a typed name) as bytes.
std::string PathFromQt(const QString& path);
// A path for Qt's own file functions (dialog folders and proposals). A name that is no valid text
// in the file system's encoding does not survive this; PathFromDialog repairs what it can.
QString PathToQt(const std::string& path);
// The name as people read it, invalid bytes escaped; for titles and messages.
QString ReadablePath(const std::string& path);
// A message whose text may carry file names (the core's errors do): readable as above.
QString ReadableMessage(const std::string& message);
// The bytes of a local file URL (a drop), taken from its percent-encoding so that no byte is lost;
// empty for a URL that is no local file.
std::string PathFromUrl(const QUrl& url);
// The local files of a drag (its URLs), as bytes; empty when it carries none.
std::vector<std::string> PathsFromMimeData(const QMimeData* data);
// A local file URL for the path's bytes (for handing a file to another program).
QUrl UrlFromPath(const std::string& path);
// A file dialog's choice as bytes. The dialog could only be given `proposal` as text: when the
// user kept that name, or chose another name in the same folder, the proposal's own bytes stand
// for the text the dialog returned.
std::string PathFromDialog(const QString& chosen, const std::string& proposal);

} // namespace dz
