#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "archive/Add.h"
#include "archive/Clearb.h"
#include "archive/Progre.h"
#include "browser/About.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/BrowserFixture.h"
#include "common/Wait.h"
#include "platform/files/Error.h"
#include "search/Finder.h"

namespace {

class MainWindow : public BrowserFixture {
protected:
    void SetUp() override { writeConfiguration(); }

    // Turns the step names of the tables into events and presses; an unknown name fails the test
    // instead of passing for a step that changes nothing. Click() runs the handler even on a
    // disabled button, which is how the table's repeated Back goes on counting below zero, while a
    // mouse click or a request from the view needs an enabled one.
    void act(const std::string& step)
    {
        if (step == "start")
            startAndLoad();
        else if (step == "load")
            view().firePageLoad();
        else if (step == "before")
            view().fireBeforeNavigate();
        else if (step == "back")
            Form1->BitBtn1->Click();
        else if (step == "forward")
            Form1->BitBtn2->Click();
        else if (step == "return")
            Form1->BitBtn3->Click();
        else if (step == "menu return")
            Form1->N5->Click();
        else
            FAIL() << "unknown step " << step;
    }
};

// The steps run in order from a hidden window and cleared counters; the rest is what must hold
// after the last of them.
struct CounterCase {
    const char* name;
    std::vector<std::string> steps;
    int32_t depth, forward;
    bool backEnabled, forwardEnabled;
};

// Back takes 2 from the depth and adds 2 to the allowance; before-navigation adds 1 to the depth
// and takes 1 from the allowance; download-complete sets the allowance to 0. In "back, then its
// page loads" the pair goes (1, 0), (2, 0), (0, 2), (1, 1), (1, 0). Forward stays enabled at the
// end because navigation-complete saw the allowance of 1 and download-complete changes no button.
const CounterCase counterCases[] = {
    {"start page loaded", {"start"}, 1, 0, false, false},
    {"one link", {"start", "load"}, 2, 0, true, false},
    {"back, then its page loads", {"start", "load", "back", "load"}, 1, 0, false, true},
    {"forward, then its page loads", {"start", "load", "back", "load", "forward", "load"}, 2, 0, true, false},
    {"return after links", {"start", "load", "load", "return"}, 0, 0, false, false},
    {"return after back", {"start", "load", "back", "load", "return"}, 0, 0, false, false},
    {"menu return", {"start", "load", "load", "menu return"}, 0, 0, false, false},
    {"a page of two frames", {"start", "before", "before", "before"}, 4, -3, true, false},
    {"back right after start goes negative", {"start", "back"}, -1, 2, false, true},
    {"repeated back", {"start", "load", "back", "back", "back"}, -4, 6, false, true},
};

TEST_F(MainWindow, CountersAndButtonsFollowTheTable)
{
    for (const CounterCase& c : counterCases) {
        SCOPED_TRACE(c.name);
        // Hidden first, because "start" shows the window, and a show while it is already visible
        // would neither read the page again nor bring the buttons in line with the cleared
        // counters.
        Form1->Hide();
        Navigation = {};
        for (const std::string& step : c.steps)
            act(step);
        EXPECT_EQ(Navigation.historyDepth, c.depth);
        EXPECT_EQ(Navigation.forwardAllowance, c.forward);
        EXPECT_EQ(Form1->BitBtn1->isEnabled(), c.backEnabled);
        EXPECT_EQ(Form1->BitBtn2->isEnabled(), c.forwardEnabled);
        EXPECT_TRUE(Form1->BitBtn3->isEnabled());
    }
    EXPECT_TRUE(errors.empty());
}

// Each handler starts from buttons set against their counters, so that a rule it applies, or fails to
// apply, shows.
struct HandlerCase {
    const char* name;
    std::string step;
    int32_t depthBefore, forwardBefore;
    bool backBefore, forwardButtonBefore;
    int32_t depth, forward;
    bool backEnabled, forwardEnabled;
};

// The Back rule enables its button at a depth of 2 or more, the Forward rule at an allowance above
// 0. In the first row (0, 5) becomes (1, 4): Back goes off by its rule, while Forward stays off
// although 4 would enable it, so its rule was not applied. From (5, -5) the Back handler gives (3,
// -3) and leaves Back off although 3 would enable it: it disables that button below 2 but does not
// enable it.
const HandlerCase handlerCases[] = {
    {"before-navigation applies the Back rule only", "before", 0, 5, true, false, 1, 4, false, false},
    {"before-navigation leaves Forward alone", "before", 1, 0, false, true, 2, -1, true, true},
    {"navigation-complete applies both rules", "complete", 3, 0, false, true, 3, 0, true, false},
    {"navigation-complete applies both rules the other way", "complete", 0, 2, true, false, 0, 2, false, true},
    {"download-complete changes no button", "download", 0, 3, true, true, 0, 0, true, true},
    {"download-complete leaves Back alone", "download", 5, 0, false, false, 5, 0, false, false},
    {"Back keeps Back while the depth stays 2 or more", "back", 5, -5, false, true, 3, -3, false, false},
    {"Back disables Back below 2 and applies the Forward rule", "back", 3, 0, true, false, 1, 2, false, true},
    {"Forward leaves an enabled Back alone", "forward", 1, 3, true, false, 1, 0, true, false},
    {"Forward leaves a disabled Back alone", "forward", 5, 3, false, true, 5, 0, false, false},
    {"showing applies both rules", "show", 3, 2, false, false, 3, 2, true, true},
    {"showing applies both rules the other way", "show", 0, 0, true, true, 0, 0, false, false},
    {"return applies both rules", "return", 3, 2, true, true, 0, 0, false, false},
    {"Результат поиска applies both rules", "search result", 3, -1, false, true, 2, 0, true, false},
    {"a search applies both rules", "search", 4, 3, false, true, 3, 0, true, false},
};

TEST_F(MainWindow, EachHandlerAppliesExactlyItsRules)
{
    writeFile(folder.file("plrlst.htm"), "");
    startAndLoad();
    for (const HandlerCase& c : handlerCases) {
        SCOPED_TRACE(c.name);
        Navigation = {c.depthBefore, c.forwardBefore};
        Form1->BitBtn1->setEnabled(c.backBefore);
        Form1->BitBtn2->setEnabled(c.forwardButtonBefore);
        if (c.step == "complete")
            view().fireNavigateComplete();
        else if (c.step == "download")
            view().fireDownloadComplete();
        else if (c.step == "show") {
            // Only a change from hidden to visible runs the handler for showing.
            Form1->Hide();
            Form1->Show();
        } else if (c.step == "search result")
            Form1->N12->Click();
        else if (c.step == "search") {
            Form1->N7->Click();
            Form4->BitBtn1->Click();
        } else
            act(c.step);
        EXPECT_EQ(Navigation.historyDepth, c.depth);
        EXPECT_EQ(Navigation.forwardAllowance, c.forward);
        EXPECT_EQ(Form1->BitBtn1->isEnabled(), c.backEnabled);
        EXPECT_EQ(Form1->BitBtn2->isEnabled(), c.forwardEnabled);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, AtStartOnlyTheMainWindowIsShownWithBothHistoryButtonsDisabled)
{
    startAndLoad();
    EXPECT_TRUE(Form1->isVisible());
    for (TForm* other : std::initializer_list<TForm*>{Form2, Form3, Form4, Form5, Form6})
        EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(Form1->BitBtn1->isEnabled());
    EXPECT_FALSE(Form1->BitBtn2->isEnabled());
    // The whole list is compared, so a second request at the start would fail as well.
    EXPECT_EQ(view().requests, std::vector<std::string>{"open " + folder.file("plrlst.htm")});
    EXPECT_EQ(Form1->Edit1->Text(), folder.path());
    // Asked relative to the window, so the field's own hidden state counts, not whether the window
    // is on the screen.
    EXPECT_FALSE(Form1->Edit1->isVisibleTo(Form1));
}

TEST_F(MainWindow, ShownItIsActiveWithTheFocusInTheView)
{
    startAndLoad();
    // The window system activates a shown window some time later, so the focus is read only after
    // that.
    ASSERT_TRUE(waitFor([] { return QApplication::activeWindow() == Form1; }));
    EXPECT_EQ(QApplication::focusWidget(), Form1->WebBrowser1->engine().widget());
}

// The view's keys and mouse buttons for Back and Forward press the buttons, and only enabled ones.
TEST_F(MainWindow, TheViewsHistoryRequestsPressOnlyEnabledButtons)
{
    startAndLoad();
    view().firePageLoad();
    // The depth is 2 here, so the first request presses Back and takes it to 0, which disables the
    // button; the second then finds it disabled and does nothing.
    view().fireBackRequested();
    view().fireBackRequested();
    EXPECT_EQ(view().requests.back(), "back");
    EXPECT_EQ(std::count(view().requests.begin(), view().requests.end(), "back"), 1);
    EXPECT_EQ(Navigation.historyDepth, 0);
    // Back left an allowance of 2, so the first request presses Forward, which sets it to 0 and
    // disables the button before the second.
    view().fireForwardRequested();
    view().fireForwardRequested();
    EXPECT_EQ(std::count(view().requests.begin(), view().requests.end(), "forward"), 1);
    EXPECT_EQ(Navigation.forwardAllowance, 0);
    EXPECT_FALSE(Form1->BitBtn2->isEnabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, ButtonsAskTheViewFirst)
{
    startAndLoad();
    view().firePageLoad();
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    // The page loaded after Back uses up the allowance but leaves Forward enabled, which the mouse
    // click below needs.
    view().firePageLoad();
    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    std::string start = "open " + folder.file("plrlst.htm");
    EXPECT_EQ(view().requests, (std::vector<std::string>{start, "back", "forward", start}));
}

TEST_F(MainWindow, AFailingViewEndsTheHandlerBeforeAnyCounterOrButton)
{
    // The handlers are called directly and not by a press, so the Error reaches the test; a press
    // hands it to the error box, as the next test shows.
    const std::pair<const char*, TNotifyEvent> handlers[] = {
        {"Назад", [](TObject*) { Form1->BitBtn1Click(nullptr); }},
        {"Вперёд", [](TObject*) { Form1->BitBtn2Click(nullptr); }},
        {"Вернуться в базу", [](TObject*) { Form1->BitBtn3Click(nullptr); }},
        {"menu Вернуться в базу", [](TObject*) { Form1->N5Click(nullptr); }},
        {"Результат поиска", [](TObject*) { Form1->N12Click(nullptr); }},
    };
    startAndLoad();
    for (const auto& [name, handler] : handlers) {
        SCOPED_TRACE(name);
        // None of the five handlers would leave the pair at (3, 2): Back would make it (1, 4),
        // Forward (3, 0), the two returns (0, 0) and the search result (2, 0). A handler that
        // counted before asking the view is therefore caught.
        setCounters(3, 2);
        const MainWindowState before = mainWindowState();
        view().failNext = "Unspecified error";
        EXPECT_THROW(handler(nullptr), Error);
        EXPECT_TRUE(mainWindowState() == before);
    }
}

TEST_F(MainWindow, AFailingViewReachesTheErrorBox)
{
    startAndLoad();
    view().firePageLoad();
    view().failNext = "Unspecified error";
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].caption, "Darnvik Pelora Browser");
    // The box adds the full stop to the view's message.
    EXPECT_EQ(errors[0].text, "Unspecified error.");
}

// When the view's page process ends, the box says how; the counters stay, and the next command opens its page.
TEST_F(MainWindow, AnEndedPageProcessIsReportedAndTheNextCommandOpensAgain)
{
    const struct {
        ProcessEnd how;
        int exitCode;
        const char* text;
    } cases[] = {
        {ProcessEnd::normal, 0, "The HTML view's page process ended (exit code 0); opening a page starts it again."},
        {ProcessEnd::abnormal, 1,
         "The HTML view's page process ended abnormally (exit code 1); opening a page starts it again."},
        {ProcessEnd::crashed, 11,
         "The HTML view's page process crashed (exit code 11); opening a page starts it again."},
        {ProcessEnd::killed, 9,
         "The HTML view's page process was killed (exit code 9); opening a page starts it again."},
    };
    startAndLoad();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, because the count of one error below is meant for this end alone.
        errors.clear();
        view().firePageLoad();
        const MainWindowState before = mainWindowState();
        view().fireProcessEnded(c.how, c.exitCode);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].caption, "Darnvik Pelora Browser");
        EXPECT_EQ(errors[0].text, c.text);
        EXPECT_TRUE(mainWindowState() == before);

        // The return sets both counters to 0 and the load after it makes the depth 1, as in
        // ordinary use; the error count stays at 1, so the recovery raises no box.
        QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(view().requests.back(), "open " + folder.file("plrlst.htm"));
        view().firePageLoad();
        EXPECT_EQ(Navigation.historyDepth, 1);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(MainWindow, ShowingAgainRereadsButKeepsTheCounters)
{
    startAndLoad();
    view().firePageLoad();
    Form1->Show();  // already visible: no second read
    EXPECT_EQ(view().requests.size(), 1u);
    Form1->Hide();
    Form1->Show();
    EXPECT_EQ(view().requests.size(), 2u);
    // No page load is fired after the second show, so the depth stays at 2: showing asks for the
    // page but counts nothing itself.
    EXPECT_EQ(Navigation.historyDepth, 2);
    EXPECT_TRUE(Form1->BitBtn1->isEnabled());
}

TEST_F(MainWindow, WhatToDoDoesNothing)
{
    startAndLoad();
    Form1->N9->Click();
    EXPECT_EQ(view().requests.size(), 1u);
    EXPECT_EQ(Navigation.historyDepth, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, MenuShowsTheOtherWindows)
{
    startAndLoad();
    Form1->N7->Click();
    EXPECT_TRUE(Form4->isVisible());
    // Unlike the search window, Form2 takes the place of the main window, which comes back when
    // Form2 is closed.
    Form1->N2->Click();
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form1->isVisible());
    Form2->Close();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(view().requests.size(), 2u);  // shown again: the start page once more
}

// Kept above the window it belongs to and minimised with it by the window manager.
TEST_F(MainWindow, EachWindowIsTransientForTheWindowItBelongsTo)
{
    startAndLoad();
    // Form2 is shown first: a window has no handle until it is created, and Form5 is compared with
    // the handle of Form2. For the same reason the loop shows each window before asking for its
    // own.
    Form1->N2->Click();
    const struct {
        TForm* window;
        TForm* owner;
    } cases[] = {{Form6, Form1}, {Form3, Form1}, {Form4, Form1}, {Form5, Form2}};
    for (const auto& c : cases) {
        c.window->Show();
        ASSERT_NE(c.window->windowHandle(), nullptr) << c.window->formClassName();
        EXPECT_EQ(c.window->windowHandle()->transientParent(), c.owner->windowHandle()) << c.window->formClassName();
        c.window->Hide();
    }
}

// Escape closes the about, search and clear windows, the last two as their "Отмена" and "Нет"; Enter in the
// query runs "Найти", and Enter on a focused button still presses that button.
TEST_F(MainWindow, EnterAndEscapeInTheSmallWindows)
{
    startAndLoad();
    writeFile(folder.file("plrlst.htm"), "<html>\r\n");
    for (TForm* window : std::initializer_list<TForm*>{Form6, Form3}) {
        bool closed = false;
        // Click() does not return while these two windows are open, so the key press is queued
        // beforehand and delivered by their modal loop. The result is noted before Hide(), after
        // which the window would look closed in any case.
        QTimer::singleShot(0, [window, &closed] {
            QTest::keyClick(window, Qt::Key_Escape);
            closed = !window->isVisible();
            window->Hide();  // ends the modal loop whatever the key did
        });
        window == Form6 ? Form1->N10->Click() : Form1->N4->Click();
        EXPECT_TRUE(closed) << window->formClassName();
    }
    EXPECT_EQ(readFile(folder.file("plrlst.htm")), "<html>\r\n") << "the clear window answered \"Нет\"";

    Form1->N7->Click();
    QTest::keyClick(Form4->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(Form4->isVisible());

    // Counted before the search window is opened, so that a search run by Enter on the wrong
    // button would show as one more request.
    const size_t requests = view().requests.size();
    Form1->N7->Click();
    Form4->BitBtn2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form4->BitBtn2, Qt::Key_Return);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(view().requests.size(), requests) << "Enter on \"Отмена\" searches nothing";

    Form1->N7->Click();
    Form4->Edit1->setText("html");
    QTest::keyClick(Form4->Edit1, Qt::Key_Return);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(view().requests.back(), "open " + folder.file("search.htm"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, MenuCaptions)
{
    auto caption = [](TMenuItem* item) { return item->Caption(); };
    EXPECT_EQ(caption(Form1->PeloraBrowser1), "Pelora Browser");
    std::vector<std::pair<TMenuItem*, QString>> items = {
        {Form1->N5, "Вернуться в базу"}, {Form1->N7, "Поиск в базе"}, {Form1->N12, "Результат поиска"},
        {Form1->N11, "Выход"},           {Form1->N1, "База"},         {Form1->N2, "Добавить номера"},
        {Form1->N4, "Очистить базу"},    {Form1->N8, "Помощь"},       {Form1->N9, "Что делать?"},
        {Form1->N10, "О программе..."}};
    for (auto& [item, text] : items)
        EXPECT_EQ(item->action()->text(), text);
    // A caption of "-" stands for a separator, and the menu's action must be one too, not an entry
    // that shows a dash.
    for (TMenuItem* separator : {Form1->N6, Form1->N3}) {
        EXPECT_EQ(separator->Caption(), "-");
        EXPECT_TRUE(separator->action()->isSeparator());
    }
    EXPECT_EQ(Form1->windowTitle(), "Darnvik Pelora Browser");
}

TEST_F(MainWindow, ClosingTheMainWindowEndsTheLoopWhileTheSearchWindowIsOpen)
{
    // Queued now and run once the loop below has started, since closing the main window has to end
    // a loop that is running.
    QTimer::singleShot(0, [] {
        Form1->N7->Click();
        Form1->N11->Click();
    });
    bool timedOut = false;
    QTimer guard;
    // Ends the loop after 10 seconds if closing does not, so that a failure is reported and the
    // suite does not hang.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    application->Run();
    EXPECT_FALSE(timedOut);
    // The search window is still open, so it was the closing of the main window that ended the
    // loop, not that of the last window.
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(errors.empty());
}

// The arguments are the values that follow the window's size. The left edges of the buttons, the
// width of the image and the top of Edit1 are written out here because they stay the same at
// either size.
void expectLayout(int viewW, int viewH, int buttonsTop, int imageLeft, int imageTop)
{
    EXPECT_EQ(Form1->WebBrowser1->Width(), viewW);
    EXPECT_EQ(Form1->WebBrowser1->Height(), viewH);
    EXPECT_EQ(Form1->WebBrowser1->Left(), 0);
    EXPECT_EQ(Form1->WebBrowser1->Top(), 0);
    for (TBitBtn* b : {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3})
        EXPECT_EQ(b->Top(), buttonsTop);
    EXPECT_EQ(Form1->BitBtn1->Left(), 0);
    EXPECT_EQ(Form1->BitBtn3->Left(), 104);
    EXPECT_EQ(Form1->BitBtn2->Left(), 216);
    EXPECT_EQ(Form1->Image1->Left(), imageLeft);
    EXPECT_EQ(Form1->Image1->Top(), imageTop);
    EXPECT_EQ(Form1->Image1->Width(), 33);
    EXPECT_EQ(Form1->Edit1->Top(), 360);
}

TEST_F(MainWindow, ResizeRuleOnTheNominalOuterSize)
{
    startAndLoad();
    // The outer size is 8 wider and 46 higher than the client area. The layout is reckoned from
    // the outer size: the view is 8 narrower and 83 lower, the buttons start 76 above the bottom,
    // and the image lies 50 from the right and 80 from the bottom. So 391 by 460 gives a view of
    // 383 by 377, and 600 by 500 one of 592 by 417.
    EXPECT_EQ(Form1->Width(), 391);
    EXPECT_EQ(Form1->Height(), 460);
    EXPECT_EQ(Form1->ClientWidth(), 383);
    EXPECT_EQ(Form1->ClientHeight(), 414);
    expectLayout(383, 377, 384, 341, 380);

    Form1->setWidth(600);
    Form1->setHeight(500);
    // The new size takes effect later than the calls that set it, so the layout is checked only
    // once the view has followed.
    ASSERT_TRUE(waitFor([] { return Form1->WebBrowser1->Width() == 592 && Form1->WebBrowser1->Height() == 417; }));
    expectLayout(592, 417, 424, 550, 420);
}

TEST_F(MainWindow, TheEmblemIsStretchedWithItsBottomLeftColourTransparent)
{
    const QPixmap& emblem = Form1->Image1->pixmap();
    ASSERT_FALSE(emblem.isNull());
    EXPECT_EQ(emblem.size(), QSize(123, 143));
    EXPECT_TRUE(Form1->Image1->Stretch());
    // Converted so that the pixels have an alpha value whatever the pixmap's own format. With 143
    // rows, (0, 142) is the bottom left corner, and (61, 71) is the middle of the picture.
    QImage image = emblem.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 142)), 0);
    EXPECT_EQ(qAlpha(image.pixel(61, 71)), 255);
}

}  // namespace
