#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QTest>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>

#include "browser/IBrowser.h"
#include "common/RealViewFixture.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "platform/files/Cp1251.h"
#include "platform/web/ReaderMemory.h"

namespace {

// The reader's memory in the real view: what it keeps of the pages shown, and how they are shown again.
class RealViewMemory : public RealView {
protected:
    std::string memoryFile(const std::string& name) { return folder.file("config") + "/pelora-reader/" + name; }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(pageWidget(), key, modifiers);
    }

    // Opens the page at path as a link of the list page would, and waits for it.
    void openPage(const std::string& path)
    {
        Form1->WebBrowser1->Navigate(path);
        waitForPage();
    }

    // Opens the view's menu over the page and picks the item by its path of texts.
    void pickMenuItem(const QStringList& texts)
    {
        emit engineView()->customContextMenuRequested(QPoint(10, 10));
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitFor([&] { return (menu = engineView()->findChild<QMenu*>()) && menu->isVisible(); }));
        for (const QString& text : texts) {
            QAction* found = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    found = action;
            ASSERT_NE(found, nullptr) << text.toStdString();
            if (!found->menu()) {
                found->trigger();
                break;
            }
            menu = found->menu();
        }
        engineView()->findChild<QMenu*>()->close();
    }

    // How often the engine finds the text in the page and its frames, as the find bar would.
    int matchesShown(const QString& text)
    {
        int matches = -1;
        engineView()->page()->findText(
            text, {}, [&](const QWebEngineFindTextResult& found) { matches = found.numberOfMatches(); });
        EXPECT_TRUE(waitFor([&] { return matches >= 0; }));
        return matches;
    }

    // Waits until the engine has drawn the page and returns what is shown in the view.
    QImage shownPage()
    {
        waitForPageDrawn();
        return engineView()->grab().toImage();
    }
};

TEST_F(RealViewMemory, CtrlDThenCtrlBShowsThePagesLink)
{
    writeFile(folder.file("page2.htm"), "<html><head><title>Page two</title></head><body>two</body></html>\r\n");
    Form1->Show();
    waitForPage();
    clickAt(centreOfFirstLink());
    waitForPage();
    key(Qt::Key_D);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(memoryFile("bookmarks.htm")); }));
    key(Qt::Key_B);
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(memoryFile("bookmarks.htm")));
    EXPECT_EQ(evaluate("document.links.length").toInt(), 1);
    EXPECT_EQ(evaluate("document.links[0].textContent").toString(), "Page two");
    clickAt(centreOfFirstLink());
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    EXPECT_TRUE(errors.empty());
}

// A page without a title of its own is kept by the list page's text for its link.
TEST_F(RealViewMemory, APageWithoutATitleIsKeptByItsListPageLink)
{
    writeFile(
        folder.file("plrlst.htm"),
        "<html>\r\n<body>\r\n<a href=\"page2.htm\" target=\"main\"><font size=+0>\xC4\xE0\xEB\xE5\xE5</font></a><br>\r\n");
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    key(Qt::Key_D);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(memoryFile("bookmarks.htm")); }));
    key(Qt::Key_B);
    waitForPage();
    EXPECT_EQ(evaluate("document.links[0].textContent").toString(), QString::fromUtf8("Далее"));
}

TEST_F(RealViewMemory, AScrolledPageIsShownAtItsPlaceAfterARestart)
{
    std::string tall = "<html><body>";
    for (int line = 0; line < 400; ++line)
        tall += "<p>line " + std::to_string(line) + "</p>";
    writeFile(folder.file("page2.htm"), tall + "</body></html>\r\n");
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    evaluate("window.scrollTo(0, 1500)");
    ASSERT_TRUE(waitFor([&] { return engineView()->page()->scrollPosition().y() >= 1499; }));

    restartProgram();
    Form1->Show();
    waitForPage();
    EXPECT_EQ(evaluate("window.scrollY").toInt(), 0);
    openPage(folder.file("page2.htm"));
    EXPECT_TRUE(waitFor([&] { return evaluate("window.scrollY").toInt() == 1500; }))
        << evaluate("window.scrollY").toInt();
    EXPECT_TRUE(errors.empty());
}

// Pages written for one answer start at their top; any other page where it was left.
TEST_F(RealViewMemory, OnlyThePagesOfOneAnswerStartAtTheirTop)
{
    std::string tall = "<html><body>";
    for (int line = 0; line < 400; ++line)
        tall += "<p>line " + std::to_string(line) + "</p>";
    const struct {
        const char* file;
        int shownAt;
    } cases[] = {{"page3.htm", 1500}, {"search.htm", 0}, {"textsearch.htm", 0}};
    Form1->Show();
    waitForPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(folder.file(c.file), tall + "</body></html>\r\n");
        openPage(folder.file(c.file));
        evaluate("window.scrollTo(0, 1500)");
        ASSERT_TRUE(waitFor([&] { return engineView()->page()->scrollPosition().y() >= 1499; }));
        openPage(folder.file("page2.htm"));
        openPage(folder.file(c.file));
        EXPECT_TRUE(waitFor([&] { return evaluate("window.scrollY").toInt() == c.shownAt; }))
            << evaluate("window.scrollY").toInt();
    }
}

// Dark colours and light text for a page with fixed colours, its picture as it is. With
// PELORA_SCREENSHOT_DIR set, the page at night is saved as night-reading.png.
TEST_F(RealViewMemory, NightReadingMakesAWhitePageDarkAndKeepsItsPictures)
{
    QImage red(50, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(folder.file("red.png"))));
    writeFile(folder.file("page2.htm"), "<html><body style=\"margin:0;background:#ffffff;color:#000000\">"
                                        "<img src=\"red.png\" style=\"display:block\">two</body></html>\r\n");
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    const QPoint corner(engineView()->width() - 20, engineView()->height() - 20), picture(25, 25);
    const auto isDark = [&] {
        const QImage shown = shownPage();
        return qGray(shown.pixel(corner)) < 60 && shown.pixelColor(picture) == QColor(Qt::red);
    };
    EXPECT_GT(qGray(shownPage().pixel(corner)), 200);
    key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitFor(isDark)) << shownPage().pixelColor(picture).name().toStdString();
    ASSERT_NO_FATAL_FAILURE(saveForPeople(shotOf({Form1}).toImage(), "night-reading.png"));

    // Kept for the next start, and for every page.
    restartProgram();
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    EXPECT_TRUE(waitFor(isDark));
    key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitFor([&] { return qGray(shownPage().pixel(corner)) > 200; }));
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewMemory, TheHistoryPageListsThePagesOpenedNewestFirst)
{
    writeFile(folder.file("page3.htm"), "<html><head><title>Third</title></head><body>three</body></html>\r\n");
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    openPage(folder.file("page3.htm"));
    key(Qt::Key_H);
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(memoryFile("history.htm")));
    const QStringList links = evaluate("Array.from(document.links).map(a => a.textContent)").toStringList();
    ASSERT_GE(links.size(), 3);
    EXPECT_EQ(links[0], "Third");
    EXPECT_EQ(links[1], "page2.htm");
    EXPECT_EQ(links[2], "plrlst.htm");

    pickMenuItem({QString::fromUtf8("Очистить историю")});
    waitForPage();
    EXPECT_EQ(evaluate("document.links.length").toInt(), 0);
    restartProgram();
    Form1->Show();
    waitForPage();
    key(Qt::Key_H);
    waitForPage();
    EXPECT_EQ(evaluate("Array.from(document.links).map(a => a.textContent)").toStringList(), QStringList{"plrlst.htm"});
}

// The reader's choice holds over the rule for that page, and after a restart.
TEST_F(RealViewMemory, AKoi8PageShowsItsCyrillicOnceKoi8IsChosen)
{
    writeFile(folder.file("page2.htm"), "<html><body>\xF0\xD2\xC9\xD7\xC5\xD4</body></html>\r\n");
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    EXPECT_NE(plainText().trimmed(), QString::fromUtf8("Привет"));
    pickMenuItem({QString::fromUtf8("Кодировка"), "KOI8-R"});
    waitForPage();
    EXPECT_EQ(plainText().trimmed(), QString::fromUtf8("Привет"));

    restartProgram();
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    EXPECT_EQ(plainText().trimmed(), QString::fromUtf8("Привет"));
    pickMenuItem({QString::fromUtf8("Кодировка"), QString::fromUtf8("Автоматически")});
    waitForPage();
    EXPECT_NE(plainText().trimmed(), QString::fromUtf8("Привет"));
    EXPECT_TRUE(errors.empty());
}

// Chosen on a page of frames, as the archives' issues are, the encoding holds for its frames too.
TEST_F(RealViewMemory, TheEncodingChosenForAPageOfFramesHoldsForItsFrames)
{
    writeFile(folder.file("page2.htm"), "<html><body>\xF0\xD2\xC9\xD7\xC5\xD4</body></html>\r\n");
    writeFile(folder.file("frames.htm"),
              "<html><frameset cols=\"100%\"><frame src=\"page2.htm\"></frameset></html>\r\n");
    Form1->Show();
    waitForPage();
    openPage(folder.file("frames.htm"));
    EXPECT_EQ(matchesShown(QString::fromUtf8("Привет")), 0);
    pickMenuItem({QString::fromUtf8("Кодировка"), "KOI8-R"});
    waitForPage();
    EXPECT_TRUE(waitFor([&] { return matchesShown(QString::fromUtf8("Привет")) == 1; }));
}

// A bookmark goes from its link's menu; a planted address that is not local is shown, never linked.
TEST_F(RealViewMemory, ABookmarkIsRemovedByItsLinksMenuAndAPlantedOneIsNotLinked)
{
    std::filesystem::create_directories(memoryFile(""));
    writeFile(memoryFile("bookmarks.htm"), "<a href=\"" + folder.file("page2.htm") +
                                               "\">Two</a><br>\r\n"
                                               "<a href=\"javascript:document.title='run'\">Bad</a><br>\r\n"
                                               "<a href=\"http://example.invalid/\">Far</a><br>\r\n"
                                               "<script>document.title = 'ran'</script>\r\n");
    Form1->Show();
    waitForPage();
    key(Qt::Key_B);
    waitForPage();
    ASSERT_EQ(evaluate("document.links.length").toInt(), 1);
    EXPECT_NE(evaluate("document.title").toString(), "ran");
    EXPECT_TRUE(plainText().contains("javascript:document.title='run'"));
    EXPECT_TRUE(plainText().contains("http://example.invalid/"));
    const QPoint link = centreOfFirstLink();
    QTest::mouseClick(pageWidget(), Qt::RightButton, {}, link);
    ASSERT_TRUE(waitFor([&] {
        return engineView()->lastContextMenuRequest() && engineView()->lastContextMenuRequest()->linkUrl().isValid();
    }));
    pickMenuItem({QString::fromUtf8("Удалить закладку")});
    waitForPage();
    EXPECT_EQ(evaluate("document.links.length").toInt(), 0);
    EXPECT_TRUE(plainText().contains("Far"));
}

// The pages the page scheme is told it may serve beside the archive's are the memory's two, and only they.
TEST_F(RealViewMemory, NamesItsPagesForThePageScheme)
{
    const std::vector<QString> pages = readerMemoryPages();
    EXPECT_EQ(pages, (std::vector<QString>{QString::fromStdString(memoryFile("bookmarks.htm")),
                                           QString::fromStdString(memoryFile("history.htm"))}));
    for (const QString& page : pages)
        EXPECT_TRUE(isReaderMemoryPage(page));
    EXPECT_FALSE(isReaderMemoryPage(QString::fromStdString(memoryFile("places"))));
}

// A configuration folder that cannot be written is reported once; the reader goes on.
TEST_F(RealViewMemory, AFolderThatCannotBeWrittenIsReportedOnce)
{
    writeFile(folder.file("config"), "a file where the folder would be");
    Form1->Show();
    waitForPage();
    openPage(folder.file("page2.htm"));
    key(Qt::Key_D);
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    openPage(folder.file("plrlst.htm"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(toAnsi(QString::fromUtf8("Не удаётся сохранить"))), std::string::npos)
        << errors[0].text;
}

}  // namespace
