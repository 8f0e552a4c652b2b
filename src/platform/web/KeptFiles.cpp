/*
 * Reads and writes the view's small files and turns their errors into values or one message.
 * Reading answers a failure with an empty result; the first failed write sets a flag that makes
 * later writes return at once, until forgetKeepingFailure() clears it.
 */
#include "platform/web/KeptFiles.h"

#include <QUrl>

#include "memory/MemoryFile.h"
#include "platform/toolkit/Guarded.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/UserFolders.h"
#include "platform/web/LocalPages.h"

namespace {
bool failed = false;
}  // namespace

std::string keptFilePath(std::string_view name)
{
    try {
        return memoryFilePath(name);
    } catch (const Error&) {
        return {};
    }
}

std::vector<std::string> readKeptFile(std::string_view name)
{
    try {
        return readMemoryLines(memoryFilePath(name));
    } catch (const Error&) {
        return {};
    }
}

void keepFile(std::string_view name, const std::vector<std::string>& lines, FileReplacer::Sync sync)
{
    if (failed)
        return;
    try {
        writeMemoryLines(memoryFilePath(name), lines, sync);
    } catch (const Error& error) {
        failed = true;
        const std::string folder = toAnsi(programConfigurationFolder());
        // Thrown inside guarded() so that the text reaches the user as an error while keepFile()
        // itself returns normally.
        guarded([&] {
            throw Error(
                toAnsi(QString::fromUtf8("Не удаётся сохранить закладки, историю и настройки просмотра в папке ")) +
                folder + " (" + error.what() + ")" + toAnsi(QString::fromUtf8(". До конца работы они не сохраняются")));
        });
    }
}

bool keepingFailed() { return failed; }
void forgetKeepingFailure() { failed = false; }

std::string pageAddress(const QUrl& url)
{
    // A query stays: a.htm?x#top is kept as a.htm?x.
    return fileUrl(url).adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded).toStdString();
}
