#pragma once
#include <QObject>
#include <QString>
#include <QPointF>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "memory/AddressTable.h"
#include "memory/PageList.h"

class QMenu;
class QUrl;
class QWebEngineView;

// What the view remembers for the reader between two starts, beside the zoom: bookmarks, the history, the
// place each page was left at, night reading. Kept in files under pelora-reader/ in the configuration
// folder; its keys and menu items live with the view's own.

// What only the program knows of its pages.
struct ReaderMemoryHooks {
    // The list page's text of a link to the file (UTF-8), for a page without a title of its own.
    std::function<std::string(const QString& filePath)> linkTitle;
    // Pages written for one answer (the search pages) always start at their top.
    std::function<bool(const QString& filePath)> startsAtTop;
};
void setReaderMemoryHooks(ReaderMemoryHooks hooks);

// The pages the memory writes (bookmarks.htm, history.htm under the configuration folder), which the page
// scheme serves beside the archive's own: the one place that names them, for the scheme's list of the
// program's own pages. They are written by the program alone, from what is valid in its files.
std::vector<QString> readerMemoryPages();
bool isReaderMemoryPage(const QString& filePath);

class ReaderMemory : public QObject {
public:
    // On the view with its page set.
    explicit ReaderMemory(QWebEngineView& view);
    ReaderMemory(const ReaderMemory&) = delete;
    ReaderMemory& operator=(const ReaderMemory&) = delete;
    // Keeps the place of the page shown.
    ~ReaderMemory() override;

    // Its items for the view's menu, after the view's own: bookmarks, history, night reading, encoding.
    void addMenuItems(QMenu& menu);

    void bookmarkPage();
    void showBookmarks();
    void showHistory();
    void clearHistory();
    void setNight(bool on);
    bool night() const { return night_; }

private:
    void loadStarted();
    void loadFinished(bool ok);
    void keepPlace();
    void restorePlace();
    void remember(const QString& title);
    void removeBookmark(const QUrl& link);
    void open(const std::string& path);
    void applyNight();
    void chooseEncoding(const QByteArray& charset);
    // The page's title, else the hook's link text when asked, else its file name; to done, later.
    void titleOf(bool askList, std::function<void(const QString&)> done);

    QWebEngineView& view_;
    std::vector<PageEntry> history_;  // oldest first
    AddressTable places_;
    std::string shown_;  // the address of the page whose place is followed
    QPointF scrolled_;
    bool following_ = false;
    QTimer placeKept_;
    bool night_ = false;
};
