#include "browser/PageMemoryHooks.h"

#include <QFileInfo>

#include "archive/ListPage.h"
#include "browser/IBrowser.h"
#include "fulltext/ListPageLinks.h"
#include "fulltext/TextSearchPage.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/TextReader.h"
#include "platform/web/ReaderMemory.h"

std::string listPageLinkTitle(const std::string& listPagePath, const std::string& filePath)
{
    try {
        TextReader reader(listPagePath);
        ListPageLinks links(kIssueHeadingStart);
        const std::string folder = folderPrefixOf(listPagePath);
        std::vector<ArticleLink> found;
        std::string_view line;
        while (reader.readLine(line)) {
            links.takeLine(line, found);
            for (const ArticleLink& link : found)
                if (articleFilePath(link.href, folder) == filePath) return link.title;
            found.clear();
        }
    } catch (const Error&) {
    }
    return {};
}

void installPageMemoryHooks()
{
    setReaderMemoryHooks(
        {[](const QString& filePath) {
             if (!Form1 || !isAnsiRepresentable(filePath)) return std::string();
             const Configuration& shown = Form1->configuration();
             return listPageLinkTitle(joinArchivePath(shown.archiveFolder, kListPageFileName), toAnsi(filePath));
         },
         [](const QString& filePath) {
             const QString name = QFileInfo(filePath).fileName().toLower();
             return name == QLatin1String(kSearchPageFileName) || name == QLatin1String(kTextSearchPageFileName);
         }});
}
