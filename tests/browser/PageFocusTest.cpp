#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QWebEngineView>
#include <filesystem>

#include "browser/IBrowser.h"
#include "common/PageLines.h"
#include "common/RealViewFixture.h"
#include "common/Wait.h"

namespace {

// The roles of the objects that a screen reader was told have the focus, in order.
std::vector<QAccessible::Role> focused;

void recordFocus(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus)
        return;
    if (QAccessibleInterface* node = event->accessibleInterface())
        focused.push_back(node->role());
}

// While a screen reader listens (a real accessibility bus; the offscreen platform has none), the page shown
// after a list-page link is what it is told has the focus.
class RealViewPageFocus : public RealView {
protected:
    void SetUp() override
    {
        RealView::SetUp();
        QAccessible::setActive(true);
        previous_ = QAccessible::installUpdateHandler(recordFocus);
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(previous_);
        QAccessible::setActive(false);
        RealView::TearDown();
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_F(RealViewPageFocus, TheScreenReaderIsToldTheArticleHasTheFocus)
{
    if (!waitFor([] { return QAccessible::isActive(); }, 3000))
        GTEST_SKIP() << "no screen reader bus to listen on this platform (offscreen)";
    const std::string article = folder.path() + "/pelora1/pub/news1.htm";
    std::filesystem::create_directories(folder.path() + "/pelora1/pub");
    writeFile(article, "<html><body><p>news</p></body></html>\r\n");
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n<a href=\"" + article +
                                             "\" target=\"main\"><font size=+0>News</font></a> <br>\r\n");
    Form1->Show();
    waitForPage();
    clickAt(centreOfFirstLink());
    focused.clear();
    waitForPage();
    ASSERT_EQ(shownUrl(), fileAddress(article));
    EXPECT_TRUE(waitFor([&] {
        return !focused.empty() &&
               (focused.back() == QAccessible::WebDocument || focused.back() == QAccessible::Document);
    })) << (focused.empty() ? -1 : static_cast<int>(focused.back()));
}

}  // namespace
