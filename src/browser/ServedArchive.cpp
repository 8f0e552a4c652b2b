#include "browser/ServedArchive.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <set>

#include "archive/rules/ArchiveFiles.h"
#include "archive/rules/ListPage.h"
#include "fulltext/TextIndex.h"
#include "fulltext/TextSearchPage.h"
#include "platform/files/Cp1251.h"
#include "platform/files/PathJoin.h"
#include "platform/files/UserFolders.h"
#include "platform/web/ReaderMemory.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// The folder of the issue in a path the import wrote: up to the last "/peloraN" that "/pub" follows.
QString issueFolder(const QString& path)
{
    static const QString pelora = QStringLiteral("/pelora");
    for (qsizetype at = path.lastIndexOf(pelora); at >= 0; at = at == 0 ? -1 : path.lastIndexOf(pelora, at - 1)) {
        qsizetype end = at + pelora.size();
        while (end < path.size() && path[end].isDigit())
            ++end;
        if (end > at + pelora.size() && path.mid(end).startsWith(QLatin1String("/pub")))
            return path.left(end);
    }
    return {};
}

// The root of a link of the list page, or nothing. The list page holds lines of the issues' contents frames
// as they were, so a link is trusted only as far as it cannot name a folder of its own choosing: a link the
// import wrote roots its issue's folder, whatever follows "/pub"; any other link only where it names, with
// no "..", a folder under the list page's own (as hand-made list pages do); no other address has a root.
QString linkRoot(std::string_view href, const QString& folder)
{
    href = href.substr(0, std::min(href.find('#'), href.find('?')));
    if (href.empty())
        return {};
    const size_t colon = href.find(':');
    // One letter before a colon is a drive, not a scheme.
    if (colon != npos && colon > 1 && href.find('/') > colon)
        return {};
    const QByteArray decoded = QByteArray::fromPercentEncoding(
        QByteArray(href.data(), static_cast<qsizetype>(href.size())));
    const QString path = fromAnsi(decoded.toStdString());
    const QString issue = issueFolder(path);
    if (!issue.isEmpty())
        return QDir::cleanPath(QDir::isAbsolutePath(issue) ? issue : folder + QLatin1Char('/') + issue);
    if (QDir::isAbsolutePath(path) || path.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return {};
    return QFileInfo(QDir::cleanPath(folder + QLatin1Char('/') + path)).path();
}

void addLinkRoots(std::string_view text, const QString& folder, std::set<QString>& roots)
{
    for (std::string_view attribute : {std::string_view("href=\""), std::string_view("src=\"")}) {
        for (size_t at = text.find(attribute); at != npos; at = text.find(attribute, at)) {
            at += attribute.size();
            const size_t end = text.find('"', at);
            if (end == npos)
                break;
            const QString root = linkRoot(text.substr(at, end - at), folder);
            at = end;
            if (!root.isEmpty())
                roots.insert(root);
        }
    }
}

// The roots of the page at path, in blocks of whole lines.
void addPageRoots(const QString& path, std::set<QString>& roots)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    std::string block;
    for (;;) {
        const QByteArray more = file.read(1 << 20);
        block.append(more.constData(), static_cast<size_t>(more.size()));
        const size_t lineEnd = more.isEmpty() ? block.size() : block.rfind('\n');
        if (lineEnd == npos)
            continue;
        addLinkRoots(std::string_view(block).substr(0, lineEnd), folder, roots);
        block.erase(0, lineEnd);
        if (more.isEmpty())
            return;
    }
}

QString absolute(const std::string& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(fromAnsi(path))); }

// A page as the cache knows it: it is read again when its time or size changes.
struct PageStamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const PageStamp&) const = default;
};

PageStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    return {path, info.lastModified(), info.exists() ? info.size() : -1};
}

}  // namespace

std::vector<QString> linkRoots(std::string_view page, const QString& folder)
{
    std::set<QString> roots;
    addLinkRoots(page, folder, roots);
    return {roots.begin(), roots.end()};
}

const ServedFolders& servedArchive(const Configuration& configuration)
{
    static ServedFolders folders;
    static std::vector<PageStamp> read;
    const auto inArchive = [&](const char* name) { return absolute(joinPath(configuration.archiveFolder, name)); };
    const QString startPage = absolute(configuration.startPage);
    const QString listPage = inArchive(kListPageFileName);
    std::vector<PageStamp> stamps{stampOf(startPage)};
    if (listPage != startPage)
        stamps.push_back(stampOf(listPage));
    folders.programPages = {startPage, listPage, inArchive(kSearchPageFileName), inArchive(kTextSearchPageFileName)};
    for (const QString& page : readerMemoryPages())
        folders.programPages.push_back(QDir::cleanPath(page));
    folders.listPages = {startPage, listPage};
    folders.listPageFormat = {std::string(kHtmlHeaderLine) + "\r\n" + std::string(kBodyHeaderLine) + "\r\n",
                              std::string(kIssueHeadingStart)};
    folders.hidden = {absolute(kConfigFileName), inArchive(kConfigFileName), inArchive(kTextIndexFolderName),
                      QDir::cleanPath(programConfigurationFolder())};
    if (stamps != read) {
        std::set<QString> roots;
        for (const PageStamp& page : stamps)
            addPageRoots(page.path, roots);
        folders.roots.assign(roots.begin(), roots.end());
        read = std::move(stamps);
    }
    return folders;
}
