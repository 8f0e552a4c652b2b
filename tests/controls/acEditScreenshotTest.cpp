#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <set>
#include <utility>

#include "EditTestWindow.h"
#include "common/Screenshot.h"
#include "controls/acEdit.h"
#include "controls/acSideButton.h"

namespace {

class EditScreenshot : public EditWindowFixture {};

using Pixel = std::pair<int, int>;

// The dark pixels of a part of a picture, relative to the part's first dark pixel, row by row.
std::set<Pixel> darkPixelsRelative(const QImage& picture, const QRect& part)
{
    std::set<Pixel> found;
    QPoint first(-1, -1);
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) >= 3 * 64)
                continue;
            if (first.x() < 0)
                first = QPoint(x, y);
            found.insert({x - first.x(), y - first.y()});
        }
    return found;
}

// A window with a numeric edit without and with its side button. With PELORA_SCREENSHOT_DIR set, the picture
// is also written for people to look at; from the project folder:
//   PELORA_SCREENSHOT_DIR=docs/screenshots build/test_controls --gtest_filter=EditScreenshot.*
// writes docs/screenshots/number-edit.png.
TEST_F(EditScreenshot, NumericEditWithoutAndWithItsButton)
{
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
    const QImage picture = window.centralWidget()->grab().toImage();

    ASSERT_NO_FATAL_FAILURE(saveForPeople(picture, "number-edit.png"));

    // Inside the button's raised frame only the ellipsis is dark: three 2 x 2 dots, one column apart.
    const TacSideButton* button = withButton->sideButton();
    const QRect face(button->mapTo(window.centralWidget(), QPoint(2, 2)), button->size() - QSize(4, 4));
    const std::set<Pixel> ellipsis = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0},
                                      {0, 1}, {1, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}};
    EXPECT_EQ(darkPixelsRelative(picture, face), ellipsis);
    EXPECT_TRUE(darkPixelsRelative(picture, plain->geometry().adjusted(60, 4, -2, -4)).empty())
        << "the edit without its button shows no dots at its right end";
}

}  // namespace
