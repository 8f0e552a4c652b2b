#include "platform/web/LocalPages.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "platform/files/CaselessPath.h"
#include "platform/files/Cp1251.h"
#include "platform/files/PageCharset.h"
#include "platform/web/ChosenEncodings.h"
#include "platform/web/ServedFile.h"

namespace {

const QByteArray kScheme = QByteArrayLiteral("pelora-file");

// The content type a file is served with: text that declares no encoding of its own is in the system
// code page. The engine takes a charset of the content type over the page's own declaration, so only a
// page without one gets it.
QByteArray contentType(const QString& path, QIODevice& file)
{
    QMimeDatabase types;
    QString type = types.mimeTypeForFileNameAndData(path, &file).name();
    if (type != QLatin1String("text/html") && type != QLatin1String("text/plain")) return type.toLatin1();
    // The reader's choice stands over the page's own declaration.
    const QByteArray chosen = chosenEncodingOfFile(path);
    if (!chosen.isEmpty()) return type.toLatin1() + "; charset=" + chosen;
    QByteArray start = file.peek(kCharsetDeclarationReach);
    if (declaresCharset({start.constData(), static_cast<size_t>(start.size())})) return type.toLatin1();
    return type.toLatin1() + "; charset=windows-1251";
}

// The file that a local path names, in any letter case as on the discs the archives come from. A path the
// code page cannot hold names no file of an archive, so it is taken as it is.
QString fileOnDisk(const QString& path)
{
    if (!isAnsiRepresentable(path)) return path;
    return fromAnsi(pathIgnoringCase(toAnsi(path)));
}

// Streams each file to the engine as it reads it, as its own file handling does.
class LocalPageServer : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        QString path = fileOnDisk(fileUrl(job->requestUrl()).toLocalFile());
        QIODevice* file = openServedFile(path, job);
        if (!file) {
            job->fail(servedFileExists(path) ? QWebEngineUrlRequestJob::RequestDenied
                                             : QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(contentType(path, *file), file);
    }
};

}  // namespace

void registerLocalPageScheme()
{
    if (QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme) return;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // The same standing as file addresses: local pages that reach other local files and no one else.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void serveLocalPages(QWebEngineProfile& profile)
{
    if (!profile.urlSchemeHandler(kScheme)) profile.installUrlSchemeHandler(kScheme, new LocalPageServer(&profile));
}

QUrl servedUrl(const QUrl& url)
{
    // A file on another host keeps the engine's own way there, and a missing file the engine's own page
    // for it.
    if (!url.isLocalFile() || !url.host().isEmpty() || !servedFileExists(fileOnDisk(url.toLocalFile()))) return url;
    QUrl served = url;
    served.setScheme(QString::fromLatin1(kScheme));
    return served;
}

bool servesMissingFile(const QUrl& url)
{
    return url.scheme().toLatin1() == kScheme && servedUrl(fileUrl(url)).scheme().toLatin1() != kScheme;
}

QUrl fileUrl(const QUrl& url)
{
    if (url.scheme().toLatin1() != kScheme) return url;
    QUrl path = url;
    path.setScheme(QStringLiteral("file"));
    QUrl file = QUrl::fromLocalFile(path.toLocalFile());
    file.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    file.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return file;
}
