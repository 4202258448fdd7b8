#include "cli/MpmPicture.h"

#include "base/Errors.h"
#include "base/FileUtil.h"
#include "mpm/MultiPointPaint.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <string_view>
#include <vector>

namespace dz::cli {

namespace {

void WriteMpmPicture(const TMPDataSets& sets, char decimalSeparator, const std::string& path) {
    std::vector<TMPDataSet*> pointers;
    for (const auto& ds : sets) pointers.push_back(ds.get());
    const QImage img = RenderAllPictures(pointers, decimalSeparator);
    if (img.isNull()) throw EOperationRefused("Nothing to draw: the file has no data sets");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "PNG")) throw EInOutError("Cannot write file \"" + path + "\"");
    WriteFileAtomic(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

[[maybe_unused]] const bool registered = (writeMpmPicture = WriteMpmPicture, true);

} // namespace

} // namespace dz::cli
