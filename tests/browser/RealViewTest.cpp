#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWebEngineView>
#include <csignal>
#include <filesystem>
#include <functional>

#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/PageLines.h"
#include "common/RealViewFixture.h"
#include "common/Wait.h"
#include "platform/files/Error.h"
#include "platform/web/LocalPages.h"
#include "platform/web/WebBrowser.h"
#include "search/Finder.h"

namespace {

TEST_F(RealView, APlainPageReportsItsThreeEventsInOrder)
{
    Form1->Show();
    waitForPage();
    EXPECT_EQ(events, (std::vector<std::string>{"before-navigation", "navigation-complete", "download-complete"}));
    expectState(1, 0, false, false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealView, LinkBackAndForwardGiveTheCountersOfTheTable)
{
    Form1->Show();
    waitForPage();
    auto* view = Form1->WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitFor([&] { return view->focusProxy() != nullptr; }));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectState(2, 0, true, false);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    waitForPage();
    expectState(1, 0, false, true);

    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    waitForPage();
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealView, GoingBackWithoutHistoryIsAnUnspecifiedError)
{
    Form1->Show();
    waitForPage();
    try {
        Form1->BitBtn1->Click();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unspecified error");
    }
    expectState(1, 0, false, false);
}

// The view's history keys and mouse buttons, pressed over the page.
struct HistoryInput {
    const char* name;
    std::function<void(QWidget* page, bool back)> press;
};

const HistoryInput historyInputs[] = {
    {"AltArrows",
     [](QWidget* page, bool back) { QTest::keyClick(page, back ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier); }},
    {"MouseButtons",
     [](QWidget* page, bool back) { QTest::mouseClick(page, back ? Qt::BackButton : Qt::ForwardButton, {}, {5, 150}); }},
};

void PrintTo(const HistoryInput& input, std::ostream* out) { *out << input.name; }

class RealViewHistoryInput : public RealView, public ::testing::WithParamInterface<HistoryInput> {
protected:
    void press(bool back) { GetParam().press(pageWidget(), back); }
};

TEST_P(RealViewHistoryInput, DoesWhatTheButtonsDo)
{
    Form1->Show();
    waitForPage();
    std::string listPage = shownUrl();
    clickAt(centreOfFirstLink());
    waitForPage();

    press(true);
    waitForPage();
    EXPECT_EQ(shownUrl(), listPage);
    expectState(1, 0, false, true);

    press(false);
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

// Where the counters keep Back and Forward disabled, the view does not move, though its own history could.
TEST_P(RealViewHistoryInput, DoesNothingWhileTheButtonIsDisabled)
{
    Form1->Show();
    waitForPage();
    clickAt(centreOfFirstLink());
    waitForPage();
    setCounters(1, 0);
    events.clear();

    press(true);
    press(false);
    QTest::qWait(500);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectState(1, 0, false, false);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, RealViewHistoryInput, ::testing::ValuesIn(historyInputs),
                         [](const ::testing::TestParamInfo<HistoryInput>& info) { return std::string(info.param.name); });

// The engine shows a page of its own for a missing file, reached as any other page.
TEST_F(RealView, AMissingPageIsNoErrorAndCountsAsAPage)
{
    std::filesystem::remove(folder.file("page2.htm"));
    Form1->Show();
    waitForPage();
    events.clear();
    clickAt(centreOfFirstLink());
    waitForPage();
    EXPECT_EQ(events, (std::vector<std::string>{"before-navigation", "navigation-complete", "download-complete"}));
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
    // The engine's page for a missing file, as people know it, not one for an address it cannot reach.
    QString text;
    bool answered = false;
    engineView()->page()->toPlainText([&](const QString& shown) {
        text = shown;
        answered = true;
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Не удалось получить доступ к файлу"))) << text.toStdString();
}

// What a page takes from beside it comes with the type of its file.
TEST_F(RealView, APagesPictureAndStyleAreShown)
{
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.file("picture.png"))));
    writeFile(folder.file("style.css"), "body { margin-left: 33px }\r\n");
    writeFile(folder.file("plrlst.htm"), "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head>"
                                         "<body><img src=\"picture.png\"></body></html>\r\n");
    Form1->Show();
    waitForPage();
    EXPECT_EQ(evaluate("document.images[0].naturalWidth").toInt(), 7);
    EXPECT_EQ(evaluate("getComputedStyle(document.body).marginLeft").toString().toStdString(), "33px");
}

// A list page as the import writes it, whose article link names the frame of the issue's own frameset.
class RealViewArticleLink : public RealView, public ::testing::WithParamInterface<const char*> {};

TEST_P(RealViewArticleLink, OpensInTheViewAndBackReturnsToTheListPage)
{
    std::string article = folder.path() + "/pelora1/pub/news1.htm";
    std::filesystem::create_directories(folder.path() + "/pelora1/pub");
    writeFile(article, "<html><body>news</body></html>\r\n");
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n" +
                                             "<center><font size=+3 color=\"#008080\">Pelora 1</font></center>\r\n" +
                                             "<a href=\"" + article + "\" target=\"" + GetParam() +
                                             "\"><font size=+0>News</font></a> <br>\r\n" + kBr + "\r\n" + kBr + "\r\n");
    Form1->Show();
    waitForPage();
    std::string listPage = shownUrl();

    clickAt(centreOfFirstLink());
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(article));
    expectState(2, 0, true, false);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    waitForPage();
    EXPECT_EQ(shownUrl(), listPage);
    expectState(1, 0, false, true);
    EXPECT_EQ(count("before-navigation"), 3u);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, RealViewArticleLink, ::testing::Values("main", "_blank"));

TEST_F(RealView, AFramesetCountsEachFrameAndALinkLoadsIntoItsNamedFrame)
{
    writeFile(folder.file("plrlst.htm"), "<html><frameset cols=\"150,*\"><frame src=\"left.htm\" name=\"left\">"
                                         "<frame src=\"right.htm\" name=\"main\"></frameset></html>\r\n");
    writeFile(folder.file("left.htm"), "<html><body style=\"margin:0\"><a href=\"article.htm\" target=\"main\" "
                                       "style=\"display:block;width:100px;height:100px\">News</a></body></html>\r\n");
    writeFile(folder.file("right.htm"), "<html><body>cover</body></html>\r\n");
    writeFile(folder.file("article.htm"), "<html><body>news</body></html>\r\n");
    auto mainFrameShows = [this](const char* name) {
        return waitFor([&] { return evaluate("frames['main'].location.href").toString().endsWith(name); });
    };

    Form1->Show();
    waitForPage();
    ASSERT_TRUE(mainFrameShows("right.htm"));
    std::string frameset = shownUrl();
    EXPECT_EQ(count("before-navigation"), 3u);
    expectState(3, 0, true, false);

    clickAt(QPoint(50, 50));
    EXPECT_TRUE(mainFrameShows("article.htm"));
    QTest::qWait(200);
    EXPECT_EQ(shownUrl(), frameset);
    EXPECT_TRUE(evaluate("frames['left'].location.href").toString().endsWith("left.htm"));
    EXPECT_EQ(count("before-navigation"), 4u);
    expectState(4, -1, true, false);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(mainFrameShows("right.htm"));
    QTest::qWait(200);
    expectState(3, 0, true, true);
    EXPECT_TRUE(errors.empty());
}

// What the engine would list for a folder, or for the current folder when the address is empty, is a
// blank page instead, reached as a plain page is.
class RealViewBlankStartPage : public RealView, public ::testing::WithParamInterface<bool> {};

TEST_P(RealViewBlankStartPage, OpensWithTheEventsOfAPlainPageEachTime)
{
    bool listPageIsAFolder = GetParam();
    std::string startPage;
    if (listPageIsAFolder) {
        std::filesystem::remove(folder.file("plrlst.htm"));
        std::filesystem::create_directory(folder.file("plrlst.htm"));
        startPage = folder.file("plrlst.htm");
    }
    writeFile(folder.file("plrbrows.ini"), startPage + "\r\n" + folder.path() + "\r\n");
    const std::vector<std::string> plainPage{"before-navigation", "navigation-complete", "download-complete"};

    Form1->Show();
    waitForPage();
    EXPECT_EQ(events, plainPage);
    expectState(1, 0, false, false);
    EXPECT_EQ(evaluate("document.documentElement.innerText").toString().toStdString(), "");

    events.clear();
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    waitForPage();
    EXPECT_EQ(events, plainPage);
    expectState(1, 0, false, false);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EmptyLineOrFolder, RealViewBlankStartPage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ListPageIsAFolder" : "EmptyLine1"; });

// An archive root named in Cyrillic under pages that are Latin but for that name: the engine would take
// such a page for windows-1252 or GBK and its links for addresses that do not exist.
class RealViewCyrillicRoot : public RealView {
protected:
    void SetUp() override
    {
        RealView::SetUp();
        std::filesystem::create_directories(root() + "/pelora1/pub");
        writeFile(article(), "<html><body>news</body></html>\r\n");
    }

    // As the file system spells it, and as the pages spell it in their 8-bit text.
    std::string root() const { return folder.path() + "/Архив"; }
    std::string characterSet(const QString& document = "document")
    {
        return evaluate(document + ".characterSet").toString().toStdString();
    }

    std::string rootInPages() const { return folder.path() + "/\xC0\xF0\xF5\xE8\xE2"; }
    std::string article() const { return root() + "/pelora1/pub/news0.htm"; }

    // An issue block of Latin lines with a few article links, the first one to the article: the name of the
    // root is then too rare in the page for the engine to guess its encoding.
    std::string issueOfLatinLines() const
    {
        std::string block = "<center><font size=+3 color=\"#008080\">Pelora 1</font></center>\r\n";
        for (int n = 0; n < 5; ++n) {
            block += "<a href=\"" + rootInPages() + "/pelora1/pub/news" + std::to_string(n) +
                     ".htm\" target=\"main\"><font size=+0>Issue news number " + std::to_string(n) +
                     "</font></a> <br>\r\n";
            for (int line = 0; line < 10; ++line)
                block += "<br> <font color=\"#800000\"><b>More news in Latin words</b></font> <br>\r\n";
        }
        return block + kBr + "\r\n" + kBr + "\r\n";
    }

    // The decoded path of the first link of the page, or of one of its frames.
    std::string firstLink(const QString& document = "document")
    {
        return evaluate("decodeURIComponent(" + document + ".links[0].pathname)").toString().toStdString();
    }

    void expectTheFirstLinkOpensTheArticle()
    {
        EXPECT_EQ(characterSet(), "windows-1251");
        EXPECT_EQ(firstLink(), article());
        clickAt(centreOfFirstLink());
        waitForPage();
        EXPECT_EQ(shownUrl(), fileAddress(article()));
        EXPECT_EQ(evaluate("document.body.innerText").toString().toStdString(), "news");
        expectState(2, 0, true, false);
    }
};

TEST_F(RealViewCyrillicRoot, AListPageOfLatinLinesIsWindows1251AndItsLinkOpensTheArticle)
{
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n" + issueOfLatinLines());
    Form1->Show();
    waitForPage();
    expectTheFirstLinkOpensTheArticle();
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewCyrillicRoot, ASearchPageOfLatinLinesIsWindows1251AndItsLinkOpensTheArticle)
{
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n" + issueOfLatinLines());
    Form1->Show();
    waitForPage();
    Form1->N7->Click();
    Form4->Edit1->setText("news");
    Form4->BitBtn1->click();
    waitForPage();
    ASSERT_EQ(shownUrl(), fileAddress(folder.file("search.htm")));
    Navigation = {1, 0};
    expectTheFirstLinkOpensTheArticle();
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewCyrillicRoot, AFramesetsFramesAreWindows1251)
{
    writeFile(folder.file("plrlst.htm"), "<html><frameset cols=\"150,*\"><frame src=\"left.htm\" name=\"left\">"
                                         "<frame src=\"right.htm\" name=\"main\"></frameset></html>\r\n");
    writeFile(folder.file("left.htm"), "<html><body>" + issueOfLatinLines() + "</body></html>\r\n");
    writeFile(folder.file("right.htm"), "<html><body>cover</body></html>\r\n");
    Form1->Show();
    waitForPage();
    ASSERT_TRUE(waitFor([&] { return evaluate("frames['main'].document.readyState").toString() == "complete"; }));
    EXPECT_EQ(characterSet(), "windows-1251");
    for (const char* frame : {"frames['left']", "frames['main']"}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(characterSet(QString(frame) + ".document"), "windows-1251");
    }
    EXPECT_EQ(firstLink("frames['left'].document"), article());
}

// A page that names its own encoding keeps it, whatever its content.
struct Declaration {
    const char* name;
    const char* start;
};

class RealViewDeclaredCharset : public RealViewCyrillicRoot, public ::testing::WithParamInterface<Declaration> {};

TEST_P(RealViewDeclaredCharset, KeepsIt)
{
    std::string page = std::string(GetParam().start) + "<html><head><title>utf</title></head><body><a href=\"" +
                       root() + "/pelora1/pub/news0.htm\">Архив</a>\r\n";
    for (int n = 0; n < 200; ++n) page += "Issue news number " + std::to_string(n) + "<br>\r\n";
    writeFile(folder.file("plrlst.htm"), page + "</body></html>\r\n");
    Form1->Show();
    waitForPage();
    EXPECT_EQ(characterSet(), "UTF-8");
    EXPECT_EQ(evaluate("document.links[0].innerText").toString().toStdString(), "Архив");
    EXPECT_EQ(firstLink(), article());
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, RealViewDeclaredCharset,
    ::testing::Values(Declaration{"MetaCharset", "<meta charset=\"utf-8\">"},
                      Declaration{"HttpEquiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"},
                      Declaration{"ByteOrderMark", "\xEF\xBB\xBF"}),
    [](const ::testing::TestParamInfo<Declaration>& info) { return std::string(info.param.name); });

// When the page process dies, the box says so and the next page opened loads in a new one.
TEST_F(RealView, AKilledPageProcessIsReportedAndReturnLoadsAgain)
{
    Form1->Show();
    waitForPage();
    ASSERT_GT(engineView()->page()->renderProcessPid(), 0);
    ::kill(static_cast<pid_t>(engineView()->page()->renderProcessPid()), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].text, withFullStop(processEndText(ProcessEnd::killed, SIGKILL)));

    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    waitForPage();
    EXPECT_EQ(evaluate("document.getElementById('next').innerText").toString().toStdString(), "Далее");
    expectState(1, 0, false, false);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
