/*
 * Answers two questions for the reader's page memory: which title the list page gives a file, and
 * whether a file is one of the search pages. A title is found by reading the list page line by
 * line and comparing each link's resolved path with the file's.
 */
#include "browser/PageMemoryHooks.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include "archive/rules/ArchiveFiles.h"
#include "archive/rules/ListPage.h"
#include "archive/rules/TextSearchFormat.h"
#include "browser/IBrowser.h"
#include "fulltext/ListPageLinks.h"
#include "fulltext/TextSearchPage.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/PathJoin.h"
#include "platform/files/TextReader.h"
#include "platform/web/ReaderMemory.h"

namespace {

// The file a link of the list page names: its fragment and query dropped, %XX decoded in the code page, a
// relative address taken from the list page's folder.
QString linkedFile(std::string_view href, const QString& listFolder)
{
    // Cut before decoding, so that a %23 in a folder's name, decoded to #, stays part of the path.
    href = href.substr(0, href.find_first_of("#?"));
    QString path = fromAnsi(
        QByteArray::fromPercentEncoding(QByteArray(href.data(), static_cast<qsizetype>(href.size()))).toStdString());
    if (path.startsWith(QLatin1String("file://")))
        path.remove(0, 7);
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : listFolder + QLatin1Char('/') + path);
}

}  // namespace

std::string listPageLinkTitle(const std::string& listPagePath, const std::string& filePath)
{
    try {
        TextReader reader(listPagePath);
        ListPageLinks links(archiveListPageFormat().issueHeadingStart);
        const QString folder = QFileInfo(fromAnsi(listPagePath)).absolutePath();
        const QString file = QDir::cleanPath(fromAnsi(filePath));
        std::vector<ArticleLink> found;
        std::string_view line;
        while (reader.readLine(line)) {
            links.takeLine(line, found);
            for (const ArticleLink& link : found)
                if (linkedFile(link.href, folder) == file)
                    return link.title;
            found.clear();
        }
    } catch (const Error&) {
    }
    // Reached when no link names the file and also when the list page cannot be read.
    return {};
}

void installPageMemoryHooks()
{
    setReaderMemoryHooks(
        {[](const QString& filePath) {
             // Links are decoded from the code page, so a path it cannot represent matches none of
             // them.
             if (!Form1 || !isAnsiRepresentable(filePath))
                 return std::string();
             const Configuration& shown = Form1->configuration();
             return listPageLinkTitle(joinPath(shown.archiveFolder, kListPageFileName), toAnsi(filePath));
         },
         [](const QString& filePath) {
             // Only this side is lowered, so both constants must stay in lower case.
             const QString name = QFileInfo(filePath).fileName().toLower();
             return name == QLatin1String(kSearchPageFileName) || name == QLatin1String(kTextSearchPageFileName);
         }});
}
