/*
 * Drives the program's real HTML view for tests. The view loads pages, answers scripts and draws
 * asynchronously, so most helpers start something or look for something and then run the event
 * loop through waitFor until the answer is there. The wrapped event handlers add names to events,
 * and waitForPage counts those names to learn that a page has finished.
 */
#include "common/RealViewFixture.h"

#include <QApplication>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <algorithm>

#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/Wait.h"
#include "platform/web/LocalPages.h"

void RealView::SetUp()
{
    writeConfiguration();
    // With no body margin the link covers x 0 to 200 and y 0 to 100, so its centre is (100, 50).
    writeFile(
        folder.file("plrlst.htm"),
        "<html>\r\n<body style=\"margin:0\">\r\n"
        "<a id=\"next\" href=\"page2.htm\" style=\"display:block;width:200px;height:100px\">\xC4\xE0\xEB\xE5\xE5</a>\r\n");
    writeFile(folder.file("page2.htm"), "<html><body>page two</body></html>\r\n");
    recordEvents();
}

void RealView::restartProgram()
{
    restart();
    recordEvents();
}

// Wraps the handler already in each slot instead of replacing it, so the program still reacts to
// its events. Calling this twice on the same slots would record each event twice.
void RealView::recordEvents()
{
    auto record = [this](TNotifyEvent& slot, const char* name) {
        slot = [this, name, original = slot](TObject* sender) {
            // Recorded before the program's own handler runs, so the name is kept even if that
            // handler throws.
            events.push_back(name);
            original(sender);
        };
    };
    record(Form1->WebBrowser1->OnBeforeNavigate2, "before-navigation");
    record(Form1->WebBrowser1->OnNavigateComplete2, "navigation-complete");
    record(Form1->WebBrowser1->OnDownloadComplete, "download-complete");
}

void RealView::waitForPage()
{
    // Only downloads completed after this call count: with two recorded already, the third ends
    // the wait.
    size_t downloads = count("download-complete");
    ASSERT_TRUE(waitFor([&] { return count("download-complete") > downloads; }));
    // The page shown answers a script: its process has then told all it had to tell of that navigation.
    ASSERT_TRUE(evaluate("document.readyState").isValid());
}

void RealView::waitForPageDrawn()
{
    // The flag is cleared first, so a true left by an earlier wait is not taken for this one. A
    // frame's callback runs before that frame is painted, hence the second, nested request.
    evaluate(
        "window.testDrawn = false; requestAnimationFrame(() => requestAnimationFrame(() => { testDrawn = true; }))");
    ASSERT_TRUE(waitFor([&] { return evaluate("testDrawn").toBool(); }));
}

size_t RealView::count(const std::string& name) const { return std::count(events.begin(), events.end(), name); }

QWebEngineView* RealView::engineView() { return Form1->WebBrowser1->findChild<QWebEngineView*>(); }

QWidget* RealView::pageWidget()
{
    EXPECT_TRUE(waitFor([&] { return engineView()->focusProxy() != nullptr; }));
    return engineView()->focusProxy();
}

QString RealView::plainText()
{
    QString text;
    bool answered = false;
    engineView()->page()->toPlainText([&](const QString& shown) {
        text = shown;
        answered = true;
    });
    EXPECT_TRUE(waitFor([&] { return answered; }));
    return text;
}

// Turns the engine's callback into a plain return value. A script that gives no value, or throws,
// yields an invalid QVariant.
QVariant RealView::evaluate(const QString& script)
{
    QVariant result;
    bool done = false;
    engineView()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; })) << script.toStdString();
    return result;
}

void RealView::clickAt(QPoint point)
{
    ASSERT_TRUE(waitFor([&] { return engineView()->focusProxy() != nullptr; }));
    QTest::mouseClick(engineView()->focusProxy(), Qt::LeftButton, {}, point);
}

// A page without links makes the script throw, so the list comes back empty; that adds a failure
// and returns (0, 0).
QPoint RealView::centreOfFirstLink()
{
    QVariantList box = evaluate("var r = document.links[0].getBoundingClientRect();"
                                "[r.left + r.width / 2, r.top + r.height / 2]")
                           .toList();
    if (box.size() != 2) {
        ADD_FAILURE() << "no link on the page";
        return {};
    }
    return {box[0].toInt(), box[1].toInt()};
}

std::string RealView::fileAddress(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

std::string RealView::shownUrl() { return fileUrl(engineView()->url()).toString().toStdString(); }

void RealView::expectState(int32_t depth, int32_t forward, bool back, bool fwd)
{
    EXPECT_EQ(Navigation.historyDepth, depth);
    EXPECT_EQ(Navigation.forwardAllowance, forward);
    EXPECT_EQ(Form1->BitBtn1->isEnabled(), back);
    EXPECT_EQ(Form1->BitBtn2->isEnabled(), fwd);
}

void RealView::makeActive(QWidget* window)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    ASSERT_TRUE(waitFor([window] { return QApplication::activeWindow() == window; }));
}
