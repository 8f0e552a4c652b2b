/*
 * Drives the window that empties the list page, by its Yes and No buttons, its close box and the
 * main window's menu, and checks the page's bytes, the requests made to the view, the navigation
 * counters and the recorded errors. The fixture writes the configuration first, then starts the
 * browser, so a test begins with a loaded main window and a temporary archive folder. Most tests
 * put a filled page in that folder, answer the window and compare the page with the bare header.
 * One test forks a second process, because a lock held by another writer is what it is about.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/rules/ClearList.h"
#include "archive/Clearb.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/BrowserFixture.h"
#include "common/LockWaiter.h"
#include "common/PageLines.h"
#include "common/QueuedInput.h"
#include "platform/files/Cp1251.h"

namespace {

const std::string kEmptyListPage = kPageHeader;
// Header plus one block without body lines, so a clear that did nothing leaves other bytes than
// the empty page.
const std::string kFullListPage =
    kEmptyListPage + "<center><font size=+3 color=\"#008080\">Pelora 7</font></center>\r\n<br>\r\n<br>\r\n";

class ClearTest : public BrowserFixture {
protected:
    ClearTest()
    {
        writeConfiguration();
        startAndLoad();
    }

    std::string listPage() const { return folder.file("plrlst.htm"); }
};

TEST_F(ClearTest, YesFromTheMenuEmptiesTheListPageAndReturnsToIt)
{
    writeFile(listPage(), kFullListPage);
    setCounters(3, 2);  // as after a few pages: Back and Forward enabled
    // The window is modal: answer it from inside its loop.
    QTimer::singleShot(0, [] { Form3->BitBtn1->click(); });
    // Does not return until the modal window is closed, so the timer has to be set before this
    // call; it fires once the window's own loop runs.
    Form1->N4->Click();

    EXPECT_EQ(readFile(listPage()), kEmptyListPage);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(view().requests.back(), "open " + listPage());
    // The 3 and 2 set above must both have gone to 0, and with them the two buttons are disabled:
    // the cleared page starts a new history.
    EXPECT_EQ(Navigation.historyDepth, 0);
    EXPECT_EQ(Navigation.forwardAllowance, 0);
    EXPECT_FALSE(Form1->BitBtn1->isEnabled());
    EXPECT_FALSE(Form1->BitBtn2->isEnabled());
}

TEST_F(ClearTest, InputGivenWhileThePageIsClearedIsDropped)
{
    writeFile(listPage(), kFullListPage);
    // Starting the browser may already have made requests, so the test counts from here.
    const size_t requests = view().requests.size();
    QTimer::singleShot(0, [] {
        // Both clicks are queued before the direct click below, so they are still waiting while
        // the clear runs.
        queueClick(Form3->BitBtn1);
        queueClick(Form1->BitBtn3);
        Form3->BitBtn1->click();
    });
    Form1->N4->Click();
    // Gives a queued click that survived the clear its chance to act; without this pass it would
    // go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(listPage()), kEmptyListPage);
    EXPECT_EQ(view().requests.size(), requests + 1) << "one return to the list page";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClearTest, YesTwiceGivesTheSameBytesAndCreatesAMissingPage)
{
    // The first answer has to create the page and the second has to replace one that is already
    // empty.
    ASSERT_FALSE(fileExists(listPage()));
    for (int answer = 0; answer < 2; ++answer) {
        Form3->Show();
        Form3->BitBtn1->click();
        EXPECT_EQ(readFile(listPage()), kEmptyListPage) << "answer " << answer;
        EXPECT_FALSE(Form3->isVisible());
    }
    // The staging list holds the two lines of the last clear only.
    EXPECT_EQ(Form3->Memo1->Lines.Count(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClearTest, TheToolWritesThePageOfTheClearWindow)
{
    const std::string toolPage = folder.file("tool.htm");
    writeFile(toolPage, kFullListPage);
    // Called directly, with no window involved, and must give the bytes that the Yes button gives.
    writeEmptyListPage(toolPage);
    EXPECT_EQ(readFile(toolPage), kEmptyListPage);
}

TEST_F(ClearTest, YesWaitsForTheBlockBeingAppendedAndReplacesThePageAfterIt)
{
    writeFile(listPage(), kFullListPage);
    // Keeps the old file readable after the clear has put a new one under the same name; the path
    // alone would then lead to the new page.
    const int oldPage = ::open(listPage().c_str(), O_RDONLY);
    ASSERT_GE(oldPage, 0);
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    // A writer in the middle of a block: it holds the page's lock and ends its block once the clear waits
    // for it.
    const pid_t writer = fork();
    if (writer == 0) {
        // The lock belongs to the open file, not to the path, so the child opens the page for
        // itself.
        const int page = ::open(listPage().c_str(), O_WRONLY | O_APPEND);
        const bool held = page >= 0 && ::flock(page, LOCK_EX) == 0;
        // Sent after the lock attempt, so the parent cannot start the clear before the lock is
        // held.
        [[maybe_unused]] const ssize_t told = ::write(locked[1], held ? "y" : "n", 1);
        if (!waitForAnotherLockWaiter(page))
            _exit(1);
        [[maybe_unused]] const ssize_t ended = ::write(page, "<br>\r\n", 6);
        // Ending the process closes the page and so lets go of the lock; _exit also keeps the
        // child from running the parent's test clean-up.
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(locked[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    Form3->Show();
    Form3->BitBtn1->click();
    char before[256] = {};
    const ssize_t got = ::pread(oldPage, before, sizeof before, 0);
    // A failed read gives -1, which would become a huge length as size_t, so it is raised to 0
    // first.
    EXPECT_EQ(std::string(before, static_cast<size_t>(std::max<ssize_t>(got, 0))), kFullListPage + "<br>\r\n")
        << "the block was ended before the page was replaced";
    EXPECT_EQ(readFile(listPage()), kEmptyListPage);
    int status = 0;
    // Exit status 1 means that nobody came to wait for the lock, even if the page's bytes turned
    // out right.
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the clear did not wait for the writer";
    ::close(oldPage);
    ::close(locked[0]);
    ::close(locked[1]);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClearTest, NoAndTheCloseBoxTouchNothing)
{
    const std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"Нет", [] { Form3->BitBtn2->click(); }},
        {"close box", [] { Form3->close(); }},
    };
    writeFile(listPage(), kFullListPage);
    setCounters(3, 2);  // as after a few pages: Back and Forward enabled
    // Taken after the counters are set, so a refusal that reset them to 0 would show as a
    // difference.
    const MainWindowState before = mainWindowState();
    for (const auto& [name, refuse] : refusals) {
        Form3->Show();
        refuse();
        EXPECT_FALSE(Form3->isVisible()) << name;
        EXPECT_EQ(readFile(listPage()), kFullListPage) << name;
        EXPECT_TRUE(mainWindowState() == before) << name;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClearTest, AListPageThatCannotBeCreatedIsReportedAndTheWindowStaysOpen)
{
    // Run as root a read-only folder is still writable, so the failures here do not depend on rights.
    struct Case {
        const char* name;
        std::function<std::string(const std::string& folder)> prepare;  // gives the archive folder
    };
    const std::vector<Case> cases = {
        {"missing folder", [](const std::string& dir) { return dir + "/missing"; }},
        {"name taken by a folder",
         [](const std::string& dir) {
             // A folder cannot be opened as the page's file; the file inside it shows at the end
             // that the failed clear removed nothing.
             QDir(QString::fromStdString(dir)).mkpath("taken/plrlst.htm");
             writeFile(dir + "/taken/plrlst.htm/kept.htm", "kept");
             return dir + "/taken";
         }},
    };
    setCounters(3, 2);  // as after a few pages: Back and Forward enabled
    const MainWindowState before = mainWindowState();
    for (const Case& c : cases) {
        // Drops the error of the case before, so that the count of one below belongs to this case.
        errors.clear();
        const std::string archive = c.prepare(folder.path());
        Form1->Edit1->setText(archive);
        Form3->Show();
        Form3->BitBtn1->click();
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].text, "Cannot create file " + archive + "/plrlst.htm.") << c.name;
        EXPECT_EQ(errors[0].caption, application->Title());
        EXPECT_TRUE(Form3->isVisible()) << c.name;
        EXPECT_TRUE(mainWindowState() == before) << c.name;
        // The failed clear left the window open; No closes it before the next case shows it again.
        Form3->BitBtn2->click();
    }
    EXPECT_EQ(readFile(folder.file("taken/plrlst.htm/kept.htm")), "kept");
}

TEST_F(ClearTest, AFailedReturnIsReportedAfterThePageWasCleared)
{
    writeFile(listPage(), kFullListPage);
    // The clear itself does not need this file but the return to the page does, so the failure
    // comes after the page was emptied.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder.file("plrbrows.ini"))));
    const size_t requestsBefore = view().requests.size();
    Form3->Show();
    Form3->BitBtn1->click();
    EXPECT_EQ(readFile(listPage()), kEmptyListPage);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "File not found.");
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(view().requests.size(), requestsBefore);
}

// The figures of the window's table, and the client area that sizes itself around the controls.
TEST_F(ClearTest, WindowHasItsControlsAndSizesItselfAroundThem)
{
    EXPECT_EQ(Form3->Caption(), toAnsi(QString::fromUtf8("Очмщение базы Pelora Browser")));
    EXPECT_EQ(Form3->BorderStyle(), bsSizeToolWin);
    // The label reaches 8 + 300 = 308 across and the buttons 24 + 25 = 49 down, which gives the
    // client area its two sizes.
    EXPECT_EQ(Form3->ClientWidth(), 308);
    EXPECT_EQ(Form3->ClientHeight(), 49);
    const struct {
        const char* name;
        TControl* control;
        std::string caption;
        const char* text;
        QRect place;
        int fontHeight;
    } table[] = {
        {"Label1", Form3->Label1, Form3->Label1->Caption(), "Вы точно хотите очистить базу?", {8, 0, 300, 18}, -16},
        {"BitBtn1", Form3->BitBtn1, Form3->BitBtn1->Caption(), "Да", {40, 24, 75, 25}, -12},
        {"BitBtn2", Form3->BitBtn2, Form3->BitBtn2->Caption(), "Нет", {192, 24, 75, 25}, -12},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The source text is UTF-8 while captions hold bytes of the code page, so the expected
        // text is converted first.
        EXPECT_EQ(row.caption, toAnsi(QString::fromUtf8(row.text)));
        EXPECT_EQ(QRect(row.control->Left(), row.control->Top(), row.control->Width(), row.control->Height()),
                  row.place);
        EXPECT_EQ(row.control->Font().Name(), "Courier New");
        EXPECT_EQ(row.control->Font().Height(), row.fontHeight);
        EXPECT_EQ(row.control->Font().Charset(), 204);
    }
    EXPECT_EQ(Form3->Label1->Font().Color(), clBlack);
}

}  // namespace
