#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "EditTestWindow.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "controls/acEdit.h"

namespace {

class EditMenu : public EditWindowFixture {};

// The context menu of a numeric edit, opened as a right click opens it, speaks Russian. With
// PELORA_SCREENSHOT_DIR set, the window with its open menu is saved as number-edit-menu.png.
TEST_F(EditMenu, TheContextMenuOfANumericEditIsInRussian)
{
    window.setClientWidth(340);
    window.setClientHeight(220);
    auto* edit = place<TacNumberEdit>(16, 12, 81, 21);
    edit->SetValue(1234);
    showWindow();
    edit->selectAll();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 10), edit->mapToGlobal(QPoint(20, 10)));
    QCoreApplication::sendEvent(edit, &click);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));

    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section('\t', 0, 0);
    EXPECT_EQ(texts.join(" | ").toStdString(),
              "&Отменить действие | &Повторить действие | &Вырезать | &Копировать | В&ставить | Удалить | "
              "Выделить всё");

    ASSERT_NO_FATAL_FAILURE(saveForPeople(shotOf({&window, menu}).toImage(), "number-edit-menu.png"));
    menu->close();
}

}  // namespace
