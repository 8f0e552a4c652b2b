/*
 * Keeps a reader's state around one web view: bookmarks, history, the place on each page, night
 * colours and the choice of encoding. The constructor reads the kept files and connects to the
 * view's load and scroll signals. A load start stores the old page's place and stops following its
 * scroll; a load end asks the new page where it stands, restores its place and follows again.
 * Answers from page scripts come later, so their callbacks carry the address or url they were
 * asked about. History and places live in memory and are written out, while bookmarks are read
 * from their page for each change.
 */
#include "platform/web/ReaderMemory.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <ctime>

#include "platform/files/Cp1251.h"
#include "platform/web/ChosenEncodings.h"
#include "platform/web/KeptFiles.h"
#include "platform/web/LocalPages.h"

namespace {

// The bookmarks page is its own store, read back and rewritten. The history page is output only,
// made from the lines of the history file.
constexpr const char* kBookmarksPage = "bookmarks.htm";
constexpr const char* kHistoryPage = "history.htm";
constexpr const char* kHistoryFile = "history";
constexpr const char* kPlacesFile = "places";
constexpr const char* kNightFile = "night";
// The limit for both the history and the table of places.
constexpr size_t kKeptPages = 1000;
const QString kNightScriptName = QStringLiteral("pelora-night");

// One set for the whole process, built at first use, so it can be set before any view exists.
ReaderMemoryHooks& hooks()
{
    static ReaderMemoryHooks current;
    return current;
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// An empty kept path matches nothing. Without that check it could equal the empty path that
// filePathOf gives for a url that is no local file.
bool isPage(const QString& filePath, const char* name)
{
    const std::string path = keptFilePath(name);
    return !path.empty() && filePath == fromAnsi(path);
}

QString filePathOf(const QUrl& url) { return fileUrl(url).toLocalFile(); }

// Dark colours and light text for every page, its frames and fixed colours included: the page is drawn
// inverted, and its pictures inverted once more, so that they stay as they are, to the bit. Turning the
// hues back as well would change the pictures' strong colours, which each step clips. The engine of this Qt
// has no dark mode of its own to force.
QString nightScript(bool on)
{
    // The element's id lets the script run twice on a page without adding a second style, and lets
    // the off form find what to remove. Only the top window takes the style: a frame is already
    // drawn through its filter. A white background of 255 becomes 0, while a picture's 200 goes to
    // 55 and back to 200.
    return QStringLiteral(
               "(function(){if(window.top!==window)return;var s=document.getElementById('pelora-night');"
               "if(!%1){if(s)s.remove();return;}if(s)return;s=document.createElement('style');s.id='pelora-night';"
               "s.textContent='html{filter:invert(1)!important;background:#fff!important;min-height:100%%!important}"
               "img,video,picture,canvas,object,embed{filter:invert(1)!important}';(document.head||document.documentElement).appendChild(s);})();")
        .arg(on ? QStringLiteral("true") : QStringLiteral("false"));
}

void bindKey(QWebEngineView& view, QKeySequence key, std::function<void()> command)
{
    // The view owns the shortcut, so the command must stay callable for as long as the view takes
    // keys.
    auto* shortcut = new QShortcut(key, &view, std::move(command));
    shortcut->setContext(Qt::WindowShortcut);
}

}  // namespace

void setReaderMemoryHooks(ReaderMemoryHooks given) { hooks() = std::move(given); }

std::vector<QString> readerMemoryPages()
{
    std::vector<QString> pages;
    for (const char* name : {kBookmarksPage, kHistoryPage})
        if (const std::string path = keptFilePath(name); !path.empty())
            pages.push_back(fromAnsi(path));
    return pages;
}

bool isReaderMemoryPage(const QString& filePath)
{
    return isPage(filePath, kBookmarksPage) || isPage(filePath, kHistoryPage);
}

ReaderMemory::ReaderMemory(QWebEngineView& view) : view_(view), places_(kKeptPages)
{
    forgetKeepingFailure();
    history_ = historyFromLines(readKeptFile(kHistoryFile));
    // The oldest entries stand first and are the ones dropped: of 1200 read, the first 200 go.
    if (history_.size() > kKeptPages)
        history_.erase(history_.begin(), history_.end() - kKeptPages);
    places_.read(readKeptFile(kPlacesFile));
    const std::vector<std::string> night = readKeptFile(kNightFile);
    // Night is on only when the first line is exactly "1"; a missing or empty file leaves it off.
    night_ = !night.empty() && night.front() == "1";
    applyNight();

    bindKey(view, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { bookmarkPage(); });
    bindKey(view, QKeySequence(Qt::CTRL | Qt::Key_B), [this] { showBookmarks(); });
    bindKey(view, QKeySequence(Qt::CTRL | Qt::Key_H), [this] { showHistory(); });
    bindKey(view, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), [this] { setNight(!night_); });
    connect(&view, &QWebEngineView::loadStarted, this, [this] { loadStarted(); });
    connect(&view, &QWebEngineView::loadFinished, this, [this](bool ok) { loadFinished(ok); });
    // The view has its page already: its scroll is followed from here on.
    connect(view.page(), &QWebEnginePage::scrollPositionChanged, this, [this](const QPointF& at) {
        // Between a load's start and the new page's answer, a scroll cannot be told to belong to
        // either page, so it is dropped.
        if (!following_)
            return;
        scrolled_ = at;
        placeKept_.start();
    });
    // A reader who stops scrolling has the place kept soon, so that a program killed then loses little.
    placeKept_.setSingleShot(true);
    // Each scroll starts the second over: scrolls at 0, 400 and 900 ms give one write, at about
    // 1900 ms.
    placeKept_.setInterval(1000);
    connect(&placeKept_, &QTimer::timeout, this, [this] {
        // This changes the table in memory only; the file is written by the next call.
        keepPlace();
        keepFile(kPlacesFile, places_.lines());
    });
}

ReaderMemory::~ReaderMemory()
{
    // keepPlace may ask the view for its zoom, so the view must still exist here.
    keepPlace();
    keepFile(kPlacesFile, places_.lines());
}

void ReaderMemory::addMenuItems(QMenu& menu)
{
    const QWebEngineContextMenuRequest* request = view_.lastContextMenuRequest();
    menu.addSeparator();
    menu.addAction(text("Добавить в закладки"), this, [this] { bookmarkPage(); });
    menu.addAction(text("Закладки"), this, [this] { showBookmarks(); });
    const QString shown = filePathOf(view_.url());
    // Removal is offered only for a link clicked on the bookmarks page. The link is copied into
    // the action, because the request belongs to the view and may have changed by the time the
    // item is chosen.
    if (request && request->linkUrl().isValid() && isPage(shown, kBookmarksPage))
        menu.addAction(text("Удалить закладку"), this, [this, link = request->linkUrl()] { removeBookmark(link); });
    menu.addAction(text("История"), this, [this] { showHistory(); });
    if (isPage(shown, kHistoryPage))
        menu.addAction(text("Очистить историю"), this, [this] { clearHistory(); });
    QAction* night = menu.addAction(text("Ночное чтение"), this, [this] { setNight(!night_); });
    night->setCheckable(true);
    // Setting the mark does not trigger the action, so building the menu never switches night
    // reading.
    night->setChecked(night_);
    QMenu* encodings = menu.addMenu(text("Кодировка"));
    const QByteArray chosen = chosenEncoding(view_.url());
    for (const PageEncoding& encoding : pageEncodings()) {
        QAction* item = encodings->addAction(text(encoding.name), this,
                                             [this, charset = encoding.charset] { chooseEncoding(charset); });
        item->setCheckable(true);
        item->setChecked(encoding.charset == chosen);
    }
}

void ReaderMemory::titleOf(bool askList, std::function<void(const QString&)> done)
{
    // Taken before the question is asked, as the view may show another page when the answer comes.
    const QUrl url = view_.url();
    view_.page()->runJavaScript(QStringLiteral("document.title"), QWebEngineScript::ApplicationWorld,
                                [alive = QPointer(this), url, askList, done](const QVariant& value) {
                                    // With the object gone, done is not called, which is why a
                                    // caller's done may hold a bare this.
                                    if (!alive)
                                        return;
                                    // Runs of white space shrink to one space and the ends are
                                    // cut, so a title of blanks alone counts as empty and falls
                                    // through to the next choice.
                                    QString title = value.toString().simplified();
                                    const QString path = filePathOf(url);
                                    if (title.isEmpty() && askList && hooks().linkTitle)
                                        title = QString::fromStdString(hooks().linkTitle(path)).simplified();
                                    if (title.isEmpty())
                                        title = QFileInfo(path).fileName();
                                    if (title.isEmpty())
                                        title = url.toString();
                                    done(title);
                                });
}

void ReaderMemory::bookmarkPage()
{
    const QUrl url = view_.url();
    if (!fileUrl(url).isLocalFile() || isReaderMemoryPage(filePathOf(url)))
        return;
    titleOf(true, [url](const QString& title) {
        // Read when the title arrives, not when the key was pressed, so changes made in between
        // are kept.
        std::vector<PageEntry> entries = bookmarksFromPage(readKeptFile(kBookmarksPage));
        PageEntry added{pageAddress(url), title.toStdString(), 0};
        // An older entry for the same address goes first, so marking a page again moves it to the
        // top with its present title: B added to A, B gives B, A.
        std::erase_if(entries, [&](const PageEntry& entry) { return entry.address == added.address; });
        entries.insert(entries.begin(), std::move(added));
        keepFile(kBookmarksPage, bookmarksPageLines(entries), FileReplacer::Sync::synced);
    });
}

void ReaderMemory::showBookmarks()
{
    const std::string path = keptFilePath(kBookmarksPage);
    if (path.empty())
        return;
    // Written anew from what is valid in it, the page is there before the first bookmark and holds nothing
    // a hand planted; one that could not be written is not shown.
    keepFile(kBookmarksPage, bookmarksPageLines(bookmarksFromPage(readKeptFile(kBookmarksPage))),
             FileReplacer::Sync::synced);
    if (!keepingFailed())
        open(path);
}

void ReaderMemory::removeBookmark(const QUrl& link)
{
    // Brought to the form in which bookmarkPage stores addresses, or the comparison would find
    // nothing.
    const std::string address = pageAddress(link);
    std::vector<PageEntry> entries = bookmarksFromPage(readKeptFile(kBookmarksPage));
    std::erase_if(entries, [&](const PageEntry& entry) { return entry.address == address; });
    keepFile(kBookmarksPage, bookmarksPageLines(entries), FileReplacer::Sync::synced);
    // The view still shows the list as it was, so the reload must follow the write.
    view_.triggerPageAction(QWebEnginePage::Reload);
}

void ReaderMemory::showHistory()
{
    const std::string path = keptFilePath(kHistoryPage);
    if (path.empty())
        return;
    // The history is held oldest first; the reversed copy puts the newest at the top of the page.
    keepFile(kHistoryPage, historyPageLines({history_.rbegin(), history_.rend()}));
    if (!keepingFailed())
        open(path);
}

void ReaderMemory::clearHistory()
{
    history_.clear();
    keepFile(kHistoryFile, {});
    // A history page on view is written and loaded again, or it would go on showing the cleared
    // entries.
    if (isPage(filePathOf(view_.url()), kHistoryPage))
        showHistory();
}

void ReaderMemory::open(const std::string& path) { view_.load(servedUrl(QUrl::fromLocalFile(fromAnsi(path)))); }

void ReaderMemory::setNight(bool on)
{
    night_ = on;
    keepFile(kNightFile, {on ? "1" : "0"});
    // The script collection acts on later loads only, so the page already shown is changed by
    // running the script on it directly.
    applyNight();
    view_.page()->runJavaScript(nightScript(on), QWebEngineScript::ApplicationWorld);
}

// The script goes with every page that follows, in a world of its own that the page's scripts cannot reach.
void ReaderMemory::applyNight()
{
    QWebEngineScriptCollection& scripts = view_.page()->scripts();
    // The old script is removed by name before one is added, so repeated calls never leave two,
    // and turning night off leaves none.
    for (const QWebEngineScript& script : scripts.find(kNightScriptName))
        scripts.remove(script);
    if (!night_)
        return;
    QWebEngineScript script;
    script.setName(kNightScriptName);
    script.setSourceCode(nightScript(true));
    // By this point the document is built and has an element to take the style.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    scripts.insert(script);
}

// The choice holds for the page as the reader sees it: the page and the frames it holds.
void ReaderMemory::chooseEncoding(const QByteArray& charset)
{
    const QUrl page = view_.url();
    view_.page()->runJavaScript(
        QStringLiteral("Array.from(document.querySelectorAll('frame[src], iframe[src]'), frame => frame.src)"),
        QWebEngineScript::ApplicationWorld, [alive = QPointer(this), page, charset](const QVariant& frames) {
            if (!alive)
                return;
            // The page itself comes first, so one without frames still gets the choice. The
            // frames' src properties are absolute urls already, whatever the markup wrote.
            std::vector<QUrl> pages{page};
            for (const QVariant& frame : frames.toList())
                pages.emplace_back(frame.toString());
            ::chooseEncoding(pages, charset);
            // The addresses do not change with the encoding, so a plain reload could bring back
            // copies cached under the earlier choice.
            alive->view_.triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
        });
}

void ReaderMemory::loadStarted()
{
    // Must come before following stops, as keepPlace does nothing afterwards; shown_ still names
    // the page being left.
    keepPlace();
    following_ = false;
}

void ReaderMemory::loadFinished(bool ok)
{
    const QUrl url = view_.url();
    // After a failed load or a page that is no local file, following stays off and no place is
    // recorded.
    if (!ok || !fileUrl(url).isLocalFile())
        return;
    shown_ = pageAddress(url);
    const QString path = filePathOf(url);
    // Such pages are neither moved nor followed, so they get no entry among the places.
    const bool atTop = isReaderMemoryPage(path) || (hooks().startsAtTop && hooks().startsAtTop(path));
    // The view may still tell the page before's scroll when the load ends: the new page itself is asked
    // where it stands, in the view's pixels as its scroll is followed.
    scrolled_ = {};
    view_.page()->runJavaScript(QStringLiteral("[window.scrollX, window.scrollY]"), QWebEngineScript::ApplicationWorld,
                                [alive = QPointer(this), shown = shown_, atTop](const QVariant& value) {
                                    // An answer from a page already replaced by another is
                                    // dropped, or its scroll would be credited to the new address.
                                    if (!alive || alive->shown_ != shown)
                                        return;
                                    const QVariantList at = value.toList();
                                    // At a zoom of 1.5 a scrollY of 200 becomes 300. Without a
                                    // proper answer the scroll stays at zero.
                                    if (at.size() == 2)
                                        alive->scrolled_ = QPointF(at[0].toDouble(), at[1].toDouble()) *
                                                           alive->view_.zoomFactor();
                                    if (!atTop)
                                        alive->restorePlace();
                                    alive->following_ = !atTop;
                                });
    if (!isReaderMemoryPage(path))
        titleOf(false, [this](const QString& title) { remember(title); });
}

// The place in the page's own pixels, whatever the zoom.
void ReaderMemory::keepPlace()
{
    if (!following_ || shown_.empty())
        return;
    // A scroll of 600 at zoom 2 is kept as 300, which is what window.scrollTo takes at any zoom.
    const qreal zoom = view_.zoomFactor();
    const QPointF at = scrolled_ / zoom;
    // The top is kept as no entry at all, so a page scrolled back up loses its older place.
    if (at.isNull())
        places_.remove(shown_);
    else
        places_.set(shown_, QString::asprintf("%.0f %.0f", at.x(), at.y()).toStdString());
}

// Where the engine already put the page (back in its history), or the reader has scrolled it since, it
// stays. A page shorter than its place now ends where it ends.
void ReaderMemory::restorePlace()
{
    const std::optional<std::string> place = places_.find(shown_);
    if (!place || !scrolled_.isNull())
        return;
    double x = 0, y = 0;
    // Text that does not begin with two numbers is ignored. Only the parsed numbers go into the
    // script, not the file's own text.
    if (std::sscanf(place->c_str(), "%lf %lf", &x, &y) != 2)
        return;
    view_.page()->runJavaScript(QStringLiteral("window.scrollTo(%1, %2)").arg(x).arg(y),
                                QWebEngineScript::ApplicationWorld);
}

void ReaderMemory::remember(const QString& title)
{
    QString plain = title;
    // A page's title comes here simplified, but a file name standing in for it does not, and may
    // still hold a tab.
    plain.replace('\t', ' ');
    history_.push_back({shown_, plain.toStdString(), static_cast<int64_t>(std::time(nullptr))});
    // Each call adds one entry, so dropping one is enough to hold the limit.
    if (history_.size() > kKeptPages)
        history_.erase(history_.begin());
    keepFile(kHistoryFile, historyLines(history_));
    // The place of the page left went into the table at the load's start; here it reaches the
    // disk.
    keepFile(kPlacesFile, places_.lines());
}
