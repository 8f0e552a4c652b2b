#include <gtest/gtest.h>

#include <QTest>
#include <QWebEngineView>

#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/BrowserFixture.h"
#include "common/Wait.h"
#include "platform/Error.h"

namespace {

class RealView : public BrowserFixture {
protected:
    RealView() : BrowserFixture(true) {}

    void SetUp() override
    {
        writeConfiguration();
        writeFile(folder.file("plrlst.htm"),
                  "<html>\r\n<body style=\"margin:0\">\r\n"
                  "<a id=\"next\" href=\"page2.htm\" style=\"display:block;width:200px;height:100px\">\xC4\xE0\xEB\xE5\xE5</a>\r\n");
        writeFile(folder.file("page2.htm"), "<html><body>page two</body></html>\r\n");
        auto record = [this](TNotifyEvent& slot, const char* name) {
            slot = [this, name, original = slot](TObject* sender) {
                events.push_back(name);
                original(sender);
            };
        };
        record(Form1->WebBrowser1->OnBeforeNavigate2, "before-navigation");
        record(Form1->WebBrowser1->OnNavigateComplete2, "navigation-complete");
        record(Form1->WebBrowser1->OnDownloadComplete, "download-complete");
    }

    // Waits until the view has finished one more page and its events have settled.
    void waitForPage()
    {
        size_t downloads = count("download-complete");
        ASSERT_TRUE(waitFor([&] { return count("download-complete") > downloads; }));
        QTest::qWait(200);
    }

    size_t count(const std::string& name) const { return std::count(events.begin(), events.end(), name); }

    void expectState(int32_t depth, int32_t forward, bool back, bool fwd)
    {
        EXPECT_EQ(Navigation.historyDepth, depth);
        EXPECT_EQ(Navigation.forwardAllowance, forward);
        EXPECT_EQ(Form1->BitBtn1->isEnabled(), back);
        EXPECT_EQ(Form1->BitBtn2->isEnabled(), fwd);
    }

    std::vector<std::string> events;
};

TEST_F(RealView, APlainPageReportsItsThreeEventsInOrder)
{
    Form1->Show();
    waitForPage();
    EXPECT_EQ(events, (std::vector<std::string>{"before-navigation", "navigation-complete", "download-complete"}));
    expectState(1, 0, false, false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealView, LinkBackAndForwardGiveTheCountersOfTheTable)
{
    Form1->Show();
    waitForPage();
    auto* view = Form1->WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitFor([&] { return view->focusProxy() != nullptr; }));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
    waitForPage();
    EXPECT_TRUE(view->url().toString().endsWith("page2.htm"));
    expectState(2, 0, true, false);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    waitForPage();
    expectState(1, 0, false, true);

    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    waitForPage();
    expectState(2, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealView, GoingBackWithoutHistoryIsAnUnspecifiedError)
{
    Form1->Show();
    waitForPage();
    try {
        Form1->BitBtn1->Click();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unspecified error");
    }
    expectState(1, 0, false, false);
}

}  // namespace
