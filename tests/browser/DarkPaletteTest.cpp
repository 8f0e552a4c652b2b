#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/Screenshot.h"

namespace {

// A desktop with a dark palette gives the program's windows their colours: the toolkit's system colours
// are the application's palette.
class DarkDesktop : public BrowserFixture {
protected:
    void TearDown() override { QApplication::setPalette(light_); }
    QPalette light_ = QApplication::palette();
};

TEST_F(DarkDesktop, TheMainWindowFollowsTheDesktopsDarkPalette)
{
    QPalette dark = light_;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    QApplication::setPalette(dark);
    writeConfiguration();
    restart();
    startAndLoad();
    const QImage shown = shotOf({Form1}).toImage();
    // Beside the emblem, below the view: the window's own background.
    const QPoint background(Form1->width() - 60, Form1->height() - 10);
    EXPECT_LT(qGray(shown.pixel(background)), 100) << shown.pixelColor(background).name().toStdString();
}

}  // namespace
