#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/IssueImport.h"
#include "common/PageLines.h"
#include "common/TempFolder.h"
#include "platform/files/AppendLock.h"
#include "platform/files/Error.h"
#include "platform/files/Strings.h"
#include "platform/files/TextAppender.h"

namespace {

const std::string kHeader = pageOf({kHtml, kBody});

// How the list page's writes go in a child import: each call writes at most chunk bytes, as the system may
// when a signal comes; call killAt dies half way through, as a kill does; call failAt fails as a full disk
// does, after a pause in which any other writer that is not kept waiting goes on.
struct WritePlan {
    size_t chunk = 4096;
    useconds_t pause = 0;  // before every call
    int killAt = 0;
    int failAt = 0;
};

WritePlan plan;
int writeCalls = 0;

ssize_t plannedWrite(int fd, const void* data, size_t size)
{
    ++writeCalls;
    usleep(plan.pause);
    size = std::min(size, plan.chunk);
    if (writeCalls == plan.failAt) {
        usleep(200'000);
        errno = ENOSPC;
        return -1;
    }
    if (writeCalls == plan.killAt) {
        [[maybe_unused]] const ssize_t half = ::write(fd, data, size / 2);
        ::raise(SIGKILL);
    }
    return ::write(fd, data, size);
}

class ListPageWritersTest : public ::testing::Test {
protected:
    ListPageWritersTest()
    {
        writeFile(listPage(), kHeader);
        EXPECT_EQ(pipe(start_), 0);
    }
    ~ListPageWritersTest() override
    {
        ::close(start_[0]);
        if (start_[1] >= 0)
            ::close(start_[1]);
    }

    std::string listPage() const { return folder.file("plrlst.htm"); }

    // Issue number with as many article links; its block, as an import of it alone gives it, is kept.
    void writeIssue(int number, int links)
    {
        const std::string issue = folder.file("pelora" + std::to_string(number));
        QDir().mkpath(QString::fromStdString(issue + "/frame"));
        std::string frame = "<html>\r\n<font color=\"#800000\">Issue " + std::to_string(number) + "</font>\r\n";
        for (int link = 0; link < links; ++link)
            frame += "<a href=\"../pub/a" + std::to_string(link) + ".htm\">Article " + std::to_string(link) + "</a>\r\n";
        writeFile(issue + "/frame/left.htm", frame + "</html>\r\n");
        const std::string alone = folder.file("alone.htm");
        writeFile(alone, kHeader);
        TStrings staging;
        importIssues({alone, folder.path(), number, number}, staging, [](int) {});
        blocks_[number] = readFile(alone).substr(kHeader.size());
    }

    // A child that imports first to last with its plan once the children are let go; exits 1 on an error.
    pid_t startImport(int32_t first, int32_t last, const WritePlan& childPlan)
    {
        const pid_t child = fork();
        if (child != 0)
            return child;
        ::close(start_[1]);
        char go;
        [[maybe_unused]] const ssize_t ended = ::read(start_[0], &go, 1);
        plan = childPlan;
        TextAppender::setWriteCall(plannedWrite);
        try {
            TStrings staging;
            importIssues({listPage(), folder.path(), first, last}, staging, [](int) {});
        } catch (const Error&) {
            _exit(1);
        }
        _exit(0);
    }

    void letChildrenGo()
    {
        ::close(start_[1]);
        start_[1] = -1;
    }

    static int waitFor(pid_t child)
    {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // The numbers of the blocks after the header, each of them whole; a failure names the first byte that
    // is not the start of a whole block.
    ::testing::AssertionResult holdsWholeBlocks(std::vector<int>& numbers) const
    {
        const std::string page = readFile(listPage());
        if (page.compare(0, kHeader.size(), kHeader) != 0)
            return ::testing::AssertionFailure() << "no header: " << page.substr(0, 200);
        constexpr std::string_view kHeadingStart = "<center><font size=+3 color=\"#008080\">Pelora ";
        numbers.clear();
        for (size_t at = kHeader.size(); at < page.size();) {
            const auto block = page.compare(at, kHeadingStart.size(), kHeadingStart) == 0
                                   ? blocks_.find(std::atoi(page.c_str() + at + kHeadingStart.size()))
                                   : blocks_.end();
            if (block == blocks_.end() || page.compare(at, block->second.size(), block->second) != 0)
                return ::testing::AssertionFailure() << "no whole block at byte " << at << ": " << page.substr(at, 200);
            numbers.push_back(block->first);
            at += block->second.size();
        }
        return ::testing::AssertionSuccess();
    }

    static std::vector<int> range(int first, int last)
    {
        std::vector<int> numbers;
        for (int number = first; number <= last; ++number)
            numbers.push_back(number);
        return numbers;
    }

    TempFolder folder;
    std::map<int, std::string> blocks_;
    int start_[2] = {-1, -1};
};

TEST_F(ListPageWritersTest, AnImportKilledAtAnyWriteLeavesWholeBlocksForTheNextImport)
{
    writeIssue(1, 20);
    writeIssue(2, 12'000);  // a block of several output blocks of the appender, each of several writes
    writeIssue(3, 20);
    writeIssue(4, 5);
    int killedAt = 1;
    for (;; ++killedAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killedAt));
        writeFile(listPage(), kHeader);
        letChildrenGo();
        const int status = waitFor(startImport(1, 3, {.chunk = 64 * 1024, .killAt = killedAt}));
        ASSERT_EQ(pipe(start_), 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        TStrings staging;
        importIssues({listPage(), folder.path(), 4, 4}, staging, [](int) {});
        std::vector<int> numbers;
        ASSERT_TRUE(holdsWholeBlocks(numbers));
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.back(), 4);
        numbers.pop_back();
        EXPECT_EQ(numbers, range(1, static_cast<int>(numbers.size())));
    }
    EXPECT_GT(killedAt, 10) << "the import takes many writes";
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the list page and the page of the import alone, no journal";
}

TEST_F(ListPageWritersTest, TwoImportsAtOnceWriteEveryBlockWholeAndLoseNone)
{
    for (int number = 1; number <= 40; ++number)
        writeIssue(number, 300);  // some 20 KB a block, five writes or more
    const pid_t low = startImport(1, 20, {.pause = 300});
    const pid_t high = startImport(21, 40, {.pause = 300});
    letChildrenGo();
    EXPECT_EQ(waitFor(low), 0);
    EXPECT_EQ(waitFor(high), 0);
    std::vector<int> numbers;
    ASSERT_TRUE(holdsWholeBlocks(numbers));
    std::vector<int> lows, highs;
    std::partition_copy(numbers.begin(), numbers.end(), std::back_inserter(lows), std::back_inserter(highs),
                        [](int number) { return number <= 20; });
    EXPECT_EQ(lows, range(1, 20));
    EXPECT_EQ(highs, range(21, 40));
}

TEST_F(ListPageWritersTest, AFailingImportCutsBackOnlyItsOwnBlock)
{
    for (int number = 1; number <= 40; ++number)
        writeIssue(number, 300);
    // The failing import's second block fails part way, after its writes have begun.
    const pid_t failing = startImport(1, 20, {.pause = 300, .failAt = 8});
    const pid_t succeeding = startImport(21, 40, {.pause = 300});
    letChildrenGo();
    const int failed = waitFor(failing);
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 1);
    EXPECT_EQ(waitFor(succeeding), 0);
    std::vector<int> numbers;
    ASSERT_TRUE(holdsWholeBlocks(numbers));
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> expected = range(21, 40);
    expected.insert(expected.begin(), 1);
    EXPECT_EQ(numbers, expected);
}

TEST_F(ListPageWritersTest, AClearDuringAnImportWaitsForItsBlockAndGetsTheLaterOnes)
{
    for (int number = 1; number <= 10; ++number)
        writeIssue(number, 300);
    const pid_t import = startImport(1, 10, {.pause = 5'000});
    letChildrenGo();
    const size_t twoBlocks = kHeader.size() + blocks_[1].size() + blocks_[2].size();
    struct stat page {};
    while (stat(listPage().c_str(), &page) == 0 && static_cast<size_t>(page.st_size) < twoBlocks)
        usleep(1'000);
    replaceAppendedFile(listPage(), {kHtml, kBody});
    EXPECT_EQ(waitFor(import), 0);
    std::vector<int> numbers;
    ASSERT_TRUE(holdsWholeBlocks(numbers));
    ASSERT_FALSE(numbers.empty()) << "the blocks after the clear are in the new page";
    EXPECT_GE(numbers.front(), 3);
    EXPECT_EQ(numbers, range(numbers.front(), 10));
}

}  // namespace
