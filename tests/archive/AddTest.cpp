/*
 * Drives the add-issues window (Form2), with the main window (Form1) and the progress window
 * (Form5) around it, through real imports into a list page on disk. Each test starts from a page
 * holding the header alone; most then write the left frames of some issues, set a range and press
 * BitBtn1. The page is compared with the exact text expected, so a block that is lost, doubled or
 * out of order shows. Other checks cover the state left in the windows, the navigation counters
 * and the errors the fixture gathers. The order of steps matters where input is queued, since it
 * must be waiting before the import begins.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTest>
#include <string>
#include <vector>

#include "archive/Add.h"
#include "archive/Progre.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/BrowserFixture.h"
#include "common/PageLines.h"
#include "common/QueuedInput.h"
#include "common/ScopedEnvironment.h"
#include "platform/files/Cp1251.h"

namespace {

// The page before any import: two lines, each ended by CR LF, that an import keeps and appends to.
const std::string kHeader = kHtml + "\r\n" + kBody + "\r\n";

// The text an import appends for an issue made by writeFrame: the centred heading, the frame's
// font line put between "<br> " and " <br>", and two lines of "<br>". The frame's html lines leave
// nothing in it.
std::string blockOf(int number)
{
    const std::string n = std::to_string(number);
    return "<center><font size=+3 color=\"#008080\">Pelora " + n + "</font></center>\r\n" +
           "<br> <font color=\"#800000\">Issue " + n + "</font> <br>\r\n<br>\r\n<br>\r\n";
}

// Takes a UTF-8 literal and gives the 8-bit text in which captions are held, so that the two can
// be compared byte for byte.
std::string utf8(const char* text) { return toAnsi(QString::fromUtf8(text)); }

// Records the bar's position each time the bar is painted and each time the progress window is shown.
class ProgressRecorder : public QObject {
public:
    // Two filters are needed: the paints go to the bar itself, the show event to the window around
    // it.
    ProgressRecorder()
    {
        Form5->ProgressBar1->installEventFilter(this);
        Form5->installEventFilter(this);
    }
    ~ProgressRecorder() override
    {
        Form5->ProgressBar1->removeEventFilter(this);
        Form5->removeEventFilter(this);
    }

    std::vector<int> painted, shown;
    std::vector<bool> busy;  // the busy pointer at each paint

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter runs before the widget handles its event, so the position recorded is the one
        // about to be drawn.
        if (watched == Form5->ProgressBar1 && event->type() == QEvent::Paint) {
            painted.push_back(Form5->ProgressBar1->Position());
            busy.push_back(busyPointerShown());
        }
        if (watched == Form5 && event->type() == QEvent::Show)
            shown.push_back(Form5->ProgressBar1->Position());
        // False lets the event go on to its widget; true would stop the very painting and showing
        // that are being recorded.
        return false;
    }
};

class AddTest : public BrowserFixture {
protected:
    // The configuration and the page are on disk before the browser starts and loads them.
    AddTest()
    {
        writeConfiguration();
        writeFile(listPage(), kHeader);
        startAndLoad();
    }

    std::string listPage() const { return folder.file("plrlst.htm"); }

    // Makes the one file of an issue that these imports read, pelora<number>/frame/left.htm. The
    // folder is made first, because writing the file needs it. An issue for which this is not
    // called counts as missing.
    void writeFrame(int number) const
    {
        const std::string issue = folder.file("pelora" + std::to_string(number) + "/frame");
        QDir().mkpath(QString::fromStdString(issue));
        writeFile(issue + "/left.htm",
                  "<html>\r\n<font color=\"#800000\">Issue " + std::to_string(number) + "</font>\r\n</html>\r\n");
    }

    // Sets the texts directly, without the keyboard, so a test can also give an empty number.
    static void setRange(const std::string& first, const std::string& last)
    {
        Form2->nm1->setText(first);
        Form2->nm2->setText(last);
    }
};

TEST_F(AddTest, ARangeTypedIntoTheWindowIsImportedAndTheMainWindowListsIt)
{
    for (int number = 3; number <= 5; ++number)
        writeFrame(number);
    // Counters other than 0 are needed here: the zeros expected below then show that the import
    // cleared them.
    setCounters(3, 2);
    Form1->N2->Click();
    ASSERT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form1->isVisible());

    // Each edit starts with "0". A digit typed after it replaces that zero, so the text becomes
    // "3" and not "03".
    for (auto [edit, digit] : {std::pair{Form2->nm1, "3"}, std::pair{Form2->nm2, "5"}}) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, digit);
    }
    ASSERT_EQ(Form2->nm1->Text(), "3");
    ASSERT_EQ(Form2->nm2->Text(), "5");
    // Made after the window has been opened and filled in, so it records just what the import
    // causes.
    ProgressRecorder progress;
    QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);

    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(3) + blockOf(4) + blockOf(5));
    EXPECT_EQ(Navigation.historyDepth, 0);
    EXPECT_EQ(Navigation.forwardAllowance, 0);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form2->BitBtn2->isEnabled());
    // With three issues the bar stands at a third, two thirds and the whole of 100, cut to whole
    // numbers: 33, 66, 100.
    EXPECT_EQ(Form5->ProgressBar1->Position(), 100);
    // Each change is painted while the import runs, without a turn of the loop; then the full-text index's
    // stage runs the bar from 0 again.
    EXPECT_EQ(progress.painted, (std::vector<int>{33, 66, 100, 0, 100}));
    // One showing serves both stages: the index's stage goes on in the window that is already
    // open.
    EXPECT_EQ(progress.shown, (std::vector<int>{0}));
    // The main window's buttons wait for it to be shown again.
    EXPECT_TRUE(Form1->BitBtn1->isEnabled());

    // A second import starts its bar at 0 again.
    setRange("4", "4");
    Form2->BitBtn1->click();
    EXPECT_EQ(progress.shown, (std::vector<int>{0, 0}));
    // Issue 4 is appended a second time: an import does not look for blocks the page already
    // holds.
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(3) + blockOf(4) + blockOf(5) + blockOf(4));

    QTest::mouseClick(Form2->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    // Leaving the window opens the list page again, which brings the new issues into view; the
    // main window's buttons are disabled once more with that request.
    EXPECT_EQ(view().requests.back(), "open " + listPage());
    EXPECT_FALSE(Form1->BitBtn1->isEnabled());
    EXPECT_FALSE(Form1->BitBtn2->isEnabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AddTest, InputGivenDuringAnImportIsDroppedAndADoubleClickImportsOnce)
{
    writeFrame(3);
    writeFrame(4);
    Form1->N2->Click();
    setRange("3", "4");
    const std::string once = kHeader + blockOf(3) + blockOf(4);
    ProgressRecorder progress;
    // The click and the key are queued before the click that starts the import, so both are
    // waiting when it begins.
    queueClick(Form2->BitBtn1);
    queueKey(Form2->nm2, Qt::Key_9, "9");
    QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    // Input that had been kept instead of dropped would arrive here: the click would append the
    // two blocks again and the key would change the "4".
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(listPage()), once);
    EXPECT_EQ(Form2->nm2->Text(), "4");
    // The two issues, then the indexing of their articles from 0 to 100: busy at every paint.
    EXPECT_EQ(progress.busy, (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(busyPointerShown());

    // The second click of a double click comes after the import has ended.
    writeFile(listPage(), kHeader);
    // The events below go to the native window, not to the button, so the point is given in the
    // window's coordinates and Qt finds the button under it.
    const QPoint button = Form2->BitBtn1->mapTo(Form2, Form2->BitBtn1->rect().center());
    QTest::mouseDClick(Form2->windowHandle(), Qt::LeftButton, {}, button);
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(listPage()), once);
    // A click of its own imports again.
    QTest::mouseClick(Form2->windowHandle(), Qt::LeftButton, {}, button);
    // The page was not reset after the double click, so this import adds its two blocks to those
    // already there.
    EXPECT_EQ(readFile(listPage()), once + blockOf(3) + blockOf(4));
    EXPECT_TRUE(errors.empty());
}

// No input at all reaches the windows while the import runs, not even the pointer's moves, which the busy
// scope lets pass: the progress window's first showing fetches its exposure and leaves input waiting.
TEST_F(AddTest, ThePointersMovesDuringAnImportReachTheWindowsAfterIt)
{
    writeFrame(3);
    writeFrame(4);
    Form1->N2->Click();
    setRange("3", "4");
    // Dates each move by the size of the page at that moment: a size below the final one means
    // that the move came before the import had ended.
    struct MoveWatch : QObject {
        std::string page;
        std::vector<size_t> pageSizes;  // the list page's size at each move
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseMove)
                pageSizes.push_back(readFile(page).size());
            return false;
        }
    } watch;
    watch.page = listPage();
    // Watches the native window, where the moves arrive before Qt passes them on to the widgets.
    Form2->windowHandle()->installEventFilter(&watch);
    queueMove(Form2->BitBtn1, QPoint(1, 1));
    queueMove(Form2->BitBtn1, QPoint(2, 2));
    QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    // No events are processed between the click and this line, so the moves counted are those
    // delivered before mouseClick returned.
    Form2->windowHandle()->removeEventFilter(&watch);
    const size_t whole = (kHeader + blockOf(3) + blockOf(4)).size();
    EXPECT_EQ(readFile(listPage()).size(), whole);
    // Guards the next check, which compares with as many copies of the size as there were moves
    // and would pass with none.
    ASSERT_FALSE(watch.pageSizes.empty()) << "the moves reached the window";
    EXPECT_EQ(watch.pageSizes, std::vector<size_t>(watch.pageSizes.size(), whole)) << "the moves came after the import";
}

// The window manager's close of the add-issues window, given while the import runs, still closes it once
// the import has ended, the page whole.
TEST_F(AddTest, TheWindowManagersCloseDuringAnImportClosesTheWindowAfterIt)
{
    writeFrame(3);
    writeFrame(4);
    Form1->N2->Click();
    setRange("3", "4");
    // The queue takes ownership of a posted event, so it is made with new and not deleted here. It
    // stays queued until events are next processed.
    QCoreApplication::postEvent(Form2->windowHandle(), new QCloseEvent);
    QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(3) + blockOf(4));
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(errors.empty());
}

// Issue 4 of the range 3 to 5 has no frame. The import stops there with the block of issue 3 kept,
// the bar at 33, and issue 5 not reached although its frame exists.
TEST_F(AddTest, AMissingIssueLeavesTheProgressWindowOpenUntilTheUserClosesIt)
{
    writeFrame(3);
    writeFrame(5);
    setCounters(3, 2);
    Form1->N2->Click();
    setRange("3", "5");
    Form2->BitBtn1->click();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Invalid filename.");
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(3));
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_EQ(Form5->ProgressBar1->Position(), 33);
    // The close button stays disabled as long as the progress window is open; closing that window
    // is what enables it again.
    EXPECT_FALSE(Form2->BitBtn2->isEnabled());
    // Both counters keep the values set above: a failed import does not clear them as a complete
    // one does.
    EXPECT_EQ(Navigation.historyDepth, 3);
    EXPECT_EQ(Navigation.forwardAllowance, 2);

    Form5->close();  // its close box
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form2->BitBtn2->isEnabled());
    // Closing it while "Закрыть" is enabled changes nothing.
    Form5->Show();
    Form5->close();
    EXPECT_TRUE(Form2->BitBtn2->isEnabled());

    // The import can be taken up again after a failure: the new block follows the one that the
    // failed run left on the page.
    setRange("5", "5");
    Form2->BitBtn1->click();
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(3) + blockOf(5));
    EXPECT_EQ(errors.size(), 1u);

    // The title bar closes the window as "Закрыть" does.
    Form2->close();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(view().requests.back(), "open " + listPage());
}

// Here the progress window is not closed first, so the add window has to close it along with
// itself.
TEST_F(AddTest, ClosingTheWindowClosesAProgressWindowLeftOpenByAFailedImport)
{
    writeFrame(3);
    Form1->N2->Click();
    setRange("3", "4");
    Form2->BitBtn1->click();
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_TRUE(Form5->isVisible());

    // Works although BitBtn2 is disabled at this point, since the title bar does not depend on the
    // button.
    Form2->close();  // its title bar
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    // The button must be usable again by the next time the window is opened.
    EXPECT_TRUE(Form2->BitBtn2->isEnabled());
}

// The main Return key and the keypad's Enter are different keys in Qt, so each is tried, one on
// either button.
TEST_F(AddTest, EnterPressesTheFocusedButton)
{
    writeFrame(3);
    Form1->N2->Click();
    setRange("3", "3");
    // Keyboard focus is set first because it is the focused button that Enter is to press.
    Form2->BitBtn1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->BitBtn1, Qt::Key_Return);
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(3));

    Form2->BitBtn2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->BitBtn2, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(errors.empty());
}

// Each case fails before a block is written. An invalid number is found before the progress window
// appears, a missing page after it, so only the latter leaves that window open and the close
// button disabled.
TEST_F(AddTest, FailuresBeforeTheFirstIssue)
{
    writeFrame(3);
    struct Case {
        const char* name;
        std::string first, last;
        bool removePage;
        std::string error;
        bool progressShown;
    };
    // The order counts: the last case removes the page and nothing writes it again, so a case that
    // needs the page has to stand before it.
    const std::vector<Case> cases = {
        {"empty last number", "3", "", false, "'' is not a valid integer value.", false},
        {"empty first number", "", "3", false, "'' is not a valid integer value.", false},
        {"no list page", "3", "3", true, "File not found.", true},
    };
    Form1->N2->Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        if (c.removePage)
            QFile::remove(QString::fromStdString(listPage()));
        setRange(c.first, c.last);
        Form2->BitBtn1->click();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text, c.error);
        EXPECT_EQ(Form5->isVisible(), c.progressShown);
        EXPECT_EQ(Form2->BitBtn2->isEnabled(), !c.progressShown);
        EXPECT_EQ(Form5->ProgressBar1->Position(), 0);
        // A page that does not exist reads as empty text here.
        EXPECT_EQ(readFile(listPage()), c.removePage ? "" : kHeader);
        // Puts the windows back for the next case: the progress window is hidden and the close
        // button enabled.
        Form5->close();
    }
    // Empty text alone could also mean an empty file, so this confirms that the failed import did
    // not create the page.
    EXPECT_FALSE(fileExists(listPage()));
}

// BitBtn3 copies the first number over the last and imports nothing itself. With 12 left in place
// the import would fail at issue 8, which has no frame.
TEST_F(AddTest, OneIssueButtonMakesTheRangeASingleIssue)
{
    writeFrame(7);
    Form1->N2->Click();
    setRange("7", "12");
    Form2->BitBtn3->click();
    EXPECT_EQ(Form2->nm2->Text(), "7");
    EXPECT_EQ(readFile(listPage()), kHeader);
    Form2->BitBtn1->click();
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(7));
    EXPECT_TRUE(errors.empty());
}

// The issue lies below discs/one, not beside the page, so the import finds it only through the
// folder chosen in the list.
TEST_F(AddTest, TheFolderListGivesTheArchiveRoot)
{
    QDir().mkpath(QString::fromStdString(folder.file("discs/one/pelora7/frame")));
    // The link is relative to the frame folder: "../pub/a.htm" seen from pelora7/frame is
    // pelora7/pub/a.htm, which the page must give with its full path.
    writeFile(folder.file("discs/one/pelora7/frame/left.htm"), "<a href=\"../pub/a.htm\">a</a>\r\n");
    Form1->N2->Click();
    EXPECT_EQ(Form2->dl1->Directory(), folder.path());
    Form2->dl1->setDirectory(folder.file("discs/one"));
    // Choosing a folder also moves the program's current folder, yet the blocks still go to the
    // list page in its old place.
    EXPECT_EQ(currentFolder(), folder.file("discs/one"));
    setRange("7", "7");
    Form2->BitBtn1->click();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(readFile(listPage()), kHeader + "<center><font size=+3 color=\"#008080\">Pelora 7</font></center>\r\n" +
                                        "<a href=\"" + folder.path() + "/discs/one/pelora7/pub/a.htm\">a</a> <br>\r\n" +
                                        "<br>\r\n<br>\r\n");

    // Choosing a drive moves the folder list to its root; the root file system is always listed first.
    ASSERT_FALSE(Form2->DriveComboBox1->volumes().empty());
    EXPECT_EQ(Form2->DriveComboBox1->volumes()[0].root, "/");
    Form2->DriveComboBox1->chooseVolume(0);
    EXPECT_EQ(Form2->dl1->Directory(), "/");
    EXPECT_EQ(currentFolder(), "/");
}

// The figures of the add window's table, then of the progress window's.
TEST_F(AddTest, WindowsHaveTheirControlsInPlace)
{
    EXPECT_EQ(Form2->Caption(), utf8("Добавление новых номеров в базу \"Darnvik Pelora Browser\""));
    EXPECT_EQ(Form2->BorderStyle(), bsToolWindow);
    EXPECT_EQ(Form2->Position(), poScreenCenter);
    EXPECT_EQ(Form2->ClientWidth(), 585);
    EXPECT_EQ(Form2->ClientHeight(), 315);
    EXPECT_EQ(Form2->Font().Name(), "MS Sans Serif");

    // A label's face: name, height, style and colour; none stated for the other controls.
    struct Face {
        // A null name marks a control whose font is not checked.
        const char* name = nullptr;
        int height = 0;
        TFontStyles style = 0;
        TColor color = clWindowText;
    };
    // A style is a set of bits, one for each font style, so bold and italic are joined with a
    // bitwise or.
    const Face heading{"Courier New", -16, (1 << fsBold) | (1 << fsItalic), clWindowText};
    const struct {
        const char* name;
        TControl* control;
        std::string text;
        const char* expected;  // null where the table gives no text
        QRect place;
        Face face;
    } table[] = {
        {"DriveComboBox1", Form2->DriveComboBox1, {}, nullptr, {8, 0, 153, 19}, {}},
        {"dl1", Form2->dl1, {}, nullptr, {8, 24, 385, 289}, {}},
        {"Label4",
         Form2->Label4,
         Form2->Label4->Caption(),
         "Darnvik SOFT",
         {480, 0, 93, 16},
         {"MS Sans Serif", -13, 1 << fsBold, clMaroon}},
        {"Label1", Form2->Label1, Form2->Label1->Caption(), "Добавить номера:", {400, 32, 160, 19}, heading},
        {"Label2", Form2->Label2, Form2->Label2->Caption(), "С:", {400, 56, 20, 19}, heading},
        {"nm1", Form2->nm1, Form2->nm1->Text(), "0", {432, 56, 41, 21}, {}},
        {"Label3", Form2->Label3, Form2->Label3->Caption(), "По:", {488, 56, 30, 19}, heading},
        {"nm2", Form2->nm2, Form2->nm2->Text(), "0", {536, 56, 41, 21}, {}},
        {"BitBtn3", Form2->BitBtn3, Form2->BitBtn3->Caption(), "Добавить один номер", {400, 88, 177, 17}, {}},
        {"BitBtn1", Form2->BitBtn1, Form2->BitBtn1->Caption(), "Добавить", {400, 120, 89, 25}, {}},
        {"BitBtn2", Form2->BitBtn2, Form2->BitBtn2->Caption(), "Закрыть", {496, 120, 89, 25}, {}},
        {"Image1", Form2->Image1, {}, nullptr, {432, 152, 129, 145}, {}},
        {"Label5", Form2->Label5, {}, nullptr, {472, 296, 108, 14}, {"Arial", -11, 1 << fsItalic, clMaroon}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Controls without a stated text are compared by place alone.
        if (row.expected) {
            EXPECT_EQ(row.text, utf8(row.expected));
        }
        EXPECT_EQ(QRect(row.control->Left(), row.control->Top(), row.control->Width(), row.control->Height()),
                  row.place);
        if (row.face.name) {
            EXPECT_EQ(row.control->Font().Name(), row.face.name);
            EXPECT_EQ(row.control->Font().Height(), row.face.height);
            EXPECT_EQ(row.control->Font().Style(), row.face.style);
            EXPECT_EQ(row.control->Font().Color(), row.face.color);
        }
    }
    for (TLabel* label : {Form2->Label1, Form2->Label2, Form2->Label3})
        EXPECT_EQ(label->Font().Charset(), 204);
    EXPECT_FALSE(Form2->Label5->Caption().empty());
    EXPECT_TRUE(Form2->Label5->Transparent());
    // A MaxValue of 0 sets no upper limit: the tests above enter larger numbers and get them back.
    for (TacNumberEdit* edit : {Form2->nm1, Form2->nm2}) {
        EXPECT_EQ(edit->Kind(), neDec);
        EXPECT_EQ(edit->MaxValue(), 0);
        EXPECT_FALSE(edit->Button().Visible());
    }
    EXPECT_EQ(Form2->dl1->ItemHeight(), 16);
    EXPECT_EQ(Form2->DriveComboBox1->dirList(), Form2->dl1);
    EXPECT_FALSE(Form2->Image1->Stretch());
    EXPECT_TRUE(Form2->Image1->Transparent());
    EXPECT_EQ(Form2->Image1->pixmap().size(), pictureResource("EMBLEM").size());
    EXPECT_FALSE(Form2->Memo1->Visible());

    // Tab order: dl1, BitBtn1, DriveComboBox1, nm1, nm2, (the memo has no window), BitBtn2, BitBtn3.
    const std::vector<QWidget*> order = {Form2->dl1, Form2->BitBtn1, Form2->DriveComboBox1, Form2->nm1,
                                         Form2->nm2, Form2->BitBtn2, Form2->BitBtn3};
    // Checks each stop against the one before it. The focus chain also holds widgets that take no
    // focus, such as labels, so these are passed over before comparing.
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i]) << "after tab stop " << i - 1;
    }

    auto place = [](TControl* c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); };
    EXPECT_EQ(Form5->Caption(), utf8("Обновление базы"));
    EXPECT_EQ(Form5->BorderStyle(), bsToolWindow);
    EXPECT_EQ(Form5->Position(), poDesktopCenter);
    EXPECT_EQ(Form5->ClientWidth(), 225);
    EXPECT_EQ(Form5->ClientHeight(), 32);
    EXPECT_EQ(place(Form5->ProgressBar1), QRect(24, 8, 177, 16));
    EXPECT_EQ(Form5->ProgressBar1->Min(), 0);
    EXPECT_EQ(Form5->ProgressBar1->Max(), 100);
    EXPECT_TRUE(Form5->ProgressBar1->Smooth());
    EXPECT_EQ(Form5->ProgressBar1->Step(), 1);
}

// The position is read back, so the limits apply to the stored value and not just to the drawing:
// -5 becomes 0 and 150 becomes 100, while values from 0 to 100 stay as set.
TEST_F(AddTest, TheBarNeverShowsBeyondItsEnds)
{
    TProgressBar& bar = *Form5->ProgressBar1;
    for (auto [set, shown] : std::vector<std::pair<int, int>>{{-5, 0}, {42, 42}, {150, 100}, {100, 100}, {0, 0}}) {
        bar.setPosition(set);
        EXPECT_EQ(bar.Position(), shown) << set;
    }
}

// The import succeeds whatever becomes of the index after it: here no folder can hold the index (its name
// is taken by a file, and the cache folder's by another), and the window returns to its state after an import.
TEST_F(AddTest, AnIndexThatCannotBeMadeLeavesTheWindowAsAfterAnImport)
{
    writeFrame(3);
    // A file of this name keeps a folder from being made there; the file "cache" does the same for
    // any folder below it.
    writeFile(folder.file("plrindex"), "");
    writeFile(folder.file("cache"), "");
    // Lives to the end of the test, so the variable has its value while the import runs.
    ScopedEnvironment environment;
    environment.set("XDG_CACHE_HOME", QByteArray::fromStdString(folder.file("cache")));
    Form1->N2->Click();
    setRange("3", "3");
    Form2->BitBtn1->click();
    EXPECT_EQ(readFile(listPage()), kHeader + blockOf(3));
    // The index's failure is not reported to the user, and the window closes its progress as after
    // a full success.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form2->BitBtn2->isEnabled());
}

}  // namespace
