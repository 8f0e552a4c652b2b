/*
 * Runs the search window, Form4, together with the main window, Form1, on files in the test's
 * folder and a view that records what it is asked to open. A search reads plrlst.htm, writes the
 * matching lines to search.htm, has the view open that page and then closes the window. The tests
 * compare the written page byte for byte, along with the last request, the navigation counters and
 * the errors reported. The docking tests build on the same start and drag either window into the
 * other with mouse events, then check that searching, closing and the program's end still work.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <functional>

#include "archive/Clearb.h"
#include "browser/About.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/BrowserFixture.h"
#include "common/PageLines.h"
#include "common/QueuedInput.h"
#include "common/Wait.h"
#include "common/WindowDrag.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/Docking.h"
#include "search/Finder.h"

namespace {

// The pages and the window's texts hold code page bytes, while the literals here are UTF-8;
// without the conversion no Cyrillic text would compare equal.
std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

const std::string kTitle = ansi("<br> <font color=\"#800000\">НОВОСТИ</font> <br>");
const std::string kClosedLink = ansi("<a href=\"/arch/pelora7/pub/a.htm\"><font size=+0>Статья о Лесе</font></a> <br>");
// A link split over two lines, to show that the search takes single lines: a word of the first
// half brings in that half without its continuation, and the other way round.
const std::string kOpenLink = ansi("<a href=\"/arch/pelora8/pub/b.htm\"><font size=+0>Длинная");
const std::string kContinuation = ansi("заметка про HTML</font></a>");

// Issue 7 ends with two breaks and issue 8 with three, so the matches of "br" show which issue
// they came from.
const std::vector<std::string> kListPage = {kHtml,     kBody,     kHeading7,     kTitle, kClosedLink, kBr, kBr,
                                            kHeading8, kOpenLink, kContinuation, kBr,    kBr,         kBr};

class FinderTest : public BrowserFixture {
protected:
    FinderTest()
    {
        writeConfiguration();
        writeFile(listPage(), pageOf(kListPage));
        startAndLoad();
    }

    std::string listPage() const { return folder.file("plrlst.htm"); }
    std::string searchPage() const { return folder.file("search.htm"); }

    // Takes the reader's way through the menu and the button. It checks nothing itself: after a
    // failed search the window is still open, and the caller has to close it.
    void search(const std::string& query)
    {
        Form1->N7->Click();
        Form4->Edit1->setText(query);
        Form4->BitBtn1->click();
    }
};

TEST_F(FinderTest, SearchPageHoldsTheMatchesUnderTheReducedHeadings)
{
    // The reduced heading of an issue and a break after it are written whether or not a line of
    // that issue matches, so a query without matches still gives these four lines.
    const std::vector<std::string> headingsOnly = {kReduced7, kBr, kReduced8, kBr};
    // A line is compared in small letters but the query as it was typed. "статья" therefore finds
    // "Статья", while "Статья" does not find the very line it was copied from. Blanks count too:
    // "о лесе " fails because "<" follows the word in the line. The header lines are searched as
    // well, so "html" gives kHtml as a match ahead of the first heading.
    const struct {
        const char* name;
        std::string query;
        std::vector<std::string> found;  // after the header lines
    } cases[] = {
        {"empty query", "", headingsOnly},
        {"capitals in the query", ansi("Статья"), headingsOnly},
        {"Latin capitals in the query", "Pelora", headingsOnly},
        {"small letters find capitals", ansi("статья"), {kReduced7, kBr, kClosedLink, kMatchEnd, kReduced8, kBr}},
        {"Cyrillic capitals of a title", ansi("новости"), {kReduced7, kBr, kTitle, kMatchEnd, kReduced8, kBr}},
        {"query inside a heading", "pelora 8", {kReduced7, kBr, kHeading8, kMatchEnd, kReduced8, kBr}},
        {"br",
         "br",
         {kReduced7, kBr, kTitle, kMatchEnd, kClosedLink, kMatchEnd, kBr, kMatchEnd, kBr, kMatchEnd, kReduced8, kBr,
          kBr, kMatchEnd, kBr, kMatchEnd, kBr, kMatchEnd}},
        {"html", "html", {kHtml, kMatchEnd, kReduced7, kBr, kReduced8, kBr, kContinuation, kMatchEnd}},
        {"open link line", ansi("длинная"), {kReduced7, kBr, kReduced8, kBr, kOpenLink, kMatchEnd}},
        {"never trimmed", ansi("о лесе "), headingsOnly},
        {"blanks as typed", ansi("о лесе"), {kReduced7, kBr, kClosedLink, kMatchEnd, kReduced8, kBr}},
    };
    for (const auto& c : cases) {
        search(c.query);
        // These two lines open the page whatever the query; a header line that matches comes a
        // second time after them.
        std::vector<std::string> page = {kHtml, kBody};
        page.insert(page.end(), c.found.begin(), c.found.end());
        EXPECT_EQ(readFile(searchPage()), pageOf(page)) << c.name;
        EXPECT_EQ(view().requests.back(), "open " + searchPage()) << c.name;
        EXPECT_FALSE(Form4->isVisible()) << c.name;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinderTest, PageOfHeaderLinesOnlyGivesWhatTheHeaderLinesMatch)
{
    // The result's header lines do not come from the list page, since an empty list page gives
    // them too. With "bgcolor" kBody stands twice, once as the header and once as a match.
    const struct {
        const char* name;
        std::string listPage, query, searchPage;
    } cases[] = {
        {"header only, no match", pageOf({kHtml, kBody}), "pelora", pageOf({kHtml, kBody})},
        {"header only, body matches", pageOf({kHtml, kBody}), "bgcolor", pageOf({kHtml, kBody, kBody, kMatchEnd})},
        {"empty file", "", "html", pageOf({kHtml, kBody})},
    };
    for (const auto& c : cases) {
        // The list page changes while the program runs, so a search has to read the file afresh
        // and not keep lines from an earlier one.
        writeFile(listPage(), c.listPage);
        search(c.query);
        EXPECT_EQ(readFile(searchPage()), c.searchPage) << c.name;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinderTest, AQueryWithACharacterOutsideTheCodePageMatchesNoLine)
{
    // The question mark is the trap. A character the code page lacks is commonly turned into "?",
    // and then the first query would match at "?part" and the second at "a.htm?".
    const std::string withQuestionMark = "<a href=\"/arch/pelora7/pub/a.htm?part=2\"><font size=+0>a</font></a> <br>";
    writeFile(listPage(), pageOf({kHtml, kBody, kHeading7, withQuestionMark, kBr}));
    for (const char* typed : {"\u0151", "a.htm\u0151"}) {
        SCOPED_TRACE(typed);
        Form1->N7->Click();
        // The cast reaches Qt's own setText, which takes Unicode; the code page text used
        // elsewhere could not carry this character into the field.
        static_cast<QLineEdit*>(Form4->Edit1)->setText(QString::fromUtf8(typed));
        Form4->BitBtn1->click();
        EXPECT_EQ(readFile(searchPage()), pageOf({kHtml, kBody, kReduced7, kBr}));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinderTest, ShownItIsTheActiveWindowAndTypingGoesIntoTheQuery)
{
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // The main window is made active first, so that the search window becoming active can be
        // put down to its opening.
        Form1->activateWindow();
        ASSERT_TRUE(waitFor([] { return QApplication::activeWindow() == Form1; }));
        Form1->N7->Click();
        EXPECT_TRUE(waitFor([] { return QApplication::activeWindow() == Form4; }));
        EXPECT_EQ(Form4->focusWidget(), Form4->Edit1);
        // Whatever had the focus when it closed, it opens with the focus on the query.
        Form4->BitBtn2->setFocus();
        Form4->Close();
    }
    Form1->N7->Click();
    Form4->Edit1->setText("");
    // The keys are sent to whatever widget has the focus in the application, so typing has to wait
    // until that is the query.
    ASSERT_TRUE(waitFor([] { return QApplication::focusWidget() == Form4->Edit1; }));
    QTest::keyClicks(QApplication::focusWidget(), "pelora");
    EXPECT_EQ(Form4->Edit1->Text(), "pelora");
}

TEST_F(FinderTest, CountersAfterTheSearchAndAfterShowingTheResultAgain)
{
    // Traced from 3 and 2: the first search leaves a depth of 2 and no way forward, the second a
    // depth of 1, where the back button is already off. Showing the result again takes one more
    // from the depth, to 0, and adds one forward, which turns the forward button on.
    setCounters(3, 2);
    search("pelora");
    EXPECT_EQ(Navigation.historyDepth, 2);
    EXPECT_EQ(Navigation.forwardAllowance, 0);
    EXPECT_TRUE(Form1->BitBtn1->isEnabled());
    EXPECT_FALSE(Form1->BitBtn2->isEnabled());

    search("pelora");
    EXPECT_EQ(Navigation.historyDepth, 1);
    EXPECT_FALSE(Form1->BitBtn1->isEnabled());

    // "Результат поиска" opens the page again, closes the search window when it is open.
    Form1->N7->Click();
    Form1->N12->Click();
    EXPECT_EQ(view().requests.back(), "open " + searchPage());
    EXPECT_EQ(Navigation.historyDepth, 0);
    EXPECT_EQ(Navigation.forwardAllowance, 1);
    EXPECT_FALSE(Form1->BitBtn1->isEnabled());
    EXPECT_TRUE(Form1->BitBtn2->isEnabled());
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinderTest, ShowingTheResultWithoutASearchPageNavigatesAllTheSame)
{
    setCounters(2, 0);
    Form1->N12->Click();
    // The menu item neither looks for the page nor creates it; the view is asked to open it and
    // the counters move as if it were there.
    EXPECT_FALSE(fileExists(searchPage()));
    EXPECT_EQ(view().requests.back(), "open " + searchPage());
    EXPECT_EQ(Navigation.historyDepth, 1);
    EXPECT_EQ(Navigation.forwardAllowance, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinderTest, AFailedSearchChangesNothingAndTheWindowStaysOpen)
{
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::string error;
        bool searchPageKept;  // false: the page was written before the view failed
    } cases[] = {
        {"no list page", [this] { QFile::remove(QString::fromStdString(listPage())); }, "File not found.", true},
        {"no archive folder", [this] { Form1->Edit1->setText(folder.file("missing")); }, "Invalid filename.", true},
        {"search page name taken by a folder",
         [this] {
             QFile::remove(QString::fromStdString(searchPage()));
             QDir().mkdir(QString::fromStdString(searchPage()));
         },
         "Cannot create file " + folder.file("search.htm") + ".", true},
        {"the view fails", [this] { view().failNext = "Unspecified error"; }, "Unspecified error.", false},
    };
    // Each case breaks something different, so the list page, the folder's name in Form1, the
    // search page and the counters are put back before the next.
    for (const auto& c : cases) {
        errors.clear();
        writeFile(listPage(), pageOf(kListPage));
        Form1->Edit1->setText(folder.path());
        // One case leaves a folder under the search page's name, and the file cannot be written
        // until it is gone.
        QDir(QString::fromStdString(searchPage())).removeRecursively();
        writeFile(searchPage(), "former");
        // Counters other than zero, so that a failed search which moved or cleared them would show
        // in the comparison.
        setCounters(3, 2);
        const MainWindowState before = mainWindowState();
        c.prepare();

        Form1->N7->Click();
        Form4->Edit1->setText("pelora");
        Form4->BitBtn1->click();

        ASSERT_EQ(errors.size(), 1u) << c.name;
        // The message shown ends with a full stop that the view's own text, "Unspecified error",
        // does not have.
        EXPECT_EQ(errors[0].text, c.error) << c.name;
        EXPECT_TRUE(Form4->isVisible()) << c.name;
        EXPECT_TRUE(mainWindowState() == before) << c.name;
        // Where a folder took the name there is no file to read, and where the view failed the
        // page had already been replaced.
        if (c.searchPageKept && QFileInfo(QString::fromStdString(searchPage())).isFile()) {
            EXPECT_EQ(readFile(searchPage()), "former") << c.name;
        }
        Form4->BitBtn2->click();
    }
}

TEST_F(FinderTest, InputGivenDuringASearchIsDropped)
{
    Form1->N7->Click();
    Form4->Edit1->setText("pelora");
    const size_t requests = view().requests.size();
    // These inputs are waiting when the real click starts the search. Delivered afterwards, they
    // would search a second time, go back to the list page and add an "x" to the query;
    // processEvents gives any that survived the chance to do so.
    queueClick(Form4->BitBtn1);
    queueClick(Form1->BitBtn3);
    queueKey(Form4->Edit1, Qt::Key_X, "x");
    QTest::mouseClick(Form4->BitBtn1, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(view().requests.size(), requests + 1) << "one search, no return to the list page";
    EXPECT_EQ(view().requests.back(), "open " + searchPage());
    EXPECT_EQ(Form4->Edit1->Text(), "pelora");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinderTest, CancelAndTheCloseBoxCloseAndKeepTheQuery)
{
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"Отмена", [] { Form4->BitBtn2->click(); }},
        {"close box", [] { Form4->close(); }},
    };
    // Taken once for both ways of closing, since neither may change the main window.
    const MainWindowState before = mainWindowState();
    for (const auto& [name, close] : closings) {
        Form1->N7->Click();
        Form4->Edit1->setText("pelora");
        close();
        EXPECT_FALSE(Form4->isVisible()) << name;
        EXPECT_FALSE(fileExists(searchPage())) << name;
        EXPECT_TRUE(mainWindowState() == before) << name;
        // Opening the window again must not clear the query; it is hidden afterwards so that the
        // next way of closing starts from a closed window.
        Form1->N7->Click();
        EXPECT_EQ(Form4->Edit1->Text(), "pelora") << name;
        Form4->Hide();
    }
}

// The figures of the window's table.
TEST_F(FinderTest, WindowHasItsControls)
{
    EXPECT_EQ(Form4->Caption(), ansi("Поиск статьи в базе"));
    EXPECT_EQ(Form4->BorderStyle(), bsToolWindow);
    EXPECT_EQ(Form4->ClientWidth(), 332);
    EXPECT_EQ(Form4->ClientHeight(), 70);
    const struct {
        const char* name;
        TControl* control;
        std::string text;
        const char* expected;
        QRect place;  // of a label that sizes itself to its text in the faces here, the corner only
    } table[] = {
        {"Label1",
         Form4->Label1,
         Form4->Label1->Caption(),
         "Введите строку поиска маленькими буквами:",
         {16, 8, 234, 13}},
        {"Edit1", Form4->Edit1, Form4->Edit1->Text(), "", {8, 24, 313, 21}},
        {"BitBtn1", Form4->BitBtn1, Form4->BitBtn1->Caption(), "Найти", {160, 48, 75, 17}},
        {"BitBtn2", Form4->BitBtn2, Form4->BitBtn2->Caption(), "Отмена", {248, 48, 75, 17}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text, ansi(row.expected));
        EXPECT_EQ(QPoint(row.control->Left(), row.control->Top()), row.place.topLeft());
        if (row.control != Form4->Label1) {
            EXPECT_EQ(QSize(row.control->Width(), row.control->Height()), row.place.size());
        }
    }
    // Keyboard order: the query, "Найти", then "Отмена" (the hidden staging list takes no focus).
    EXPECT_EQ(Form4->Edit1->nextInFocusChain(), Form4->BitBtn1);
}

// Drags of the search window by its client area's background, with real mouse events.
class DockingTest : public FinderTest {
protected:
    // The tests of this class begin with the search window open and floating, as a window has to
    // be on the screen to be dragged or dropped on.
    DockingTest()
    {
        Form1->move(100, 100);
        Form1->N7->Click();
    }

    static void mouse(QEvent::Type type, QPoint global, Qt::MouseButtons buttons, TForm* form = Form4)
    {
        clientAreaMouse(*form, type, global, buttons);
    }

    // Presses the background of the window's client area (by default at its top-left corner) and lets go at
    // the global point.
    static void dragTo(QPoint global, TForm* form = Form4, QPoint from = QPoint(2, 2))
    {
        dragClientArea(*form, from, global);
    }

    static QPoint inMainClient(QPoint at) { return Form1->clientArea()->mapToGlobal(at); }

    // Drags the main window by the strip of its own background between the view and the buttons.
    static void dockMainWindowInTheSearchWindow()
    {
        // Two pixels below the view's lower edge. The check that no child lies there matters,
        // because a press on a control starts no drag. A failed check leaves just this helper, so
        // callers look at dockFrameOf before they go on.
        const QPoint background(200, Form1->WebBrowser1->Height() + 2);
        ASSERT_EQ(Form1->clientArea()->childAt(background), nullptr);
        dragTo(Form4->clientArea()->mapToGlobal(QPoint(4, 4)), Form1, background);
    }
};

TEST_F(DockingTest, DroppedOnTheMainWindowItDocksThereAndWorksAsBefore)
{
    // The window is grabbed 2 pixels in from its corner and let go at (22, 32), so its frame comes
    // to lie at (20, 30): the drop point less the grip.
    dragTo(inMainClient(QPoint(22, 32)));
    QDockWidget* frame = dockFrameOf(*Form4);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), Form1->clientArea());
    EXPECT_FALSE(Form4->isWindow());
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(frame->pos(), QPoint(20, 30));
    EXPECT_EQ(Form4->ClientWidth(), 332);
    EXPECT_EQ(Form4->ClientHeight(), 70);

    // Closing the docked window hides its frame too, or an empty frame would stay in the main
    // window; opening it again brings back the same frame.
    Form4->Close();
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_FALSE(frame->isVisible());
    Form1->N7->Click();
    EXPECT_TRUE(frame->isVisible());

    // The frame's close button closes the window itself.
    frame->close();
    EXPECT_FALSE(Form4->isVisible());

    // The search works docked and closes the window.
    search("pelora");
    EXPECT_EQ(view().requests.back(), "open " + searchPage());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(errors.empty());
}

// Dropped over the buttons, it takes its room from the view: the buttons stay in sight, also when the main
// window is made smaller.
TEST_F(DockingTest, DockedItLeavesTheMainWindowsButtonsVisible)
{
    // Four pixels below the top of the buttons, where a frame placed just by the drop point would
    // cover them.
    dragTo(inMainClient(QPoint(20, Form1->BitBtn1->Top() + 4)));
    QDockWidget* frame = dockFrameOf(*Form4);
    ASSERT_NE(frame, nullptr);
    // First the present size, then one so small that the frame has to be moved or cut to stay
    // clear of the buttons.
    for (const QSize size : {Form1->size(), QSize(300, 200)}) {
        Form1->resize(size);
        EXPECT_LE(frame->geometry().bottom(), Form1->WebBrowser1->geometry().bottom())
            << size.width() << "x" << size.height();
        for (TBitBtn* button : {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3})
            EXPECT_FALSE(frame->geometry().intersects(button->geometry())) << button->Caption();
    }
}

TEST_F(DockingTest, TheFloatButtonMakesItAFloatingToolWindowAgain)
{
    dragTo(inMainClient(QPoint(20, 30)));
    QDockWidget* frame = dockFrameOf(*Form4);
    ASSERT_NE(frame, nullptr);
    // This is the object name Qt gives the float button in a dock widget's title bar.
    auto* floatButton = frame->findChild<QAbstractButton*>("qt_dockwidget_floatbutton");
    ASSERT_NE(floatButton, nullptr);
    floatButton->click();
    QApplication::processEvents();

    // Floating means the window is out of the dock widget altogether and a tool window of its own
    // again, not a dock widget that floats with the window inside.
    EXPECT_EQ(dockFrameOf(*Form4), nullptr);
    EXPECT_TRUE(Form4->isWindow());
    EXPECT_TRUE(Form4->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->ClientWidth(), 332);
    EXPECT_EQ(Form4->ClientHeight(), 70);
    Form4->BitBtn2->click();
    EXPECT_FALSE(Form4->isVisible());
}

TEST_F(DockingTest, DroppedOutsideAnyDockSiteItFloatsAtTheDropPoint)
{
    // 200 pixels to the right of the main window, clear of it.
    const QPoint away = Form1->mapToGlobal(QPoint(Form1->width() + 200, 50));
    const QPoint clientBefore = Form4->clientArea()->mapToGlobal(QPoint(0, 0));
    const QPoint start = clientBefore + QPoint(2, 2);
    dragTo(away);
    EXPECT_EQ(dockFrameOf(*Form4), nullptr);
    EXPECT_TRUE(Form4->isWindow());
    // The window moves by the way the mouse went from press to release, so the point that was
    // grabbed stays under the cursor.
    EXPECT_EQ(Form4->clientArea()->mapToGlobal(QPoint(0, 0)), clientBefore + (away - start));
}

TEST_F(DockingTest, ClicksOnTheControlsStartNoDrag)
{
    const QPoint onLabel = Form4->Label1->mapToGlobal(QPoint(2, 2));
    // Qt hands a press that a label ignores on to its parent. The event is sent to the client area
    // as it would arrive that way, so the area has to tell by the position that a control lies
    // there.
    QMouseEvent press(QEvent::MouseButtonPress, Form4->clientArea()->mapFromGlobal(QPointF(onLabel)), QPointF(onLabel),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form4->clientArea(), &press);
    // The mouse then goes to a place where a drop would dock the window, so a drag started by
    // mistake would show.
    mouse(QEvent::MouseMove, inMainClient(QPoint(20, 30)), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, inMainClient(QPoint(20, 30)), Qt::NoButton);
    EXPECT_EQ(dockFrameOf(*Form4), nullptr);
    EXPECT_TRUE(Form4->isWindow());
}

TEST_F(DockingTest, TheMainWindowDocksInTheSearchWindowToo)
{
    const MainWindowState before = mainWindowState();
    dockMainWindowInTheSearchWindow();
    QDockWidget* frame = dockFrameOf(*Form1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), Form4->clientArea());
    // The main window is 391 by 460 and the client area it is dropped in 332 by 70, so the frame
    // is held to the whole of that area.
    EXPECT_EQ(frame->geometry(), Form4->clientArea()->rect()) << "as large as the search window has room for";
    EXPECT_FALSE(Form1->isWindow());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(mainWindowState() == before) << "docking runs no handler of the window";
    EXPECT_TRUE(errors.empty());
}

// A window of the main window's is kept above the window the main window is docked in.
TEST_F(DockingTest, AWindowOfTheDockedMainWindowIsTransientForTheWindowHoldingIt)
{
    dockMainWindowInTheSearchWindow();
    ASSERT_NE(dockFrameOf(*Form1), nullptr);
    // The list's type is spelled out because pointers to different form classes would give the
    // compiler no common type to deduce.
    for (TForm* window : std::initializer_list<TForm*>{Form6, Form3}) {
        window->Show();
        ASSERT_NE(window->windowHandle(), nullptr) << window->formClassName();
        // While docked, the main window is a child widget without a place of its own among the
        // windows, so the window that holds it has to stand in as the parent.
        EXPECT_EQ(window->windowHandle()->transientParent(), Form4->windowHandle()) << window->formClassName();
        window->Hide();
    }
}

TEST_F(DockingTest, TheMainWindowFloatsAgainWhenTheSearchWindowHoldingItCloses)
{
    const MainWindowState before = mainWindowState();
    dockMainWindowInTheSearchWindow();
    ASSERT_NE(dockFrameOf(*Form1), nullptr);
    // Closing hides the search window and whatever is still inside it, so the main window has to
    // be taken out or the reader would lose it.
    Form4->BitBtn2->click();
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(dockFrameOf(*Form1), nullptr);
    EXPECT_TRUE(Form1->isWindow());
    EXPECT_TRUE(Form1->isVisible());
    // The size from before the docking returns, although the frame had room for much less.
    EXPECT_EQ(Form1->Width(), 391);
    EXPECT_EQ(Form1->Height(), 460);
    EXPECT_TRUE(mainWindowState() == before) << "undocking runs no handler of the window";

    // The search closes the window holding the main window, and the search page stays in the view.
    Form1->N7->Click();
    dockMainWindowInTheSearchWindow();
    ASSERT_NE(dockFrameOf(*Form1), nullptr);
    Form4->Edit1->setText("pelora");
    Form4->BitBtn1->click();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(view().requests.back(), "open " + searchPage());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DockingTest, AWindowDockedInAnotherLeavesItWhenThatOneGoes)
{
    dockMainWindowInTheSearchWindow();
    ASSERT_NE(dockFrameOf(*Form1), nullptr);
    // Goes null if the form is destroyed, which would show that the main window went along with
    // its holder.
    const QPointer<TForm> main(Form1);
    // Ends the docking of the holder, not of the window docked in it; the main window has to come
    // out all the same.
    endDocking(*Form4);
    ASSERT_TRUE(main);
    EXPECT_EQ(dockFrameOf(*Form1), nullptr);
    EXPECT_TRUE(Form1->isWindow());
}

// At the program's end the windows go in reverse order of creation, whichever holds the other.
TEST_F(DockingTest, TheProgramEndsWithTheSearchWindowDockedInTheMainWindow)
{
    dragTo(inMainClient(QPoint(20, 30)));
    ASSERT_NE(dockFrameOf(*Form4), nullptr);
    const QPointer<TForm> main(Form1), search(Form4);
    // Qt deletes a widget's children with it. A holder that went with the other window still
    // inside would destroy that one too, and the program would then delete it a second time.
    application->destroyForms();
    EXPECT_FALSE(main);
    EXPECT_FALSE(search);
}

TEST_F(DockingTest, TheProgramEndsWithTheMainWindowDockedInTheSearchWindow)
{
    // The opposite nesting to the test before: the order in which the windows go stays the same
    // while the holder is now the other one.
    dockMainWindowInTheSearchWindow();
    ASSERT_NE(dockFrameOf(*Form1), nullptr);
    const QPointer<TForm> main(Form1), search(Form4);
    application->destroyForms();
    EXPECT_FALSE(main);
    EXPECT_FALSE(search);
}

}  // namespace
