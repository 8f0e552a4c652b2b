#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QWebEngineView>

#include "browser/IBrowser.h"
#include "common/RealViewFixture.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "platform/web/FindBar.h"

namespace {

// The reader's memory items, after the view's own.
std::vector<std::string> withMemoryItems(std::vector<std::string> items)
{
    items.insert(items.end(), {"-", "Добавить в закладки", "Закладки", "История", "Ночное чтение", "Кодировка"});
    return items;
}

class RealViewMenu : public RealView {
protected:
    // Asks for the view's menu at the point and waits for it.
    QMenu* menuAt(QPoint point)
    {
        QTest::mouseClick(pageWidget(), Qt::RightButton, {}, point);
        QMenu* menu = nullptr;
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. If no menu
        // comes, the result is null, so callers assert on it before they use it.
        EXPECT_TRUE(waitFor([&] { return (menu = shownMenu()) != nullptr; }));
        return menu;
    }

    static QMenu* shownMenu()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible())
                return menu;
        return nullptr;
    }

    // The items as the reader reads them, a separator as "-".
    static std::vector<std::string> items(QMenu& menu)
    {
        // Only texts are collected, so a disabled item reads the same as an enabled one.
        std::vector<std::string> texts;
        for (QAction* action : menu.actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().remove('&').toStdString());
        return texts;
    }

    // Closes the menu first, then triggers the action directly instead of clicking the item. The
    // first item with the text wins; if there is none, a failure is recorded but the test goes on.
    static void choose(QMenu& menu, const std::string& text)
    {
        for (QAction* action : menu.actions())
            if (action->text().remove('&').toStdString() == text) {
                menu.close();
                return action->trigger();
            }
        ADD_FAILURE() << "no item " << text;
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
};

// On a link the menu is Russian and holds only what works; the link's address is its file's. With
// PELORA_SCREENSHOT_DIR set, the window with the menu is saved as view-menu.png.
TEST_F(RealViewMenu, OnALinkOffersItsAddressAndNothingThatMovesTheView)
{
    Form1->Show();
    waitForPage();
    QMenu* menu = menuAt(centreOfFirstLink());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(items(*menu),
              withMemoryItems({"Выделить всё", "-", "Копировать адрес ссылки", "-", "Найти на странице", "Печать…"}));
    if (savingForPeople()) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    }
    ASSERT_NO_FATAL_FAILURE(saveForPeople(shotOf({Form1, menu}).toImage(), "view-menu.png"));

    choose(*menu, "Копировать адрес ссылки");
    EXPECT_EQ(clipboardText().toStdString(), fileAddress(folder.file("page2.htm")));
    expectState(1, 0, false, false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewMenu, WithASelectionCopiesIt)
{
    Form1->Show();
    waitForPage();
    evaluate("getSelection().selectAllChildren(document.body)");
    QMenu* menu = menuAt(QPoint(300, 200));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(items(*menu), withMemoryItems({"Копировать", "Выделить всё", "-", "Найти на странице", "Печать…"}));
    QGuiApplication::clipboard()->clear();
    choose(*menu, "Копировать");
    EXPECT_TRUE(waitFor([] { return clipboardText().contains(QString::fromUtf8("Далее")); }))
        << clipboardText().toStdString();
    EXPECT_TRUE(errors.empty());
}

// In a field of the page the engine's own editing items come in, in its Russian words.
TEST_F(RealViewMenu, InAFieldOffersItsEditing)
{
    writeFile(folder.file("plrlst.htm"), "<html><body style=\"margin:0\"><input id=\"field\" value=\"abc\" "
                                         "style=\"width:200px;height:40px\"></body></html>\r\n");
    Form1->Show();
    waitForPage();
    QMenu* menu = menuAt(QPoint(100, 20));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(items(*menu), withMemoryItems({"Вырезать", "Копировать", "Вставить", "Выделить всё", "-",
                                             "Найти на странице", "Печать…"}));
}

TEST_F(RealViewMenu, FindInThePageOpensTheFindBar)
{
    Form1->Show();
    waitForPage();
    QMenu* menu = menuAt(QPoint(300, 200));
    ASSERT_NE(menu, nullptr);
    choose(*menu, "Найти на странице");
    // findChild looks through all descendants and gives null when there is no bar, so the
    // assertion also covers a bar that was never created.
    auto* bar = Form1->WebBrowser1->findChild<FindBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
}

}  // namespace
