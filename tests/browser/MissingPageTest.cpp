#include <gtest/gtest.h>

#include <QTest>
#include <QWebEngineView>

#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/Requirements.h"
#include "common/Screenshot.h"
#include "common/Wait.h"

namespace {

class MissingPageRealView : public BrowserFixture {
protected:
    MissingPageRealView() : BrowserFixture(true) {}
};

// The view's own page for a file that is not there speaks Russian. With PELORA_SCREENSHOT_DIR set, the main
// window showing it is saved as missing-page.png.
TEST_F(MissingPageRealView, TheViewsPageForAMissingFileIsInRussian)
{
    if (!russianEnginePagesInstalled())
        GTEST_SKIP() << "needs the HTML engine's Russian pages";
    writeConfiguration();  // the list page it names is not there
    Form1->Show();
    auto* view = Form1->WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    // The page's text, asked again until the view's own page is shown; each answer is awaited.
    QString text;
    ASSERT_TRUE(waitFor(
        [&] {
            bool answered = false;
            view->page()->toPlainText([&](const QString& shown) {
                text = shown;
                answered = true;
            });
            EXPECT_TRUE(waitFor([&] { return answered; }));
            return text.contains("ERR_FILE_NOT_FOUND");
        },
        20000))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Не удалось получить доступ к файлу"))) << text.toStdString();
    if (!savingForPeople())
        return;
    // Once the view has drawn the page's text.
    const QRect page(
        Form1->WebBrowser1->mapTo(Form1, QPoint(0, 0)) + Form1->geometry().topLeft() - Form1->frameGeometry().topLeft(),
        Form1->WebBrowser1->size());
    const QImage shot = shotWhen({Form1}, [&](const QImage& picture) {
        for (int y = page.top(); y <= page.bottom(); ++y)
            for (int x = page.left(); x <= page.right(); ++x)
                if (picture.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(saveForPeople(shot, "missing-page.png"));
}

}  // namespace
