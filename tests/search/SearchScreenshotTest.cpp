#include <gtest/gtest.h>

#include <QDockWidget>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/PageLines.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "common/WindowDrag.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/Docking.h"
#include "search/Finder.h"

// Pictures of the search window over the main window, and of the main window showing a search page in the
// real HTML view, checked where it matters. With PELORA_SCREENSHOT_DIR naming a folder they are also saved
// there for people to look at.
namespace {

std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

const std::string kListPage =
    kPageHeader + ansi("<center><font size=+3 color=\"#008080\">Pelora 7</font></center>\r\n"
                       "<br> <font color=\"#800000\">НОВОСТИ</font> <br>\r\n"
                       "<a href=\"pelora7/pub/a.htm\"><font size=+0>Статья о лесе</font></a> <br>\r\n"
                       "<a href=\"pelora7/pub/b.htm\"><font size=+0>Заметка о реке</font></a> <br>\r\n"
                       "<br>\r\n<br>\r\n"
                       "<center><font size=+3 color=\"#008080\">Pelora 8</font></center>\r\n"
                       "<a href=\"pelora8/pub/c.htm\"><font size=+0>Вторая статья о лесе</font></a> <br>\r\n"
                       "<br>\r\n<br>\r\n");

// How many pixels of a part of a picture are of a kind.
int pixelsIn(const QImage& picture, const QRect& part, const std::function<bool(QColor)>& ofKind)
{
    int count = 0;
    const QRect inside = part & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (ofKind(picture.pixelColor(x, y)))
                ++count;
    return count;
}

bool dark(QColor c) { return c.red() + c.green() + c.blue() < 3 * 100; }
// The headings' colour #008080, give or take the smoothing of the letters' edges.
bool teal(QColor c) { return c.red() < 70 && c.green() > 90 && c.blue() > 90 && std::abs(c.green() - c.blue()) < 30; }

class SearchScreenshot : public BrowserFixture {
protected:
    explicit SearchScreenshot(bool realView) : BrowserFixture(realView) {}

    void SetUp() override
    {
        writeConfiguration();
        writeFile(folder.file("plrlst.htm"), kListPage);
    }

    // The picture of the windows once drawn holds of it, saved when a folder for screenshots is named.
    QImage take(
        const std::vector<QWidget*>& windows, const QString& name,
        const std::function<bool(const QImage&)>& drawn = [](const QImage&) { return true; })
    {
        const QImage shot = shotWhen(windows, drawn);
        EXPECT_FALSE(shot.isNull());
        const QString directory = qEnvironmentVariable("PELORA_SCREENSHOT_DIR");
        if (!directory.isEmpty()) {
            EXPECT_TRUE(shot.save(directory + "/" + name)) << (directory + "/" + name).toStdString();
        }
        return shot;
    }

    // Where a widget lies in the picture of the windows, the first of which is at the picture's origin.
    static QRect placeOf(const QWidget* widget, const QWidget* firstWindow)
    {
        const QPoint origin = firstWindow->frameGeometry().topLeft();
        return QRect(widget->mapToGlobal(QPoint(0, 0)) - origin, widget->size());
    }
};

class SearchWindowScreenshot : public SearchScreenshot {
protected:
    SearchWindowScreenshot() : SearchScreenshot(false) {}
};

TEST_F(SearchWindowScreenshot, SearchWindowOverTheMainWindow)
{
    startAndLoad();
    Form1->N7->Click();
    Form4->Edit1->setText(ansi("о лесе"));
    ASSERT_TRUE(waitFor([] { return Form4->isVisible(); }));
    const QImage shot = take({Form1, Form4}, "search-window.png");

    // The search window lies over the main window with its prompt, the query and its buttons in writing.
    const QRect client = placeOf(Form4->clientArea(), Form1);
    EXPECT_EQ(shot.pixelColor(client.topLeft() + QPoint(2, 2)), Form4->clientArea()->palette().color(QPalette::Window));
    for (QWidget* written :
         std::initializer_list<QWidget*>{Form4->Label1, Form4->Edit1, Form4->BitBtn1, Form4->BitBtn2})
        EXPECT_GT(pixelsIn(shot, placeOf(written, Form1), dark), 10) << written->objectName().toStdString();
    // The query takes only the left of the edit; the rest is the edit's white.
    const QRect edit = placeOf(Form4->Edit1, Form1);
    const QRect emptyPart(edit.center().x(), edit.top() + 4, edit.width() / 2 - 4, edit.height() - 8);
    EXPECT_EQ(pixelsIn(shot, emptyPart, [](QColor c) { return c != Qt::white; }), 0);
}

// Docked by a drag onto the main window's buttons, it lies in the view's room with the buttons in sight.
TEST_F(SearchWindowScreenshot, SearchWindowDockedInTheMainWindow)
{
    startAndLoad();
    Form1->N7->Click();
    Form4->Edit1->setText(ansi("о лесе"));
    dragClientArea(*Form4, QPoint(2, 2), Form1->clientArea()->mapToGlobal(QPoint(30, Form1->BitBtn1->Top() + 4)));
    ASSERT_NE(dockFrameOf(*Form4), nullptr);
    const QImage shot = take({Form1}, "search-window-docked.png");

    for (QWidget* written :
         std::initializer_list<QWidget*>{Form4->Label1, Form4->Edit1, Form4->BitBtn1, Form4->BitBtn2, Form1->BitBtn3})
        EXPECT_GT(pixelsIn(shot, placeOf(written, Form1), dark), 10) << written->objectName().toStdString();
    for (TBitBtn* button : {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3})
        EXPECT_FALSE(dockFrameOf(*Form4)->geometry().intersects(button->geometry())) << button->Caption();
}

class RealViewSearchPageScreenshot : public SearchScreenshot {
protected:
    RealViewSearchPageScreenshot() : SearchScreenshot(true) {}
};

TEST_F(RealViewSearchPageScreenshot, MainWindowShowingASearchPage)
{
    int pages = 0;
    Form1->WebBrowser1->OnDownloadComplete = [&pages,
                                              original = Form1->WebBrowser1->OnDownloadComplete](TObject* sender) {
        ++pages;
        original(sender);
    };
    Form1->Show();
    ASSERT_TRUE(waitFor([&] { return pages == 1; }));
    Form1->N7->Click();
    Form4->Edit1->setText(ansi("о лесе"));
    Form4->BitBtn1->click();
    ASSERT_TRUE(errors.empty()) << errors.front().text;
    ASSERT_TRUE(waitFor([&] { return pages == 2; }));
    // The page's grey, two headings in teal at the top, the found lines in black under them.
    const QRect page = placeOf(Form1->WebBrowser1, Form1);
    const QRect top(page.left(), page.top(), page.width(), page.height() / 3);
    const QRect below = page.adjusted(0, page.height() / 3, 0, 0);
    // The list page shown before it has the same grey and a heading below its top third, and the search
    // page is grey before its text is drawn: the picture is taken again until its headings are.
    const QImage shot = take({Form1}, "search-page.png", [&](const QImage& picture) {
        return picture.pixelColor(page.center()) == QColor("#ECECEC") && pixelsIn(picture, top, teal) > 50 &&
               pixelsIn(picture, below, teal) == 0;
    });
    EXPECT_EQ(shot.pixelColor(page.center()), QColor("#ECECEC"));
    EXPECT_GT(pixelsIn(shot, top, teal), 50);
    EXPECT_GT(pixelsIn(shot, top, dark), 50);
    EXPECT_EQ(pixelsIn(shot, below, teal), 0);
    // Each heading's row of teal is followed by a row of black: rows from the top, teal or black, in turn.
    std::string rows;
    for (int y = top.top(); y <= top.bottom(); ++y) {
        const QRect row(top.left(), y, top.width(), 1);
        const char kind = pixelsIn(shot, row, teal) > 0 ? 't' : pixelsIn(shot, row, dark) > 0 ? 'b' : ' ';
        if (kind != ' ' && (rows.empty() || rows.back() != kind))
            rows += kind;
    }
    EXPECT_EQ(rows, "tbtb");
}

}  // namespace
