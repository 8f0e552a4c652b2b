#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "EditTestWindow.h"
#include "controls/acEdit.h"

namespace {

class EditScreenshot : public EditWindowFixture {};

// With PELORA_SCREENSHOT_DIR set, writes a picture of a window with a numeric edit without and with its side
// button, for people to look at.
TEST_F(EditScreenshot, NumericEditWithoutAndWithItsButton)
{
    const QString folder = qEnvironmentVariable("PELORA_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "PELORA_SCREENSHOT_DIR is not set";

    window.setClientWidth(200);
    window.setClientHeight(72);
    auto* plain = place<TacNumberEdit>(16, 12, 81, 21);
    plain->SetValue(1234);
    auto* withButton = place<TacNumberEdit>(16, 40, 121, 21);
    withButton->Button().setVisible(true);
    withButton->SetKind(neHex);
    withButton->setText("123456789ABCDEF0123456");
    withButton->end(false);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QString path = QDir(folder).filePath("acNumberEdit.png");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage picture = window.centralWidget()->grab().toImage();
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
    // The button's face is not the edit's colour, and it lies inside the frame at the right.
    const QPoint buttonMiddle = withButton->geometry().topLeft() + withButton->buttonArea()->geometry().center();
    EXPECT_NE(picture.pixel(buttonMiddle), toQColor(clWindow).rgb());
}

}  // namespace
