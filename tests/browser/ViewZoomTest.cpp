/*
 * Drives zooming in the real HTML view by keys and wheel, and checks the page's layout, the view's
 * factor and the kept value against one percentage. The parameterised test runs a table of inputs,
 * each from a fresh start at 100 percent. Further tests follow the zoom across pages and a
 * restart, and feed the zoom file odd contents. The last one uses the scripted view instead,
 * because it only needs a zoom change to be announced while the file cannot be written.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWebEngineView>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <functional>

#include "browser/IBrowser.h"
#include "browser/ViewZoom.h"
#include "common/PageLines.h"
#include "common/RealViewFixture.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "search/Finder.h"

namespace {

// The fixture points XDG_CONFIG_HOME at this config folder, so the reader's own settings stay
// untouched.
std::string zoomFile(const TempFolder& folder) { return folder.file("config") + "/pelora-reader/zoom"; }

// What the reader does to zoom, over the page.
struct ZoomInput {
    const char* name;
    std::function<void(QWidget* page)> act;
    // The zoom expected after act, starting from 100.
    int percent;
};

// Sends a Ctrl+wheel event straight to the page widget. The turn is in eighths of a degree, as Qt
// counts it: 120 is one notch of a common mouse, and a positive turn is away from the user.
void wheel(QWidget* page, int turn)
{
    QWheelEvent event(QPointF(50, 150), page->mapToGlobal(QPointF(50, 150)), {}, QPoint(0, turn), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(page, &event);
}

// Two half notches of -60 add up to -120, a single step down to 90, so partial turns must be
// accumulated rather than dropped or counted as a step each. The last input goes 100, 110, 125 and
// back to 100.
const ZoomInput zoomInputs[] = {
    {"CtrlPlus", [](QWidget* page) { QTest::keyClick(page, Qt::Key_Plus, Qt::ControlModifier); }, 110},
    {"CtrlEqual", [](QWidget* page) { QTest::keyClick(page, Qt::Key_Equal, Qt::ControlModifier); }, 110},
    {"CtrlMinus", [](QWidget* page) { QTest::keyClick(page, Qt::Key_Minus, Qt::ControlModifier); }, 90},
    {"CtrlWheelUp", [](QWidget* page) { wheel(page, 120); }, 110},
    {"CtrlWheelDownInHalfNotches", [](QWidget* page) { wheel(page, -60), wheel(page, -60); }, 90},
    {"CtrlZeroAfterTwoSteps",
     [](QWidget* page) {
         QTest::keyClick(page, Qt::Key_Plus, Qt::ControlModifier);
         QTest::keyClick(page, Qt::Key_Plus, Qt::ControlModifier);
         QTest::keyClick(page, Qt::Key_0, Qt::ControlModifier);
     },
     100},
};

// GoogleTest finds this by argument-dependent lookup and prints the input's name in a failure
// instead of the struct's bytes.
void PrintTo(const ZoomInput& input, std::ostream* out) { *out << input.name; }

class RealViewZoom : public RealView {
protected:
    // A list page as the import writes it, its first link to page2.htm.
    void SetUp() override
    {
        // The base comes first; the list page is then written before a test shows the window, so
        // the first load already finds it.
        RealView::SetUp();
        auto link = [](const std::string& href, const std::string& title) {
            return "<a href=\"" + href + "\" target=\"main\"><font size=+0>" + title + "</font></a> <br>";
        };
        writeFile(folder.file("plrlst.htm"),
                  pageOf({kHtml, kBody, kHeading7,
                          "<br> <font color=\"#800000\"><b>\xCD\xEE\xE2\xEE\xF1\xF2\xE8</b></font> <br>",
                          link("page2.htm", "\xC4\xE0\xEB\xE5\xE5: \xEF\xEE\xE4\xF0\xEE\xE1\xED\xEE\xF1\xF2\xE8"),
                          link("page3.htm", "\xC0\xF0\xF5\xE8\xE2 \xED\xEE\xEC\xE5\xF0\xE0"), kBr, kBr}));
    }

    // The zoom the page itself is laid out with.
    double pageZoom() { return evaluate("window.devicePixelRatio").toDouble(); }

    // The engine lays the page out again asynchronously, so the page's ratio is polled, with a
    // tolerance for rounding. That ratio also includes the screen's own scale, so the check holds
    // only on a screen with scale 1.
    void expectZoom(int percent)
    {
        EXPECT_TRUE(waitFor([&] { return std::abs(pageZoom() - percent / 100.0) < 0.001; })) << pageZoom();
        EXPECT_DOUBLE_EQ(engineView()->zoomFactor(), percent / 100.0);
    }
};

class RealViewZoomInput : public RealViewZoom, public ::testing::WithParamInterface<ZoomInput> {};

TEST_P(RealViewZoomInput, ZoomsThePageInSteps)
{
    Form1->Show();
    waitForPage();
    GetParam().act(pageWidget());
    expectZoom(GetParam().percent);
    EXPECT_EQ(keptZoom(), GetParam().percent);
    expectState(1, 0, false, false);
    EXPECT_TRUE(errors.empty());
}

// The input's name becomes the test's suffix, so it may hold only letters and digits here.
INSTANTIATE_TEST_SUITE_P(Inputs, RealViewZoomInput, ::testing::ValuesIn(zoomInputs),
                         [](const ::testing::TestParamInfo<ZoomInput>& info) { return std::string(info.param.name); });

// The zoom holds for the pages that follow, a search page among them, and for the next run. With
// PELORA_SCREENSHOT_DIR set, the zoomed search page is saved as zoomed-page.png.
TEST_F(RealViewZoom, HoldsForTheFollowingPagesAndTheNextRun)
{
    Form1->Show();
    waitForPage();
    QTest::keyClick(pageWidget(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(pageWidget(), Qt::Key_Plus, Qt::ControlModifier);
    // The steps are not even: two of them lead from 100 to 110 and then 125, not 120.
    expectZoom(125);

    // The page's own coordinates, zoomed.
    clickAt(centreOfFirstLink() * 1.25);
    waitForPage();
    ASSERT_EQ(shownUrl(), fileAddress(folder.file("page2.htm")));
    expectZoom(125);

    Form1->N7->Click();
    Form4->Edit1->setText("\xE4\xE0\xEB\xE5\xE5");
    Form4->BitBtn1->click();
    waitForPage();
    ASSERT_EQ(shownUrl(), fileAddress(folder.file("search.htm")));
    expectZoom(125);
    // Waiting for the page to be drawn matters only for the picture, so an ordinary run skips it.
    if (savingForPeople()) {
        ASSERT_NO_FATAL_FAILURE(waitForPageDrawn());
    }
    ASSERT_NO_FATAL_FAILURE(saveForPeople(shotOf({Form1}).toImage(), "zoomed-page.png"));

    // The program is started anew, so the 125 expected below must come from what the first run
    // kept.
    restartProgram();
    Form1->Show();
    waitForPage();
    ASSERT_EQ(shownUrl(), fileAddress(folder.file("plrlst.htm")));
    expectZoom(125);
    EXPECT_TRUE(errors.empty());
}

// What the file holds, as a hand or a crash may have left it.
TEST_F(RealViewZoom, AKeptZoomIsReadWithinTheRange)
{
    // Surrounding white space and either line ending are accepted. Numbers outside 25 to 500 are
    // brought to the nearer limit (1000 gives 500, 5 gives 25), while text without a number and an
    // empty file give 100.
    const struct {
        const char* content;
        int percent;
    } cases[] = {{"150\n", 150}, {"  80\r\n", 80}, {"1000\n", 500}, {"5\n", 25}, {"big\n", 100}, {"", 100}};
    // The test writes the file before any zoom has been kept, so it makes the folder itself.
    std::filesystem::create_directories(folder.file("config") + "/pelora-reader");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(zoomFile(folder), c.content);
        EXPECT_EQ(keptZoom(), c.percent);
    }
    // A missing file counts as 100 too, as on a first run.
    std::filesystem::remove(zoomFile(folder));
    EXPECT_EQ(keptZoom(), 100);
}

class ZoomKeeping : public BrowserFixture {};

// A zoom that cannot be kept goes to the error box, and the view keeps it for this run.
TEST_F(ZoomKeeping, AZoomThatCannotBeWrittenIsReported)
{
    writeConfiguration();
    // A plain file takes the folder's name, so the zoom's path cannot be created below it.
    writeFile(folder.file("config"), "a file where the folder would be");
    startAndLoad();
    view().fireZoomChanged(110);
    // An assertion rather than an expectation, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Cannot create file " + folder.file("config") + "/pelora-reader/zoom.");
    EXPECT_EQ(Form1->WebBrowser1->Zoom(), 110);
}

}  // namespace
