#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "platform/web/WordMarker.h"

class QWebEnginePage;

// The words marked in a page that the reader opened by a link of a chosen page (the full-text result
// page): the marker decides which words of the page's text they are, a script marks them in the page and
// its frames, and F3 and Shift+F3 step through them. The script runs in a world of its own, so that the
// page's scripts neither see nor fake it. A new navigation takes the marks away.
class PageMarks : public QObject {
public:
    explicit PageMarks(QWebEnginePage& page);

    // The links of the page at fromPage (a file address) lead to pages to mark with marker; an empty marker
    // marks none.
    void markLinkedPages(const QUrl& fromPage, WordMarker marker);
    // The page asks for a navigation of its own to url (a served or a file address), by a link or not.
    void navigationRequested(const QUrl& url, bool linkClicked);
    // The page's navigation has ended well: its words are marked when it is one to mark.
    void pageLoaded();
    // Shows the next mark, or the one before; false when the page has none.
    bool step(bool backward);

private:
    void mark(const QVariant& texts, unsigned generation);

    QWebEnginePage& page_;
    QString fromPage_;
    WordMarker marker_;
    // The page a link of fromPage_ leads to, as a clean local path, until another navigation; empty when
    // none.
    QString followed_;
    // Each navigation starts a generation, so that what a script of an earlier page answers late is dropped.
    unsigned generation_ = 0;
    // Whether the page shown has marks, or is being given them.
    bool marked_ = false;
};
