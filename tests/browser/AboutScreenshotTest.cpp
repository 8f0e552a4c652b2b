/*
 * Opens the about window from the main window's menu and saves two pictures of it, first with the
 * pointer away from it and then with the first link hovered. Without a target folder the test is
 * skipped.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <QTimer>

#include "browser/About.h"
#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/FakeShell.h"
#include "common/Screenshot.h"
#include "common/Wait.h"

// Screenshots for people to look at, taken when PELORA_SCREENSHOT_DIR names a folder for them: the about
// window as it opens, and with the pointer over its web link.
namespace {

class AboutScreenshot : public BrowserFixture {
protected:
    void SetUp() override
    {
        directory_ = qEnvironmentVariable("PELORA_SCREENSHOT_DIR");
        // GTEST_SKIP returns from here, so no configuration is written and the test body does not
        // run.
        if (directory_.isEmpty())
            GTEST_SKIP() << "PELORA_SCREENSHOT_DIR names the folder for screenshots";
        writeConfiguration();
    }

    void save(const QString& name)
    {
        ASSERT_TRUE(awaitOnScreen({Form6}));
        const QPixmap shot = shotOf({Form6});
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(directory_ + "/" + name)) << (directory_ + "/" + name).toStdString();
    }

    ShellRecorder shell;

private:
    QString directory_;
};

TEST_F(AboutScreenshot, NormalAndWithThePointerOverTheWebLink)
{
    startAndLoad();
    // Queued before the click below, because the modal window holds that click until it closes;
    // the steps run from the window's own event loop.
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form6));
        // 40 pixels beyond the corner, so that no link is drawn hovered.
        QCursor::setPos(Form6->frameGeometry().bottomRight() + QPoint(40, 40));
        save("about.png");
        QCursor::setPos(Form6->acURLLabel1->mapToGlobal(QPoint(20, 5)));
        EXPECT_TRUE(waitFor([] { return Form6->acURLLabel1->Hover(); }, 3000));
        save("about-hover.png");
        Form6->Close();
    });
    Form1->N10->Click();
    EXPECT_TRUE(shell.requests.empty());
}

}  // namespace
