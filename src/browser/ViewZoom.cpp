/*
 * Keeps one decimal number in a small text file; reading falls back to the normal zoom, while
 * writing reports failure by an exception.
 */
#include "browser/ViewZoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/UserFolders.h"
#include "platform/web/ZoomSteps.h"

namespace {
QString zoomPath() { return programConfigurationFolder() + QStringLiteral("/zoom"); }
}  // namespace

int keptZoom()
{
    QFile file(zoomPath());
    if (!file.open(QIODevice::ReadOnly))
        return kNormalZoom;
    bool isNumber = false;
    // Reads at most 16 bytes, so a damaged file costs little: "150" and a line break give 150,
    // "abc" leaves isNumber false.
    const int percent = file.readLine(16).trimmed().toInt(&isNumber);
    return isNumber ? boundedZoom(percent) : kNormalZoom;
}

void keepZoom(int percent)
{
    const QString path = zoomPath();
    QSaveFile file(path);
    // The folder must exist before the open, and only commit replaces the earlier file.
    const bool written = QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
                         file.write(QByteArray::number(percent) + '\n') >= 0 && file.commit();
    if (!written)
        throw Error("Cannot create file " + toAnsi(path));
}
