#include <gtest/gtest.h>

#include <QPixmap>
#include <QTest>

#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "platform/Cp1251.h"
#include "search/Finder.h"

// Screenshots for people to look at, taken when PELORA_SCREENSHOT_DIR names a folder for them: the search
// window over the main window, and the main window showing a search page in the real HTML view.
namespace {

std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

const std::string kListPage = ansi(
    "<html>\r\n"
    "<body bgcolor=\"#ECECEC\" link=\"#000000\" vlink=\"#000000\" alink=\"#FF0000\">\r\n"
    "<center><font size=+3 color=\"#008080\">Pelora 7</font></center>\r\n"
    "<br> <font color=\"#800000\">НОВОСТИ</font> <br>\r\n"
    "<a href=\"pelora7/pub/a.htm\"><font size=+0>Статья о лесе</font></a> <br>\r\n"
    "<a href=\"pelora7/pub/b.htm\"><font size=+0>Заметка о реке</font></a> <br>\r\n"
    "<br>\r\n<br>\r\n"
    "<center><font size=+3 color=\"#008080\">Pelora 8</font></center>\r\n"
    "<a href=\"pelora8/pub/c.htm\"><font size=+0>Вторая статья о лесе</font></a> <br>\r\n"
    "<br>\r\n<br>\r\n");

class SearchScreenshot : public BrowserFixture {
protected:
    explicit SearchScreenshot(bool realView) : BrowserFixture(realView) {}

    void SetUp() override
    {
        directory_ = qEnvironmentVariable("PELORA_SCREENSHOT_DIR");
        if (directory_.isEmpty()) GTEST_SKIP() << "PELORA_SCREENSHOT_DIR names the folder for screenshots";
        writeConfiguration();
        writeFile(folder.file("plrlst.htm"), kListPage);
    }

    void save(const std::vector<QWidget*>& windows, const QString& name)
    {
        QTest::qWait(500);
        const QPixmap shot = shotOf(windows);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(directory_ + "/" + name)) << (directory_ + "/" + name).toStdString();
    }

private:
    QString directory_;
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
    save({Form1, Form4}, "search-window.png");
}

class SearchPageScreenshot : public SearchScreenshot {
protected:
    SearchPageScreenshot() : SearchScreenshot(true) {}
};

TEST_F(SearchPageScreenshot, MainWindowShowingASearchPage)
{
    int pages = 0;
    Form1->WebBrowser1->OnDownloadComplete = [&pages, original = Form1->WebBrowser1->OnDownloadComplete](TObject* sender) {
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
    save({Form1}, "search-page.png");
}

}  // namespace
