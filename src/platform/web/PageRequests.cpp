#include "platform/web/PageRequests.h"

#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/web/LocalPages.h"

namespace {

bool isNetwork(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

class PageRequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const bool mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        if (!mayRequest(info.requestUrl(), info.initiator(), mainFrame))
            return info.block(true);
        // A page or a frame of another root's file opens under that root's origin: for a page, in the process
        // of the one that asked for it, as a load of the view's would not. A page of the history is shown as
        // it was, or as missing.
        const bool page = mainFrame && info.navigationType() != QWebEngineUrlRequestInfo::NavigationTypeBackForward;
        const bool frame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
        if ((page || frame) && !hasItsOrigin(info.requestUrl()))
            info.redirect(servedUrl(fileUrl(info.requestUrl())));
    }
};

}  // namespace

bool mayRequest(const QUrl& url, const QUrl& initiator, bool mainFrame)
{
    if (mainFrame)
        return true;
    const QString scheme = url.scheme();
    // A page of the network reaches no local file.
    if (scheme == QLatin1String("pelora-file"))
        return !isNetwork(initiator);
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return true;
    // A request whose initiator is unknown or opaque (a data: frame of a local page) counts as local.
    return isNetwork(initiator) && scheme != QLatin1String("file");
}

void guardPageRequests(QWebEngineProfile& profile)
{
    const QString name = QStringLiteral("pageRequestGuard");
    if (profile.findChild<QWebEngineUrlRequestInterceptor*>(name))
        return;
    auto* guard = new PageRequestGuard(&profile);
    guard->setObjectName(name);
    profile.setUrlRequestInterceptor(guard);
}
