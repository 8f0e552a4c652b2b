#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QVariant>
#include <QWebEngineView>
#include <QWindow>
#include <optional>

#include "archive/Add.h"
#include "archive/Clearb.h"
#include "archive/Progre.h"
#include "browser/About.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "browser/Startup.h"
#include "common/DesktopEntry.h"
#include "common/PageLines.h"
#include "common/TempFolder.h"
#include "e2e/Scenario.h"
#include "e2e/XInput.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Docking.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/FileCtrl.h"
#include "platform/web/FindBar.h"
#include "platform/web/LocalPages.h"
#include "search/Finder.h"

namespace {

const std::string kHeader = kHtml + "\r\n" + kBody + "\r\n";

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
    copy.start(QStringLiteral("cp"),
               {"-R", "--", QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora1"),
                QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora2"), QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora3"),
                QStringLiteral(PELORA_DEMO_ARCHIVE "/pelora5"), QString::fromStdString(to)});
    ASSERT_TRUE(copy.waitForFinished(30000));
    ASSERT_EQ(copy.exitCode(), 0);
}

bool shownOnScreen(const QWidget& window)
{
    return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
}

QWebEngineView& webView() { return *Form1->WebBrowser1->findChild<QWebEngineView*>(); }

QString pageFile() { return fileUrl(webView().url()).toLocalFile(); }

// Runs a program of the X tools to its end and gives what it wrote.
std::string runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    return tool.readAllStandardOutput().toStdString();
}

// The keyboard layout of the X server: with the Russian one, typed Cyrillic letters are keys of the layout.
void useKeyboardLayout(const char* layout) { runTool(QStringLiteral("setxkbmap"), {QString::fromLatin1(layout)}); }

// The class part of a window's WM_CLASS, as xprop shows it: WM_CLASS(STRING) = "instance", "class".
QString windowClass(const QWidget& window)
{
    const QString shown = QString::fromStdString(
        runTool(QStringLiteral("xprop"), {"-id", QString::number(window.winId()), "WM_CLASS"}));
    return shown.section('"', 3, 3);
}

// The screen place of an element of the shown page, asked of the page itself; the click is real input.
class ElementFinder {
public:
    void find(const QString& selector)
    {
        rect_.reset();
        const QString script = QStringLiteral(
                                   "(function(){var e=document.querySelector('%1');if(!e)return null;"
                                   "var r=e.getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()")
                                   .arg(selector);
        webView().page()->runJavaScript(script, [this](const QVariant& value) {
            const QVariantList r = value.toList();
            // The page's own pixels are the view's at 100% only: a zoomed page is drawn larger.
            const double zoom = webView().zoomFactor();
            if (r.size() == 4)
                rect_ = QRectF(r[0].toDouble() * zoom, r[1].toDouble() * zoom, r[2].toDouble() * zoom,
                               r[3].toDouble() * zoom)
                            .toRect();
        });
    }
    bool found() const { return rect_.has_value(); }
    QPoint centre() const { return webView().mapToGlobal(rect_->center()); }

private:
    std::optional<QRect> rect_;
};

class Session : public ::testing::Test {
protected:
    Session() : scenario(screenshotFolder()) { newProgram(); }

    // The program made anew, as a start after the last one has ended.
    void newProgram()
    {
        application.reset();
        application.emplace();
        application->setErrorBox([this](const std::string&, const std::string& text) { errors.push_back(text); });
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
            "open menu " + title,
            [=] { xinput::click(bar->mapToGlobal(bar->actionGeometry(menu->action()).center())); },
            [=] { return menu->action()->menu() && menu->action()->menu()->isVisible(); });
        clickStep(
            "pick " + fromAnsi(item->Caption()).toStdString(),
            [=] {
                QMenu* popup = menu->action()->menu();
                return popup->mapToGlobal(popup->actionGeometry(item->action()).center());
            },
            [=] { return !menu->action()->menu()->isVisible(); });
    }

    // A click at a place found when the step starts; the step waits for its outcome, and a page the click
    // opens counts from then.
    void clickStep(const std::string& name, std::function<QPoint()> place, std::function<bool()> settled,
                   std::function<void()> check = {})
    {
        scenario.add(
            name,
            [=, this] {
                pageMark = pagesLoaded;
                xinput::click(place());
            },
            std::move(settled), std::move(check));
    }

    // A click on a button of a window.
    void press(const std::string& name, QWidget* button, std::function<bool()> settled,
               std::function<void()> check = {})
    {
        clickStep(
            name, [button] { return button->mapToGlobal(button->rect().center()); }, std::move(settled),
            std::move(check));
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
        scenario.add("find " + name, [=, this] { link.find(selector); }, [this] { return link.found(); });
        clickStep("click " + name, [this] { return link.centre(); }, std::move(settled), std::move(check));
    }

    void typeNumber(const std::string& name, TEdit* edit, const std::string& digits)
    {
        scenario.add(
            name,
            [=] {
                xinput::click(*edit);
                xinput::key("End");
                xinput::key("BackSpace");
                xinput::type(digits);
            },
            [=] { return edit->Text() == digits; });
    }

    // The desktop's opener and default web browsers that only write down what they were asked to open: one
    // line a start, the program's name and each argument after a tab. The browsers' desktop entries have the
    // shapes of a plain program, a snap (started through env) and a flatpak (with its own field codes).
    void standInOpeners()
    {
        const std::string bin = folder.file("stand-in/bin");
        const std::string data = folder.file("stand-in/data");
        const std::string config = folder.file("stand-in/config");
        QDir().mkpath(QString::fromStdString(bin));
        QDir().mkpath(QString::fromStdString(data + "/applications"));
        QDir().mkpath(QString::fromStdString(config));
        for (const char* name : {"xdg-open", "browser", "snap-browser", "flatpak"}) {
            const std::string path = bin + "/" + name;
            writeFile(path, std::string("#!/bin/sh\nline=") + name +
                                "\nfor a in \"$@\"; do line=\"$line\t$a\"; done\n" + "printf '%s\\n' \"$line\" >> '" +
                                openedLog() + "'\n");
            QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const std::pair<const char*, std::string> entries[] = {
            {"stand-in-browser", bin + "/browser %u"},
            {"snap-browser", "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop " +
                                 bin + "/snap-browser %u"},
            {"flatpak-browser", bin + "/flatpak run --branch=stable --arch=x86_64 --command=firefox --file-forwarding "
                                      "org.mozilla.firefox @@u %u @@"},
        };
        for (const auto& [name, command] : entries)
            writeFile(data + "/applications/" + name + ".desktop",
                      std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + command + "\n");
        defaultBrowser({}, "stand-in-browser");
        qputenv("PATH", QByteArray::fromStdString(bin) + ":" + qgetenv("PATH"));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
    }

    // The defaults for web addresses and for HTML files; an empty name leaves that default out.
    void defaultBrowser(const std::string& forWebAddresses, const std::string& forHtmlFiles)
    {
        std::string list = "[Default Applications]\n";
        if (!forWebAddresses.empty())
            list += "x-scheme-handler/http=" + forWebAddresses + ".desktop\n";
        if (!forHtmlFiles.empty())
            list += "text/html=" + forHtmlFiles + ".desktop\n";
        writeFile(folder.file("stand-in/config/mimeapps.list"), list);
    }

    std::string openedLog() const { return folder.file("stand-in/opened"); }

    std::vector<std::string> opened() const
    {
        std::vector<std::string> lines;
        if (!fileExists(openedLog()))
            return lines;
        for (const QString& line : QString::fromStdString(readFile(openedLog())).split('\n', Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }

    TempFolder folder;
    std::optional<TApplication> application;
    Scenario scenario;
    ElementFinder link;
    std::vector<std::string> errors;
    std::string webAddress;
    int pagesLoaded = 0;
    int pageMark = 0;
};

TEST_F(Session, AReadersDayInRealWindows)
{
    // The stand-ins' configuration folder also receives the setup program's note of its folder.
    standInOpeners();
    runSetup();
    const std::string archive = folder.path();
    const std::string issues = folder.file("issues");
    const std::string listPage = folder.file("plrlst.htm");
    const std::string searchPage = folder.file("search.htm");
    const std::string article = issues + "/pelora1/pub/news1.htm";
    EXPECT_EQ(readFile(folder.file("plrbrows.ini")), listPage + "\r\n" + archive + "\r\n");
    EXPECT_EQ(readFile(folder.file("stand-in/config/pelora-reader/archive")), archive + "\n");
    copyDemoIssues(issues);

    startBrowser(*application);
    countPages();

    scenario.add(
        "main window", {}, [&] { return shownOnScreen(*Form1) && pagesLoaded > 0; },
        [&] {
            EXPECT_EQ(pageFile().toStdString(), listPage);
            expectButtons(false, false);
            // A task bar finds the menu entry of the window by its class.
            EXPECT_EQ(windowClass(*Form1), shippedDesktopEntryValue("StartupWMClass"));
        });

    pickMenu("База", Form1->N1, Form1->N4);
    scenario.add("clear window", {}, [] { return shownOnScreen(*Form3); });
    press(
        "answer Да", Form3->BitBtn1, [&] { return !Form3->isVisible() && newPageShown(listPage); },
        [&] {
            EXPECT_EQ(readFile(listPage), kHeader);
            expectButtons(false, false);
        });

    pickMenu("База", Form1->N1, Form1->N2);
    scenario.add("add-issues window", {}, [] { return shownOnScreen(*Form2) && !Form1->isVisible(); });
    scenario.add(
        "open the issues folder",
        [] {
            const auto rows = Form2->dl1->findItems(QStringLiteral("issues"), Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1);
            const QPoint place = Form2->dl1->visualItemRect(rows[0]).center();
            xinput::doubleClick(Form2->dl1->viewport()->mapToGlobal(place));
        },
        [&] { return Form2->dl1->Directory() == issues && currentFolder() == issues; });
    typeNumber("first number", Form2->nm1, "1");
    typeNumber("last number", Form2->nm2, "3");
    // A reader impatient with the import clicks again and presses keys while it runs: it is all dropped, and
    // the issues are imported once.
    scenario.add(
        "Добавить, clicked again and keys pressed during the import",
        [] {
            xinput::click(*Form2->BitBtn1);
            xinput::click(*Form2->BitBtn1);
            xinput::key("space");
            xinput::key("9");
        },
        [] { return !Form5->isVisible() && Form2->BitBtn2->isEnabled(); },
        [&] {
            EXPECT_EQ(Form2->nm2->Text(), "3");
            EXPECT_EQ(readFile(listPage), expectedPage("demo-list-1-3.htm", issues));
            EXPECT_EQ(Form5->ProgressBar1->Position(), 100);
            EXPECT_EQ(Navigation.historyDepth, 0);
            EXPECT_EQ(Navigation.forwardAllowance, 0);
        });
    press(
        "Закрыть", Form2->BitBtn2,
        [&] { return !Form2->isVisible() && shownOnScreen(*Form1) && newPageShown(listPage); },
        [&] { expectButtons(false, false); });

    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N7);
    scenario.add("search window", {}, [] { return shownOnScreen(*Form4) && Form4->isActiveWindow(); });
    scenario.add("type query", [] { xinput::type("news"); }, [] { return Form4->Edit1->Text() == "news"; });
    press(
        "find", Form4->BitBtn1, [&] { return !Form4->isVisible() && newPageShown(searchPage); },
        [&] {
            EXPECT_EQ(readFile(searchPage), expectedPage("demo-search-news.htm", issues));
            expectButtons(false, false);
        });

    clickLink(
        "article link", QStringLiteral("a[href$=\"news1.htm\"]"), [&] { return newPageShown(article); },
        [&] { expectButtons(true, false); });
    press("Назад", Form1->BitBtn1, [&] { return newPageShown(searchPage); }, [&] { expectButtons(false, true); });
    press("Вперёд", Form1->BitBtn2, [&] { return newPageShown(article); }, [&] { expectButtons(true, false); });
    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N12);
    scenario.add(
        "search page again", {}, [&] { return newPageShown(searchPage); }, [&] { expectButtons(true, false); });
    press(
        "Вернуться в базу", Form1->BitBtn3, [&] { return newPageShown(listPage); },
        [&] { expectButtons(false, false); });

    // A query in Cyrillic, typed on the Russian keyboard layout in place of the last one.
    const std::string letters = toAnsi(QString::fromUtf8("письм"));
    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N7);
    scenario.add(
        "search window again", {}, [] { return shownOnScreen(*Form4) && Form4->isActiveWindow(); },
        [] { EXPECT_EQ(Form4->Edit1->Text(), "news") << "the window keeps its query"; });
    scenario.add(
        "type a Cyrillic query",
        [] {
            useKeyboardLayout("ru");
            xinput::key("End");
            for (int i = 0; i < 4; ++i)
                xinput::key("BackSpace");
            xinput::type("письм");
        },
        [=] { return Form4->Edit1->Text() == letters; });
    press(
        "find the letters", Form4->BitBtn1, [&] { return !Form4->isVisible() && newPageShown(searchPage); },
        [&] {
            useKeyboardLayout("us");
            EXPECT_EQ(readFile(searchPage), expectedPage("demo-search-letters.htm", issues));
            expectButtons(false, false);
        });

    // The full-text search of the same window: a word in another form than the articles', then the first
    // result opens its article.
    const std::string textResult = folder.file("textsearch.htm");
    const std::string review = issues + "/pelora1/pub/rev1.htm";
    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N7);
    scenario.add("search window for the texts", {}, [] { return shownOnScreen(*Form4) && Form4->isActiveWindow(); });
    scenario.add(
        "type a word of the articles",
        [] {
            useKeyboardLayout("ru");
            xinput::key("End");
            for (int i = 0; i < 5; ++i)
                xinput::key("BackSpace");
            xinput::type("клавиатурами");
        },
        [] { return Form4->Edit1->text() == QString::fromUtf8("клавиатурами"); });
    press(
        "В текстах", Form4->BitBtn3, [&] { return !Form4->isVisible() && newPageShown(textResult); },
        [&] {
            useKeyboardLayout("us");
            EXPECT_NE(readFile(textResult).find(toAnsi(QString::fromUtf8("найдено статей: 2"))), std::string::npos);
            expectButtons(false, false);
        });
    clickLink(
        "first text result", QStringLiteral("a[href]"), [&] { return newPageShown(review); },
        [&] { expectButtons(true, false); });
    // The article has the query's words marked, and F3 shows the first of them, the find bar closed.
    const auto shows = [this](const QString& selector) {
        if (link.found())
            return true;
        link.find(selector);
        return false;
    };
    scenario.add("marked words", [this] { link.find(QStringLiteral("mark")); }, [=] { return shows("mark"); });
    scenario.add(
        "F3 on the marked words",
        [this] {
            xinput::key("F3");
            link.find(QStringLiteral("mark[style]"));
        },
        [=] { return shows("mark[style]"); },
        [] { EXPECT_FALSE(Form1->WebBrowser1->findChild<FindBar*>()->isVisible()); });
    press(
        "Вернуться в базу after the texts", Form1->BitBtn3, [&] { return newPageShown(listPage); },
        [&] { expectButtons(false, false); });

    // The page saved as PDF through the file dialog, its path typed over the name offered, and read back.
    const std::string pdf = folder.file("list.pdf");
    scenario.add(
        "Ctrl+S", [] { xinput::key("ctrl+s"); },
        [] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog && shownOnScreen(*dialog);
        });
    scenario.add(
        "save the PDF",
        [=] {
            xinput::key("ctrl+a");
            xinput::type(pdf);
            xinput::key("Return");
        },
        [=] { return !QApplication::activeModalWidget() && fileExists(pdf); },
        [=] {
            const QString text = QString::fromStdString(
                runTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), "-"}));
            EXPECT_TRUE(text.contains(QStringLiteral("Pelora 3"))) << text.toStdString();
        });

    // The search window dragged by its background onto the main window's buttons docks in the view's room,
    // the buttons in sight, and searches there.
    pickMenu("Pelora Browser", Form1->PeloraBrowser1, Form1->N7);
    scenario.add("search window to dock", {}, [] { return shownOnScreen(*Form4) && Form4->isActiveWindow(); });
    scenario.add(
        "drag the search window onto the main window's buttons",
        [] {
            xinput::drag(Form4->clientArea()->mapToGlobal(QPoint(2, 2)),
                         Form1->clientArea()->mapToGlobal(QPoint(30, Form1->BitBtn1->Top() + 4)));
        },
        [] { return dockFrameOf(*Form4) != nullptr && Form4->isVisible(); },
        [] {
            for (TBitBtn* button : {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3})
                EXPECT_FALSE(dockFrameOf(*Form4)->geometry().intersects(button->geometry())) << button->Caption();
        });
    scenario.add(
        "type a query in the docked window",
        [] {
            xinput::click(*Form4->Edit1);
            xinput::key("ctrl+a");
            xinput::type("news");
        },
        [] { return Form4->Edit1->Text() == "news"; });
    press(
        "find in the docked window", Form4->BitBtn1, [&] { return !Form4->isVisible() && newPageShown(searchPage); },
        [&] { EXPECT_EQ(readFile(searchPage), expectedPage("demo-search-news.htm", issues)); });

    pickMenu("Помощь", Form1->N8, Form1->N10);
    scenario.add(
        "about window", {}, [] { return shownOnScreen(*Form6); },
        [] {
            const QPoint offset = Form6->frameGeometry().center() - Form1->frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 4) << "centred over the main window";
        });
    press(
        "web link", Form6->acURLLabel1, [&] { return opened().size() == 1; },
        [&] {
            EXPECT_TRUE(opened()[0].starts_with("browser\thttp://")) << opened()[0];
            webAddress = opened()[0].substr(opened()[0].find('\t') + 1);
        });
    press(
        "mail link", Form6->acURLLabel2, [&] { return opened().size() == 2; },
        [&] {
            EXPECT_EQ(opened()[1], "xdg-open\tmailto:" + Form6->acURLLabel2->Caption() + "?Subject=&Body=&CC=&BCC=");
        });
    // The desktop's web browser, the default for web addresses, is started by its entry's command, read by the
    // desktop entry rules: env starts a snap's program with the address as its one argument; a flatpak's
    // command keeps its own arguments and takes the address in place of its field code.
    scenario.add(
        "snap-shaped web browser", [this] { defaultBrowser("snap-browser", "stand-in-browser"); }, [] { return true; });
    press(
        "web link to the snap", Form6->acURLLabel1, [&] { return opened().size() == 3; },
        [&] { EXPECT_EQ(opened()[2], "snap-browser\t" + webAddress); });
    // A second click on the same link soon after the first would be a double click.
    QElapsedTimer sinceSnapClick;
    scenario.add(
        "flatpak-shaped web browser",
        [&] {
            defaultBrowser("flatpak-browser", "flatpak-browser");
            sinceSnapClick.start();
        },
        [&] { return sinceSnapClick.elapsed() > QApplication::doubleClickInterval(); });
    press(
        "web link to the flatpak", Form6->acURLLabel1, [&] { return opened().size() == 4; },
        [&] {
            EXPECT_EQ(opened()[3],
                      "flatpak\trun\t--branch=stable\t--arch=x86_64\t--command=firefox\t--file-forwarding\t"
                      "org.mozilla.firefox\t@@u\t" +
                          webAddress + "\t@@");
        });
    // The keyboard alone: from the web link, focused as the window opened, Tab goes round to it through the mail
    // link, and Enter opens it.
    scenario.add("plain web browser again", [this] { defaultBrowser({}, "stand-in-browser"); }, [] { return true; });
    scenario.add("Tab to the mail link", [] { xinput::key("Tab"); }, [] { return Form6->acURLLabel2->hasFocus(); });
    scenario.add("Tab to the web link", [] { xinput::key("Tab"); }, [] { return Form6->acURLLabel1->hasFocus(); });
    scenario.add(
        "Enter on the web link", [] { xinput::key("Return"); }, [&] { return opened().size() == 5; },
        [&] {
            EXPECT_EQ(opened()[4], "browser\t" + webAddress);
            EXPECT_TRUE(Form6->isVisible());
        });
    scenario.add(
        "close the about window", [] { xinput::key("alt+F4"); }, [] { return !Form6->isVisible(); },
        [] { EXPECT_TRUE(Form1->isVisible()); });

    scenario.add(
        "zoom in twice",
        [] {
            xinput::key("ctrl+equal");
            xinput::key("ctrl+equal");
        },
        [] { return qFuzzyCompare(webView().zoomFactor(), 1.25); });

    // A bookmark of the list page scrolled to its end, kept across a restart with its place.
    press("Вернуться в базу before the bookmark", Form1->BitBtn3, [&] { return newPageShown(listPage); });
    const std::string bookmarks = folder.file("stand-in/config/pelora-reader/bookmarks.htm");
    double keptAt = 0;
    scenario.add(
        "scroll the list page to its end",
        [] {
            webView().setFocus();
            xinput::key("End");
        },
        [] { return webView().page()->scrollPosition().y() > 0; },
        [&] { keptAt = webView().page()->scrollPosition().y(); });
    scenario.add(
        "Ctrl+D", [] { xinput::key("ctrl+d"); }, [&] { return fileExists(bookmarks); },
        [&] { EXPECT_NE(readFile(bookmarks).find("<a href=\"" + listPage + "\">"), std::string::npos); });
    // The step is over before its windows go with the program: the steps after the restart go on from it,
    // and no step of this program is waited for in the next one.
    scenario.add("close the main window", [] { xinput::key("alt+F4"); }, [] { return true; });

    scenario.start();
    application->Run();
    EXPECT_TRUE(scenario.reachedEnd());
    EXPECT_FALSE(Form1->isVisible());

    // The next start shows the list page at the zoom and the place the reader left it at.
    scenario.stop();
    // Started again in its archive folder, as the menu's launcher starts it; the folder list moved away.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(archive)));
    newProgram();
    pageMark = pagesLoaded;
    startBrowser(*application);
    countPages();
    scenario.add(
        "main window after the restart", {}, [&] { return shownOnScreen(*Form1) && pagesLoaded > pageMark; },
        [&] {
            EXPECT_EQ(pageFile().toStdString(), listPage);
            EXPECT_DOUBLE_EQ(webView().zoomFactor(), 1.25);
        });
    scenario.add("start page at its place", {}, [&] { return webView().page()->scrollPosition().y() == keptAt; });
    scenario.add(
        "Ctrl+B",
        [&] {
            pageMark = pagesLoaded;
            webView().setFocus();
            xinput::key("ctrl+b");
        },
        [&] { return newPageShown(bookmarks); }, [&] { expectButtons(true, false); });
    clickLink("the bookmark", QStringLiteral("a[href$=\"plrlst.htm\"]"),
              [&] { return newPageShown(listPage) && webView().page()->scrollPosition().y() == keptAt; }, {});
    pickMenu("Pelora Browser after the restart", Form1->PeloraBrowser1, Form1->N11);
    scenario.start();
    application->Run();
    EXPECT_TRUE(scenario.reachedEnd());
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
