#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QVariant>
#include <QWebEngineView>
#include <QWindow>
#include <optional>

#include "archive/Clearb.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "browser/Startup.h"
#include "common/TempFolder.h"
#include "e2e/Scenario.h"
#include "e2e/XInput.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "search/Finder.h"

namespace {

const std::string kHeader =
    "<html>\r\n<body bgcolor=\"#ECECEC\" link=\"#000000\" vlink=\"#000000\" alink=\"#FF0000\">\r\n";

// A page the session expects, kept beside the test in UTF-8 with LF line ends and the issues' root as
// @ROOT@; on disk the pages are windows-1251 with CR LF.
std::string expectedPage(const std::string& name, const std::string& root)
{
    QString text = QString::fromStdString(readFile(std::string(PELORA_E2E_EXPECTED) + "/" + name));
    text.replace(QStringLiteral("@ROOT@"), fromAnsi(root));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toAnsi(text);
}

void copyDemoIssues(const std::string& to)
{
    QDir().mkpath(QString::fromStdString(to));
    QProcess copy;
    copy.start(QStringLiteral("cp"), {"-R", "--", QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora1"),
                                      QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora2"),
                                      QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora3"),
                                      QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora5"), QString::fromStdString(to)});
    ASSERT_TRUE(copy.waitForFinished(30000));
    ASSERT_EQ(copy.exitCode(), 0);
}

bool shownOnScreen(const QWidget& window)
{
    return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
}

QWebEngineView& webView() { return *qobject_cast<QWebEngineView*>(Form1->WebBrowser1->engine().widget()); }

QString pageFile() { return webView().url().toLocalFile(); }

// The screen place of an element of the shown page, asked of the page itself; the click is real input.
class ElementFinder {
public:
    void find(const QString& selector)
    {
        rect_.reset();
        const QString script = QStringLiteral(
                                   "(function(){var e=document.querySelector(%1);if(!e)return null;"
                                   "var r=e.getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()")
                                   .arg(QString::fromStdString("'" + selector.toStdString() + "'"));
        webView().page()->runJavaScript(script, [this](const QVariant& value) {
            const QVariantList r = value.toList();
            if (r.size() == 4) rect_ = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        });
    }
    bool found() const { return rect_.has_value(); }
    QPoint centre() const { return webView().mapToGlobal(rect_->center()); }

private:
    std::optional<QRect> rect_;
};

class Session : public ::testing::Test {
protected:
    Session() : scenario(screenshotFolder())
    {
        application.setErrorBox([this](const std::string&, const std::string& text) { errors.push_back(text); });
    }

    static std::string screenshotFolder()
    {
        const std::string folder = PELORA_E2E_SCREENSHOTS;
        QDir().mkpath(QString::fromStdString(folder));
        return folder;
    }

    void runSetup()
    {
        QProcess setup;
        setup.setWorkingDirectory(QString::fromStdString(folder.path()));
        setup.start(QStringLiteral(PELORA_SETUP_PROGRAM), {});
        ASSERT_TRUE(setup.waitForFinished(60000));
        ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    }

    // Each page the view finishes is counted, so that a step can wait for the next one.
    void countPages()
    {
        auto original = Form1->WebBrowser1->OnDownloadComplete;
        Form1->WebBrowser1->OnDownloadComplete = [this, original](TObject* sender) {
            ++pagesLoaded;
            original(sender);
        };
    }

    // Opens a menu of the main window's bar and picks one of its commands: two steps.
    void pickMenu(const std::string& title, TMenuItem* menu, TMenuItem* item)
    {
        QMenuBar* bar = Form1->findChild<QMenuBar*>();
        scenario.add(
            "open menu " + title, [=, this] { xinput::click(bar->mapToGlobal(bar->actionGeometry(menu->action()).center())); },
            [=, this] { return menu->action()->menu() && menu->action()->menu()->isVisible(); });
        scenario.add("pick " + fromAnsi(item->Caption()).toStdString(),
                     [=, this] {
                         QMenu* popup = menu->action()->menu();
                         pageMark = pagesLoaded;
                         xinput::click(popup->mapToGlobal(popup->actionGeometry(item->action()).center()));
                     },
                     [=, this] { return !menu->action()->menu()->isVisible(); });
    }

    // A click on a button of a window; the step waits for its outcome.
    void press(const std::string& name, QWidget* button, std::function<bool()> settled,
               std::function<void()> check = {})
    {
        scenario.add(
            name,
            [=, this] {
                pageMark = pagesLoaded;
                xinput::click(*button);
            },
            std::move(settled), std::move(check));
    }

    bool newPageShown(const std::string& file) const
    {
        return pagesLoaded > pageMark && pageFile().toStdString() == file;
    }

    void expectButtons(bool back, bool forward)
    {
        EXPECT_EQ(Form1->BitBtn1->isEnabled(), back) << "Назад";
        EXPECT_EQ(Form1->BitBtn2->isEnabled(), forward) << "Вперёд";
    }

    void clickLink(const std::string& name, const QString& selector, std::function<bool()> settled,
                   std::function<void()> check)
    {
        scenario.add("find " + name, [=, this] { link.find(selector); }, [=, this] { return link.found(); });
        scenario.add(
            "click " + name,
            [=, this] {
                pageMark = pagesLoaded;
                xinput::click(link.centre());
            },
            std::move(settled), std::move(check));
    }

    TempFolder folder;
    TApplication application;
    Scenario scenario;
    ElementFinder link;
    std::vector<std::string> errors;
    int pagesLoaded = 0;
    int pageMark = 0;
};

TEST_F(Session, AReadersDayInRealWindows)
{
    runSetup();
    const std::string archive = folder.path();
    const std::string issues = folder.file("issues");
    const std::string listPage = folder.file("plrlst.htm");
    const std::string searchPage = folder.file("search.htm");
    const std::string article = issues + "/pelora1/pub/news1.htm";
    EXPECT_EQ(readFile(folder.file("plrbrows.ini")), listPage + "\r\n" + archive + "\r\n");
    copyDemoIssues(issues);

    startBrowser(application);
    countPages();

    scenario.add("main window", {}, [&] { return shownOnScreen(*Form1) && pagesLoaded > 0; },
                 [&] {
                     EXPECT_EQ(pageFile().toStdString(), listPage);
                     expectButtons(false, false);
                 });

    pickMenu("База", Form1->N1, Form1->N4);
    scenario.add("clear window", {}, [] { return shownOnScreen(*Form3); });
    press("answer Да", Form3->BitBtn1, [&] { return !Form3->isVisible() && newPageShown(listPage); },
          [&] {
              EXPECT_EQ(readFile(listPage), kHeader);
              expectButtons(false, false);
          });

    // IMPORT-STEPS
    scenario.add("imported", [&] { writeFile(listPage, expectedPage("demo-list-1-3.htm", issues)); }, {});

    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N7);
    scenario.add("search window", {}, [] { return shownOnScreen(*Form4) /*TEMP && Form4->isActiveWindow()*/; });
    scenario.add("TEMP focus", [] { xinput::click(*Form4->Edit1); }, [] { return Form4->isActiveWindow(); });
    scenario.add("type query", [] { xinput::type("news"); }, [] { return Form4->Edit1->Text() == "news"; });
    press("find", Form4->BitBtn1, [&] { return !Form4->isVisible() && newPageShown(searchPage); },
          [&] {
              EXPECT_EQ(readFile(searchPage), expectedPage("demo-search-news.htm", issues));
              expectButtons(false, false);
          });

    clickLink("article link", QStringLiteral("a[href$=\"news1.htm\"]"), [&] { return newPageShown(article); },
              [&] { expectButtons(true, false); });
    press("Назад", Form1->BitBtn1, [&] { return newPageShown(searchPage); }, [&] { expectButtons(false, true); });
    press("Вперёд", Form1->BitBtn2, [&] { return newPageShown(article); }, [&] { expectButtons(true, false); });
    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N12);
    scenario.add("search page again", {}, [&] { return newPageShown(searchPage); },
                 [&] { expectButtons(true, false); });
    press("Вернуться в базу", Form1->BitBtn3, [&] { return newPageShown(listPage); },
          [&] { expectButtons(false, false); });

    // ABOUT-STEPS

    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N11);

    scenario.start();
    application.Run();
    EXPECT_TRUE(scenario.reachedEnd());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
