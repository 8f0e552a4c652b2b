#include "platform/web/ServedPaths.h"

#include <QDir>
#include <algorithm>

namespace {

bool samePath(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether path is folder or lies under it.
bool within(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !path.startsWith(folder, Qt::CaseInsensitive))
        return false;
    return path.size() == folder.size() || folder.endsWith(QLatin1Char('/')) || path[folder.size()] == QLatin1Char('/');
}

}  // namespace

PageSource pageSource(const QString& path, const ServedFolders& folders)
{
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean))
        return {};
    // A page the program writes is named one by one: it may lie in a folder that is hidden otherwise.
    const bool programPage = std::any_of(folders.programPages.begin(), folders.programPages.end(),
                                         [&](const QString& page) { return samePath(clean, page); });
    if (!programPage &&
        std::any_of(folders.hidden.begin(), folders.hidden.end(), [&](const QString& h) { return within(clean, h); }))
        return {};
    PageSource source;
    for (const QString& root : folders.roots)
        if (within(clean, root) && root.size() > source.root.size())
            source = {PageSource::Kind::root, root};
    if (source.kind == PageSource::Kind::refused && programPage)
        source.kind = PageSource::Kind::program;
    return source;
}
