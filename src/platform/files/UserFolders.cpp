/*
 * Reads the environment on every call and only joins strings; no folder is created here.
 */
#include "platform/files/UserFolders.h"

#include <QDir>

QString programConfigurationFolder()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configured) ? configured : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pelora-reader");
}
