#include "setup/ArchiveRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/UserFolders.h"

namespace setup {

namespace {

QString recordPath() { return programConfigurationFolder() + QStringLiteral("/archive"); }

}  // namespace

void recordArchiveFolder(const std::string& folder)
{
    const QString path = recordPath();
    // Written whole or not at all: the launcher never reads half a folder name.
    QSaveFile record(path);
    const bool written = QDir().mkpath(QFileInfo(path).path()) && record.open(QIODevice::WriteOnly) &&
                         record.write(QFile::encodeName(fromAnsi(folder)) + '\n') >= 0 && record.commit();
    if (!written)
        throw Error("Cannot create file " + toAnsi(path));
}

}  // namespace setup
