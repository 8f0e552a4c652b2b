#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <csignal>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "archive/rules/IssueImport.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/PageLines.h"
#include "common/RealViewFixture.h"
#include "common/Requirements.h"
#include "common/Wait.h"
#include "platform/files/Error.h"
#include "platform/files/Strings.h"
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

// Back to a page deleted since goes back in the view's history to the engine's page for a missing file,
// as to any other page: Forward is still there.
class RealViewBackAndForward : public RealView, public ::testing::WithParamInterface<bool> {};

TEST_P(RealViewBackAndForward, LinkBackAndForwardGiveTheCountersOfTheTable)
{
    const bool listPageDeleted = GetParam();
    Form1->Show();
    waitForPage();
    std::string listPage = shownUrl();
    clickAt(QPoint(50, 50));
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectState(2, 0, true, false);
    if (listPageDeleted)
        std::filesystem::remove(folder.file("plrlst.htm"));

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    waitForPage();
    EXPECT_EQ(shownUrl(), listPage);
    EXPECT_EQ(plainText().contains("ERR_FILE_NOT_FOUND"), listPageDeleted);
    expectState(1, 0, false, true);

    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(ListPage, RealViewBackAndForward, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DeletedBeforeBack" : "Kept"; });

// Permissions do not bind the super-user: the test that runs now runs again, alone, as nobody, in a home
// folder of nobody's own. Fails with the run's output unless it passed there.
void runThisTestAsNobody()
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string homePath = home.path().toStdString();
    ASSERT_EQ(::chown(homePath.c_str(), 65534, 65534), 0);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromStdString(std::string(test->test_suite_name()) + "." + test->name());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        environment.insert(variable, home.path());
    environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");  // the engine's sandbox needs what a test lacks
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setWorkingDirectory(home.path());
    run.start("runuser", {"-u", "nobody", "--", QFileInfo("/proc/self/exe").symLinkTarget(), "--gtest_filter=" + name});
    const bool ended = run.waitForFinished(120000);
    if (!ended)
        run.kill();
    const std::string output = run.readAll().toStdString();
    ASSERT_TRUE(ended) << "the run as nobody still ran after 120 s:\n" << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// A folder, or a file the view may not read, is refused as such, not shown as a missing file.
class RealViewRefusedPage : public RealView, public ::testing::WithParamInterface<const char*> {};

TEST_P(RealViewRefusedPage, IsShownAsAccessDenied)
{
    const std::string page = folder.file("page2.htm");
    if (GetParam() == std::string("Folder")) {
        std::filesystem::remove(page);
        std::filesystem::create_directory(page);
    } else {
        if (::geteuid() == 0)
            return runThisTestAsNobody();
        std::filesystem::permissions(page, std::filesystem::perms::none);
    }
    Form1->Show();
    waitForPage();
    clickAt(centreOfFirstLink());
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(page));
    const QString text = plainText();
    EXPECT_TRUE(text.contains("ERR_ACCESS_DENIED")) << text.toStdString();
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RealViewRefusedPage, ::testing::Values("Folder", "UnreadableFile"),
                         [](const auto& info) { return std::string(info.param); });

// Plain text that declares nothing is in the system code page too, even in a frame of a page in another.
TEST_F(RealView, APlainTextFileIsWindows1251)
{
    if (!mimeTypeKnown("note.txt", "text/plain"))
        GTEST_SKIP() << "no MIME database: the type of a .txt file is unknown";
    writeFile(folder.file("note.txt"), "\xC4\xE0\xEB\xE5\xE5\r\n");
    writeFile(folder.file("plrlst.htm"), "<html><head><meta charset=\"utf-8\"></head><body>"
                                         "<iframe src=\"note.txt\" name=\"note\"></iframe></body></html>\r\n");
    Form1->Show();
    waitForPage();
    ASSERT_TRUE(waitFor([&] { return evaluate("frames['note'].document.readyState").toString() == "complete"; }));
    EXPECT_EQ(evaluate("frames['note'].document.characterSet").toString().toStdString(), "windows-1251");
    EXPECT_EQ(evaluate("frames['note'].document.body.innerText").toString().trimmed().toStdString(), "Далее");
}

// A page in the system code page with an XHTML DOCTYPE is a page of its name's type, not XML in UTF-8,
// whether it declares its encoding or not.
class RealViewXhtmlPage : public RealView, public ::testing::WithParamInterface<bool> {};

TEST_P(RealViewXhtmlPage, ShowsItsCyrillicText)
{
    const std::string declaration =
        GetParam() ? "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\" />" : "";
    writeFile(folder.file("plrlst.htm"),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>" +
                  declaration + "<title>t</title></head><body><p>\xC4\xE0\xEB\xE5\xE5 & co<br></p></body></html>\r\n");
    Form1->Show();
    waitForPage();
    EXPECT_EQ(evaluate("document.contentType").toString().toStdString(), "text/html");
    EXPECT_EQ(evaluate("document.characterSet").toString().toStdString(), "windows-1251");
    EXPECT_EQ(evaluate("document.querySelector('p').innerText").toString().trimmed().toStdString(), "Далее & co");
}

INSTANTIATE_TEST_SUITE_P(Charset, RealViewXhtmlPage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Declared" : "Undeclared"; });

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
     [](QWidget* page, bool back) {
         QTest::mouseClick(page, back ? Qt::BackButton : Qt::ForwardButton, {}, {5, 150});
     }},
};

void PrintTo(const HistoryInput& input, std::ostream* out) { *out << input.name; }

class RealViewHistoryInput : public RealView, public ::testing::WithParamInterface<HistoryInput> {
protected:
    void press(bool back) { GetParam().press(pageWidget(), back); }

    // Waits until the page has taken all the input sent to it so far: a left click sent after it reaches the
    // page's script, and what the page did with the earlier input it has told by then.
    void waitForEarlierInput()
    {
        evaluate("window.clicked = false; addEventListener('mouseup', e => { if (e.button == 0) clicked = true; })");
        QTest::mouseClick(pageWidget(), Qt::LeftButton, {}, {5, 150});
        ASSERT_TRUE(waitFor([&] { return evaluate("clicked").toBool(); }));
    }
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

    // Forward first: the engine's own Forward would call off its own Back.
    press(false);
    press(true);
    ASSERT_NO_FATAL_FAILURE(waitForEarlierInput());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectState(1, 0, false, false);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, RealViewHistoryInput, ::testing::ValuesIn(historyInputs),
                         [](const ::testing::TestParamInfo<HistoryInput>& info) {
                             return std::string(info.param.name);
                         });

// The engine shows a page of its own for a missing file, reached as any other page.
TEST_F(RealView, AMissingPageIsNoErrorAndCountsAsAPage)
{
    std::filesystem::remove(folder.file("page2.htm"));
    Form1->Show();
    waitForPage();
    events.clear();
    clickAt(centreOfFirstLink());
    // Waited for until the engine's page is shown, so that an event too many before it is seen.
    const std::string missingPage = fileAddress(folder.file("page2.htm"));
    ASSERT_TRUE(
        waitFor([&] { return shownUrl() == missingPage && !events.empty() && events.back() == "download-complete"; }));
    ASSERT_TRUE(evaluate("document.readyState").isValid());
    EXPECT_EQ(events, (std::vector<std::string>{"before-navigation", "navigation-complete", "download-complete"}));
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
    // The engine's page for a missing file, as people know it, not one for an address it cannot reach.
    if (!russianEnginePagesInstalled())
        GTEST_SKIP() << "needs the HTML engine's Russian pages";
    const QString text = plainText();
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

INSTANTIATE_TEST_SUITE_P(Targets, RealViewArticleLink, ::testing::Values("main", "_blank"),
                         [](const auto& info) { return std::string(info.param) == "main" ? "Main" : "Blank"; });

// After a list-page link, as after any navigation, the page has the keyboard: PgDn scrolls the article.
TEST_P(RealViewArticleLink, GivesTheKeyboardToTheArticle)
{
    std::string article = folder.path() + "/pelora1/pub/news1.htm";
    std::filesystem::create_directories(folder.path() + "/pelora1/pub");
    std::string lines;
    for (int n = 0; n < 300; ++n)
        lines += "<p>line " + std::to_string(n) + "</p>\r\n";
    writeFile(article, "<html><body>" + lines + "</body></html>\r\n");
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n<a href=\"" + article + "\" target=\"" +
                                             GetParam() + "\"><font size=+0>News</font></a> <br>\r\n");
    Form1->Show();
    waitForPage();
    // The reader's window is the one the keys go to.
    makeActive(Form1);
    clickAt(centreOfFirstLink());
    waitForPage();
    ASSERT_EQ(shownUrl(), fileAddress(article));
    waitForPageDrawn();
    // Where the window sends the keys.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == pageWidget(); }));
    EXPECT_TRUE(waitFor([&] { return evaluate("document.hasFocus()").toBool(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_TRUE(waitFor([&] { return evaluate("window.scrollY").toInt() > 0; }));
}

// The import's link under a root whose name the view's address parser would misread: a backslash, which it
// takes for a folder separator, or two leading slashes, which it takes for a host.
class RealViewImportedRoot : public RealView, public ::testing::WithParamInterface<bool> {};

TEST_P(RealViewImportedRoot, TheImportedLinkOpensTheArticle)
{
    const bool backslash = GetParam();
    const std::string onDisk = backslash ? folder.path() + "/a\\b" : folder.path();
    const std::string root = backslash ? onDisk : "/" + onDisk;
    const std::string issue = onDisk + "/pelora1";
    std::filesystem::create_directories(issue + "/frame");
    std::filesystem::create_directories(issue + "/pub");
    writeFile(issue + "/frame/left.htm",
              "<html>\r\n<a href=\"../pub/news1.htm\" target=\"main\"><font size=2>News</font></a>\r\n</html>\r\n");
    writeFile(issue + "/pub/news1.htm", "<html><body>news</body></html>\r\n");
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n<body style=\"margin:0\">\r\n");
    TStrings staging;
    importIssues({folder.file("plrlst.htm"), root, 1, 1}, staging, [](int) {});
    Form1->Show();
    waitForPage();
    clickAt(centreOfFirstLink());
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(issue + "/pub/news1.htm"));
    EXPECT_EQ(evaluate("document.body.innerText").toString().toStdString(), "news");
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Roots, RealViewImportedRoot, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Backslash" : "TwoLeadingSlashes"; });

// An issue copied from a disc as its author typed the names: the list page's link and the article's picture
// name the files in another letter case than the disc's copy keeps.
TEST_F(RealView, AnArticleAndItsPictureOpenWhateverTheCaseOfTheirNames)
{
    std::filesystem::create_directories(folder.path() + "/PELORA7/FRAME");
    std::filesystem::create_directories(folder.path() + "/PELORA7/pub");
    std::filesystem::create_directories(folder.path() + "/PELORA7/img");
    writeFile(folder.file("PELORA7/FRAME/LEFT.HTM"),
              "<a href=\"../pub/A1.HTM\" target=\"main\" style=\"display:block;width:200px;height:100px\">One</a>\r\n");
    writeFile(folder.file("PELORA7/pub/a1.htm"),
              "<html><body><p>article one</p><img src=\"../IMG/LOGO.GIF\"></body></html>\r\n");
    // A picture of one pixel.
    writeFile(folder.file("PELORA7/img/logo.gif"),
              std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\x21\xF9\x04\x01\x00\x00\x00\x00"
                          "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                          43));
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n");
    TStrings staging;
    importIssues({folder.file("plrlst.htm"), folder.path(), 7, 7}, staging, [](int) {});
    const std::string article = folder.path() + "/pelora7/pub/A1.HTM";
    ASSERT_NE(readFile(folder.file("plrlst.htm")).find("<a href=\"" + article + "\""), std::string::npos);

    Form1->Show();
    waitForPage();
    clickAt(centreOfFirstLink());
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(article));
    EXPECT_EQ(evaluate("document.querySelector('p').innerText").toString().toStdString(), "article one");
    EXPECT_TRUE(evaluate("document.images[0].src").toString().endsWith("/pelora7/IMG/LOGO.GIF"));
    ASSERT_TRUE(waitFor([&] { return evaluate("document.images[0].complete").toBool(); }));
    EXPECT_EQ(evaluate("document.images[0].naturalWidth").toInt(), 1);
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

// A frame's link to an article, there or missing, loads into the frame it names and leaves the frameset
// shown; each load of that frame is counted by the frameset itself.
class RealViewFrameLink : public RealView, public ::testing::WithParamInterface<bool> {};

TEST_P(RealViewFrameLink, CountsEachFrameAndLoadsIntoItsNamedFrame)
{
    const bool articleMissing = GetParam();
    writeFile(folder.file("plrlst.htm"), "<html><frameset cols=\"150,*\"><frame src=\"left.htm\" name=\"left\">"
                                         "<frame src=\"right.htm\" name=\"main\" "
                                         "onload=\"window.loads = (window.loads || 0) + 1\"></frameset></html>\r\n");
    writeFile(folder.file("left.htm"), "<html><body style=\"margin:0\"><a href=\"article.htm\" target=\"main\" "
                                       "style=\"display:block;width:100px;height:100px\">News</a></body></html>\r\n");
    writeFile(folder.file("right.htm"), "<html><body>cover</body></html>\r\n");
    if (!articleMissing)
        writeFile(folder.file("article.htm"), "<html><body>news</body></html>\r\n");
    Form1->Show();
    waitForPage();
    const std::string frameset = shownUrl();
    // Until the main frame has loaded that many times, or the frameset is gone.
    auto mainFrameLoaded = [&](int times) {
        return waitFor([&] { return shownUrl() != frameset || evaluate("window.loads").toInt() >= times; });
    };
    ASSERT_TRUE(mainFrameLoaded(1));
    EXPECT_EQ(count("before-navigation"), 3u);
    expectState(3, 0, true, false);

    clickAt(QPoint(50, 50));
    ASSERT_TRUE(mainFrameLoaded(2));
    EXPECT_EQ(shownUrl(), frameset);
    if (!articleMissing) {
        EXPECT_TRUE(evaluate("frames['main'].location.href").toString().endsWith("article.htm"));
    }
    EXPECT_TRUE(evaluate("frames['left'].location.href").toString().endsWith("left.htm"));
    EXPECT_EQ(count("before-navigation"), 4u);
    expectState(4, -1, true, false);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(mainFrameLoaded(3));
    EXPECT_EQ(shownUrl(), frameset);
    EXPECT_TRUE(evaluate("frames['main'].location.href").toString().endsWith("right.htm"));
    expectState(3, 0, true, true);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Article, RealViewFrameLink, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Missing" : "There"; });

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

void PrintTo(const Declaration& declaration, std::ostream* out) { *out << declaration.name; }

class RealViewDeclaredCharset : public RealViewCyrillicRoot, public ::testing::WithParamInterface<Declaration> {};

TEST_P(RealViewDeclaredCharset, KeepsIt)
{
    std::string page = std::string(GetParam().start) + "<html><head><title>utf</title></head><body><a href=\"" +
                       root() + "/pelora1/pub/news0.htm\">Архив</a>\r\n";
    for (int n = 0; n < 200; ++n)
        page += "Issue news number " + std::to_string(n) + "<br>\r\n";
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
                      Declaration{"HttpEquiv",
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"},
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
