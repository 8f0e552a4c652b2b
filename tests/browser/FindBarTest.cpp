/*
 * Checks the find bar's result texts on their own, then the bar itself in the real view, on a
 * frameset whose frames hold three matches between them. The fixture writes the pages before the
 * window is shown; a test then opens the bar with Ctrl+F, types into its field and waits for the
 * label to show the count, because the search answers later than the key. The bar and its parts
 * are looked up by type under the view at each use.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWebEngineView>

#include "browser/IBrowser.h"
#include "common/RealViewFixture.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "platform/web/FindBar.h"

namespace {

// The last argument tells whether there is a text to look for: with one, finding nothing gives "0
// из 0"; without one, the result is blank.
TEST(FindResultText, CountsFromOneAmongAll)
{
    EXPECT_EQ(findResultText(2, 5, true).toStdString(), "2 из 5");
    EXPECT_EQ(findResultText(0, 0, true).toStdString(), "0 из 0");
    EXPECT_EQ(findResultText(0, 0, false).toStdString(), "");
}

TEST(SpokenFindResult, SaysTheCountInWordsAndNothingWithoutAText)
{
    EXPECT_EQ(spokenFindResult(2, 5, true).toStdString(), "Совпадение 2 из 5");
    EXPECT_EQ(spokenFindResult(0, 0, true).toStdString(), "Совпадений нет");
    EXPECT_EQ(spokenFindResult(0, 0, false).toStdString(), "");
}

// A frameset whose two frames hold one word in three spellings of its letter case, in windows-1251.
class RealViewFind : public RealView {
protected:
    void SetUp() override
    {
        RealView::SetUp();
        writeFile(folder.file("plrlst.htm"), "<html><frameset cols=\"150,*\"><frame src=\"left.htm\" name=\"left\">"
                                             "<frame src=\"right.htm\" name=\"main\"></frameset></html>\r\n");
        // "Новости" and "НОВОСТИ"; "новости" in the other frame.
        writeFile(folder.file("left.htm"), "<html><body>\xCD\xEE\xE2\xEE\xF1\xF2\xE8<br>\xCD\xCE\xC2\xCE\xD1\xD2\xC8"
                                           "</body></html>\r\n");
        writeFile(folder.file("right.htm"), "<html><body>\xED\xEE\xE2\xEE\xF1\xF2\xE8 of the week</body></html>\r\n");
    }

    FindBar* bar() { return Form1->WebBrowser1->findChild<FindBar*>(); }
    QString result() { return bar()->findChild<QLabel*>()->text(); }
    QLineEdit* text() { return bar()->findChild<QLineEdit*>(); }

    // Typed as a keyboard of the Russian layout gives the letters.
    void type(const QString& letters)
    {
        for (QChar letter : letters)
            QTest::sendKeyEvent(QTest::Click, text(), Qt::Key_unknown, QString(letter), {});
    }

    void expectResult(const char* shown)
    {
        EXPECT_TRUE(waitFor([&] { return result() == QString::fromUtf8(shown); })) << result().toStdString();
    }

    // A failed ASSERT in here leaves only this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void showFramesetAndOpenTheBar()
    {
        Form1->Show();
        waitForPage();
        // The frames load as documents of their own; a search begun before this one is complete
        // could miss its match.
        ASSERT_TRUE(waitFor([&] { return evaluate("frames['main'].document.readyState").toString() == "complete"; }));
        QTest::keyClick(pageWidget(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar()->isVisible());
    }
};

// With PELORA_SCREENSHOT_DIR set, the window with the bar and its marks is saved as find-bar.png.
TEST_F(RealViewFind, FindsACyrillicWordInEveryFrameWhateverItsCaseAndWrapsBothWays)
{
    ASSERT_NO_FATAL_FAILURE(showFramesetAndOpenTheBar());
    EXPECT_TRUE(text()->hasFocus());
    type(QString::fromUtf8("новости"));
    expectResult("1 из 3");
    if (savingForPeople()) {
        ASSERT_NO_FATAL_FAILURE(waitForPageDrawn());
    }
    ASSERT_NO_FATAL_FAILURE(saveForPeople(shotOf({Form1}).toImage(), "find-bar.png"));

    // The walk starts at match 1 of 3: three steps forward go to 2, to 3 and round to 1, one step
    // back goes round to 3, and F3 then repeats both directions.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    } steps[] = {
        {Qt::Key_Return, {}, "2 из 3"},
        {Qt::Key_Return, {}, "3 из 3"},
        {Qt::Key_Return, {}, "1 из 3"},
        {Qt::Key_Return, Qt::ShiftModifier, "3 из 3"},
        {Qt::Key_F3, Qt::ShiftModifier, "2 из 3"},
        {Qt::Key_F3, {}, "3 из 3"},
        {Qt::Key_F3, {}, "1 из 3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        QTest::keyClick(text(), step.key, step.modifiers);
        expectResult(step.shown);
    }
    // Added to the word still in the field, the letter makes a text that neither frame holds.
    type("x");
    expectResult("0 из 0");
    expectState(3, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewFind, EscapeClosesTheBarAndF3OpensItAgain)
{
    ASSERT_NO_FATAL_FAILURE(showFramesetAndOpenTheBar());
    type(QString::fromUtf8("новости"));
    expectResult("1 из 3");
    QTest::keyClick(text(), Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    // The keys must go back to the page, whichever of the two widgets takes them.
    EXPECT_TRUE(engineView()->hasFocus() || pageWidget()->hasFocus());

    QTest::keyClick(pageWidget(), Qt::Key_F3);
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(text()->text(), QString::fromUtf8("новости"));
    EXPECT_TRUE(text()->hasFocus());
}

// The bar lies in the view's own room, over no button, and leaves when the window is too small for it.
TEST_F(RealViewFind, TakesItsHeightFromTheViewAndHidesWhenItDoesNotFit)
{
    ASSERT_NO_FATAL_FAILURE(showFramesetAndOpenTheBar());
    // Both edges are taken in the window's coordinates, so that they can be compared with each
    // other and with the buttons.
    auto bottomOfBar = [&] { return bar()->mapTo(Form1, QPoint(0, bar()->height())).y(); };
    auto bottomOfView = [&] { return Form1->WebBrowser1->mapTo(Form1, QPoint(0, Form1->WebBrowser1->height())).y(); };
    EXPECT_EQ(bottomOfBar(), bottomOfView());
    EXPECT_LE(bottomOfBar(), Form1->BitBtn1->mapTo(Form1, QPoint(0, 0)).y());
    EXPECT_EQ(engineView()->height() + bar()->height(), Form1->WebBrowser1->height());

    Form1->setHeight(120);
    ASSERT_TRUE(waitFor([&] { return Form1->Height() == 120; }));
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(engineView()->height(), Form1->WebBrowser1->height());

    // Hiding for want of room does not close the bar: with the height back it shows again without
    // Ctrl+F.
    Form1->setHeight(460);
    ASSERT_TRUE(waitFor([&] { return Form1->Height() == 460; }));
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bottomOfBar(), bottomOfView());
}

}  // namespace
