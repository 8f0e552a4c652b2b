/*
 * Drives the main window's menu bar by keyboard alone and checks the selected title, the open menu
 * and the search form that result. The fixture loads the page and waits for the window before each
 * test. Keys are then sent to whichever widget would receive them at that moment, so one sequence
 * can pass from page to bar to popup. Selection is checked both by the bar's active action and by
 * the pixels drawn.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "search/Finder.h"

namespace {

class MenuBar : public BrowserFixture {
protected:
    void SetUp() override
    {
        writeConfiguration();
        startAndLoad();
        // A fatal failure here keeps the test body from running, so no key is sent to a window not
        // yet shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }

    // Keys go where the user's keys would: to an open menu, else to the focused control.
    static QWidget* keyTarget()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget() ? QApplication::focusWidget() : Form1;
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(), key, modifiers);
    }
    static void altAlone()
    {
        // Looked up once, so that press and release reach the same widget even if the press moves
        // the focus.
        QWidget* target = keyTarget();
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
    }

    static QMenuBar* bar() { return Form1->menuBar(); }
    static QAction* firstTitle() { return bar()->actions().front(); }

    // Pixels of the highlight colour where the first title is drawn.
    static int highlightedPixelsOfFirstTitle()
    {
        const QImage picture = bar()->grab().toImage();
        const QRect title = bar()->actionGeometry(firstTitle());
        const QColor highlight = bar()->palette().color(QPalette::Highlight);
        // Only exact matches count, so a title's smoothed letter edges are left out. QRect's
        // bottom and right are inside the rectangle, hence <=.
        int count = 0;
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                if (picture.pixelColor(x, y) == highlight)
                    ++count;
        return count;
    }
};

TEST_F(MenuBar, F10SelectsTheFirstTitleAndDownDownEnterOpensTheSearch)
{
    press(Qt::Key_F10);
    EXPECT_EQ(bar()->activeAction(), firstTitle());
    EXPECT_TRUE(bar()->hasFocus());
    EXPECT_FALSE(QApplication::activePopupWidget());  // selected, not opened

    press(Qt::Key_Down);
    // Without an open popup the next keys would go to the focused control instead.
    ASSERT_TRUE(QApplication::activePopupWidget());
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(MenuBar, AltAloneSelectsTheFirstTitleVisiblyAndAgainLeavesIt)
{
    EXPECT_EQ(highlightedPixelsOfFirstTitle(), 0);
    altAlone();
    EXPECT_EQ(bar()->activeAction(), firstTitle());
    EXPECT_GT(highlightedPixelsOfFirstTitle(), 100);
    altAlone();
    EXPECT_EQ(bar()->activeAction(), nullptr);
    EXPECT_EQ(highlightedPixelsOfFirstTitle(), 0);

    // F10 leaves it too.
    press(Qt::Key_F10);
    EXPECT_GT(highlightedPixelsOfFirstTitle(), 100);
    press(Qt::Key_F10);
    EXPECT_EQ(bar()->activeAction(), nullptr);

    // Both rounds above ended with nothing selected, so this Alt selects again.
    altAlone();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // The keypad's Enter is a different key code from the Return used above.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(Form4->isVisible());
}

TEST_F(MenuBar, TitlesHaveTheFontOfTheItems)
{
    for (QAction* title : bar()->actions()) {
        ASSERT_TRUE(title->menu());
        // QFontInfo tells the font really used, where QFont tells only the one requested.
        const QFontInfo titleFont(bar()->font()), itemFont(title->menu()->font());
        EXPECT_EQ(titleFont.family().toStdString(), itemFont.family().toStdString());
        EXPECT_EQ(titleFont.pixelSize(), itemFont.pixelSize());
        EXPECT_EQ(titleFont.weight(), itemFont.weight());
    }
}

}  // namespace
