#include "platform/web/LocalPages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <algorithm>

#include "platform/files/CaselessPath.h"
#include "platform/files/Cp1251.h"
#include "platform/files/PageCharset.h"
#include "platform/web/ChosenEncodings.h"
#include "platform/web/ServedFile.h"

namespace {

const QByteArray kScheme = QByteArrayLiteral("pelora-file");

std::function<const ServedFolders&()>& servedFolders()
{
    static std::function<const ServedFolders&()> folders;
    return folders;
}

PageSource sourceOf(const QString& path)
{
    static const ServedFolders none;
    return pageSource(path, servedFolders() ? servedFolders()() : none);
}

bool isListPage(const QString& path)
{
    if (!servedFolders())
        return false;
    const std::vector<QString>& pages = servedFolders()().listPages;
    const QString clean = QDir::cleanPath(path);
    return std::any_of(pages.begin(), pages.end(), [&](const QString& page) { return clean == page; });
}

// The host that names a page's origin. A root's is drawn from its path, so that its pages keep their
// addresses from one run to the next; letter case does not make another root.
QString hostOf(const PageSource& source)
{
    switch (source.kind) {
    case PageSource::Kind::program:
        return QStringLiteral("program");
    case PageSource::Kind::root:
        return QLatin1String("root-") +
               QString::fromLatin1(
                   QCryptographicHash::hash(source.root.toCaseFolded().toUtf8(), QCryptographicHash::Sha1)
                       .toHex()
                       .left(20));
    case PageSource::Kind::refused:
        break;
    }
    return QStringLiteral("refused");
}

// The type of a file by its name, as the discs' own system served them: an .htm is never parsed as XML
// because of its DOCTYPE. The content is looked at only where the name says nothing.
QString typeOf(const QString& path, QIODevice& file)
{
    static const QStringList pages{QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("shtml")};
    if (pages.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
        return QStringLiteral("text/html");
    QMimeDatabase types;
    const QMimeType byName = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return (byName.isDefault() ? types.mimeTypeForData(&file) : byName).name();
}

// The content type a file is served with: text that declares no encoding of its own is in the system
// code page. The engine takes a charset of the content type over the page's own declaration, so only a
// page without one gets it.
QByteArray contentType(const QString& path, QIODevice& file)
{
    QString type = typeOf(path, file);
    if (type != QLatin1String("text/html") && type != QLatin1String("text/plain"))
        return type.toLatin1();
    // The reader's choice stands over the page's own declaration.
    const QByteArray chosen = chosenEncodingOfFile(path);
    if (!chosen.isEmpty())
        return type.toLatin1() + "; charset=" + chosen;
    QByteArray start = file.peek(kCharsetDeclarationReach);
    if (declaresCharset({start.constData(), static_cast<size_t>(start.size())}))
        return type.toLatin1();
    return type.toLatin1() + "; charset=windows-1251";
}

// The file that a local path names, in any letter case as on the discs the archives come from. A path the
// code page cannot hold names no file of an archive, so it is taken as it is.
QString fileOnDisk(const QString& path)
{
    if (!isAnsiRepresentable(path))
        return path;
    return fromAnsi(pathIgnoringCase(toAnsi(path)));
}

// Whether the file that a root's path names lies in that root when its links are followed too: a copy of a
// disc may hold a link to a file anywhere.
bool staysInItsRoot(const QString& path, const PageSource& source)
{
    if (source.kind != PageSource::Kind::root)
        return true;
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(fileOnDisk(source.root)).canonicalFilePath();
    return target.isEmpty() || (!root.isEmpty() && target.startsWith(root + QLatin1Char('/')));
}

// Streams each file to the engine as it reads it, as its own file handling does. A path that may not be
// served is a missing page, and is never looked at; so is one asked for under another origin than its
// own, so that no page takes another's files for its own (the view sends its navigations to their own).
class LocalPageServer : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const QUrl file = fileUrl(url);
        const PageSource source = sourceOf(file.toLocalFile());
        if (source.kind == PageSource::Kind::refused || url.host() != hostOf(source))
            return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        QString path = fileOnDisk(file.toLocalFile());
        if (!staysInItsRoot(path, source))
            return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        QIODevice* opened = openServedFile(path, job);
        if (!opened) {
            job->fail(servedFileExists(path) ? QWebEngineUrlRequestJob::RequestDenied
                                             : QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray type = contentType(path, *opened);
        if (isListPage(file.toLocalFile()))
            opened = openedInBlocks(opened, PageBlocks(servedFolders()().listPageFormat));
        job->reply(type, opened);
    }
};

}  // namespace

void registerLocalPageScheme()
{
    if (QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme)
        return;
    QWebEngineUrlScheme scheme(kScheme);
    // A host per origin.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local pages, which pages of other schemes cannot reach nor scripts send to the network, and which
    // show the scheme's own files.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void serveLocalPages(QWebEngineProfile& profile)
{
    if (!profile.urlSchemeHandler(kScheme))
        profile.installUrlSchemeHandler(kScheme, new LocalPageServer(&profile));
}

void setServedFolders(std::function<const ServedFolders&()> folders) { servedFolders() = std::move(folders); }

QUrl servedUrl(const QUrl& url)
{
    // A file on another host keeps the engine's own way there.
    if (!url.isLocalFile() || !url.host().isEmpty())
        return url;
    const PageSource source = sourceOf(url.toLocalFile());
    // A missing file that may be served gets the engine's own page for it.
    if (source.kind != PageSource::Kind::refused && !servedFileExists(fileOnDisk(url.toLocalFile())))
        return url;
    QUrl served = url;
    served.setScheme(QString::fromLatin1(kScheme));
    served.setHost(hostOf(source));
    return served;
}

bool servesMissingFile(const QUrl& url)
{
    return url.scheme().toLatin1() == kScheme && servedUrl(fileUrl(url)).scheme().toLatin1() != kScheme;
}

bool hasItsOrigin(const QUrl& url)
{
    return url.scheme().toLatin1() != kScheme || url.host() == hostOf(sourceOf(fileUrl(url).toLocalFile()));
}

QUrl fileUrl(const QUrl& url)
{
    if (url.scheme().toLatin1() != kScheme)
        return url;
    QUrl path = url;
    path.setScheme(QStringLiteral("file"));
    path.setHost(QString());
    QUrl file = QUrl::fromLocalFile(path.toLocalFile());
    file.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    file.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return file;
}
