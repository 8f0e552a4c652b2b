#include <QRegularExpression>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <functional>
#include <linux/fs.h>
#include <set>
#include <sys/ioctl.h>

#include "archive/rules/ListPage.h"
#include "archive/rules/ListPageWriters.h"
#include "platform/files/JournalRecord.h"
#include "search/rules/SearchFilter.h"

namespace {

class ListPageGuardTest : public ListPageWritersTest {
protected:
    ~ListPageGuardTest() override { plannedSystemCalls() = {}; }

    std::string journal() const { return folder.file(".plrlst.htm.journal"); }

    // The header and count blocks of issue 1, as a user's backup of the page holds them.
    std::string backup(int count) const
    {
        std::string page = kHeader;
        for (int i = 0; i < count; ++i)
            page += blocks_.at(1);
        return page;
    }

    void importAlone(int number)
    {
        TStrings staging;
        importIssues({listPage(), folder.path(), number, number}, staging, [](int) {});
    }

    // The error text of an import of the issue alone; empty when it succeeds.
    std::string importError(int number)
    {
        try {
            importAlone(number);
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    QStringList hiddenFiles() const
    {
        return QDir(QString::fromStdString(folder.path()))
            .entryList(QDir::Files | QDir::Hidden)
            .filter(QRegularExpression("^\\."));
    }

    // The page's torn block 2 after an import of it killed at the write.
    void killImportOfTheLargeBlock(int killAt, const std::string& page = {})
    {
        writeFile(page.empty() ? listPage() : page, kHeader);
        const int status = runImport(2, 2, {.chunk = 64 * 1024, .killAt = killAt}, page);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the import was killed";
    }
};

// The lines of a text, each without its CR LF.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A journal that does not describe the very page and block it would cut is never believed: the page stays
// as it was, and the next block goes after it.
class ListPageJournal;
struct JournalCase {
    const char* name;
    std::function<void(ListPageJournal&)> prepare;
    bool tornTail = false;  // the page's tail is no whole block: the import is refused
};

void PrintTo(const JournalCase& journalCase, std::ostream* out) { *out << journalCase.name; }

class ListPageJournal : public ListPageGuardTest, public ::testing::WithParamInterface<JournalCase> {
public:
    static void restoreByCopy(ListPageJournal& test)
    {
        test.killImportOfTheLargeBlock(1);
        writeFile(test.listPage(), test.backup(30));
    }
    static void restoreByMove(ListPageJournal& test)
    {
        test.killImportOfTheLargeBlock(1);
        writeFile(test.folder.file("backup.htm"), test.backup(30));
        ASSERT_EQ(rename(test.folder.file("backup.htm").c_str(), test.listPage().c_str()), 0);
    }
    // A record that names the page and its bytes, as another user in a shared folder could write it.
    static void plantedByAnotherUser(ListPageJournal& test)
    {
        writeFile(test.listPage(), test.backup(20));
        struct stat page{};
        ASSERT_EQ(stat(test.listPage().c_str(), &page), 0);
        FileState state = fileStateOf(page);
        state.modifiedSeconds = 0;
        const std::string blocks = test.backup(20).substr(kHeader.size());
        std::string record(kJournalRecordSize, '\0');
        encodeJournalRecord(writeRecord(state, kHeader.size(), kHeader.size(), blocks + "x", true), record.data());
        writeFile(test.journal(), record);
        ASSERT_EQ(chown(test.journal().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chmod(test.journal().c_str(), 0666), 0);
    }
    // The two lengths an earlier journal held, {0, -1}: the whole page torn, for anyone who believes them.
    static void lengthsPlantedByAnotherUser(ListPageJournal& test)
    {
        writeFile(test.listPage(), test.backup(20));
        const int64_t lengths[2] = {0, -1};
        writeFile(test.journal(), std::string(reinterpret_cast<const char*>(lengths), sizeof lengths));
        ASSERT_EQ(chown(test.journal().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chmod(test.journal().c_str(), 0666), 0);
    }
    static void hardLink(ListPageJournal& test)
    {
        writeFile(test.listPage(), test.backup(5));
        writeFile(test.folder.file("notes.txt"), std::string(200, 'n'));
        ASSERT_EQ(link(test.folder.file("notes.txt").c_str(), test.journal().c_str()), 0);
    }
    static void symbolicLink(ListPageJournal& test)
    {
        writeFile(test.listPage(), test.backup(5));
        writeFile(test.folder.file("notes.txt"), std::string(200, 'n'));
        ASSERT_EQ(symlink(test.folder.file("notes.txt").c_str(), test.journal().c_str()), 0);
    }
    // Bytes that read as a torn block at the page's start for anyone who does not check them.
    static void garbage(ListPageJournal& test)
    {
        writeFile(test.listPage(), test.backup(5));
        const int64_t lengths[2] = {static_cast<int64_t>(kHeader.size()), -1};
        std::string bytes(reinterpret_cast<const char*>(lengths), sizeof lengths);
        bytes.resize(kJournalRecordSize, 'g');
        writeFile(test.journal(), bytes);
        ASSERT_EQ(chmod(test.journal().c_str(), 0600), 0);
    }
    static void anotherPagesJournal(ListPageJournal& test)
    {
        test.killImportOfTheLargeBlock(1, test.folder.file("other.htm"));
        writeFile(test.listPage(), test.backup(5));
        writeFile(test.journal(), readFile(test.folder.file(".other.htm.journal")));
        ASSERT_EQ(chmod(test.journal().c_str(), 0600), 0);
    }
    // The torn page edited by hand in place: a line put in at the top, the torn line taken away.
    static void cutPointNotAtAHeading(ListPageJournal& test)
    {
        test.killImportOfTheLargeBlock(3);
        std::string page = readFile(test.listPage());
        page.insert(kHtml.size() + 2, "<title>Archive</title>\r\n");
        page.resize(page.rfind('\n') + 1);
        writeFile(test.listPage(), page);
    }
};

TEST_P(ListPageJournal, NeverCutsThePageWrongly)
{
    writeIssue(1, 20);
    writeIssue(2, 12'000);  // a block of several writes
    writeIssue(4, 5);
    GetParam().prepare(*this);
    const std::string before = readFile(listPage());
    const std::string notes = fileExists(folder.file("notes.txt")) ? readFile(folder.file("notes.txt")) : "";
    EXPECT_EQ(importError(4), GetParam().tornTail ? tornTailText(listPage()) : "");
    const std::string after = readFile(listPage());
    const std::string expected = GetParam().tornTail ? before : before + blocks_[4];
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected) << "the page before the import is kept whole";
    if (!notes.empty()) {
        EXPECT_EQ(readFile(folder.file("notes.txt")), notes) << "the file the journal links to is untouched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListPageJournal,
    ::testing::Values(JournalCase{"RestoredBackupCopied", ListPageJournal::restoreByCopy},
                      JournalCase{"RestoredBackupMoved", ListPageJournal::restoreByMove},
                      JournalCase{"PlantedByAnotherUser", ListPageJournal::plantedByAnotherUser},
                      JournalCase{"LengthsPlantedByAnotherUser", ListPageJournal::lengthsPlantedByAnotherUser},
                      JournalCase{"HardLink", ListPageJournal::hardLink},
                      JournalCase{"SymbolicLink", ListPageJournal::symbolicLink},
                      JournalCase{"Garbage", ListPageJournal::garbage},
                      JournalCase{"AnotherPagesJournal", ListPageJournal::anotherPagesJournal},
                      JournalCase{"CutPointNotAtAHeading", ListPageJournal::cutPointNotAtAHeading, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An import killed in the middle of writing the record of its block's next write: the page ends where the
// write before it ended, and the record being written is half there. The record before it is still whole,
// and the block is cut.
TEST_F(ListPageGuardTest, AKillWhileTheRecordIsRewrittenStillHasTheTornBlockCut)
{
    writeIssue(2, 12'000);  // a block of three writes
    writeIssue(4, 5);
    killImportOfTheLargeBlock(8);  // in the block's second write
    std::string bytes = readFile(journal());
    const std::optional<JournalRecord> last = readJournal(bytes);
    ASSERT_TRUE(last && !last->finished && last->writeStart > last->blockStart) << "a later write of the block";
    std::string record(kJournalRecordSize, '\0');
    encodeJournalRecord(*last, record.data());
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + kJournalRecordSize / 2, kJournalRecordSize / 2, kJournalRecordSize / 2, '\0');
    writeFile(journal(), bytes);
    ASSERT_EQ(truncate(listPage().c_str(), last->writeStart), 0);
    importAlone(4);
    EXPECT_TRUE(readFile(listPage()) == kHeader + blocks_[4]);
}

// A file system that refuses every lock, with the refusal given: a bounded number of refusals, after which
// locks are granted, so that a writer that waited for ever would show as the number of its calls.
constexpr int kRefusals = 1000;
int lockCalls = 0;
int refusal = 0;

int refusedLock(int fd, int operation)
{
    if (++lockCalls > kRefusals)
        return ::flock(fd, operation);
    errno = refusal;
    return -1;
}

class WithoutLocks : public ListPageGuardTest, public ::testing::WithParamInterface<int> {};

TEST_P(WithoutLocks, TheImportTheSearchTheSaveAndTheClearCompleteAndLeaveNothingBehind)
{
    for (int number = 1; number <= 3; ++number)
        writeIssue(number, 20);
    refusal = GetParam();
    lockCalls = 0;
    plannedSystemCalls().flock = refusedLock;

    TStrings staging;
    importIssues({listPage(), folder.path(), 1, 2}, staging, [](int) {});
    EXPECT_EQ(readFile(listPage()), kHeader + blocks_[1] + blocks_[2]);
    writeSearchPage(listPage(), folder.file("search.htm"), "article 3");
    EXPECT_EQ(readFile(folder.file("search.htm")).find(kHeader), 0u);
    EXPECT_NE(readFile(folder.file("search.htm")).find("Article 3<"), std::string::npos);
    TStrings configuration;
    configuration.Add(listPage());
    configuration.SaveToFile(folder.file("plrbrows.ini"));
    EXPECT_EQ(readFile(folder.file("plrbrows.ini")), listPage() + "\r\n");
    replaceAppendedFile(listPage(), {kHtml, kBody});
    EXPECT_EQ(readFile(listPage()), kHeader);
    importIssues({listPage(), folder.path(), 3, 3}, staging, [](int) {});
    EXPECT_EQ(readFile(listPage()), kHeader + blocks_[3]);

    EXPECT_LT(lockCalls, 100) << "every writer asked for its locks a few times only";
    EXPECT_TRUE(hiddenFiles().isEmpty()) << hiddenFiles().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Refusals, WithoutLocks, ::testing::Values(ENOLCK, EINVAL, EOPNOTSUPP, ENOSYS));

// A page that may only grow (chattr +a): a torn tail that cannot be cut is reported, and nothing goes after it.
class AppendOnlyPage : public ListPageGuardTest, public ::testing::WithParamInterface<bool> {
protected:
    ~AppendOnlyPage() override { setAppendOnly(false); }

    bool setAppendOnly(bool on)
    {
        const int fd = ::open(listPage().c_str(), O_RDONLY);
        int flags = 0;
        const bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL,
                          ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0)
            ::close(fd);
        return set;
    }
};

TEST_P(AppendOnlyPage, ATornTailThatCannotBeCutIsReportedAndNothingIsAppended)
{
    writeIssue(1, 20);
    writeIssue(2, 12'000);
    writeIssue(4, 5);
    const bool recorded = GetParam();
    if (recorded)
        killImportOfTheLargeBlock(1);
    else
        writeFile(listPage(), kHeader + blocks_[1] + "<a href=\"pelora2/pub/a0.htm\">Art");
    const std::string torn = readFile(listPage());
    if (!setAppendOnly(true))
        GTEST_SKIP() << "the file system here keeps no append-only flag";
    // A recorded torn block that cannot be cut is the platform's error; a tail that no journal tells of is
    // never cut.
    EXPECT_EQ(importError(4), recorded ? "File access denied" : tornTailText(listPage()));
    EXPECT_TRUE(readFile(listPage()) == torn) << "nothing went after the torn tail";
}

INSTANTIATE_TEST_SUITE_P(TornTail, AppendOnlyPage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Recorded" : "UnendedLine"; });

// Where no journal can be kept, the tail that a kill tore is not cut on a guess: the next import is refused
// and the page stays as the kill left it, until it ends with a whole block again.
enum class NoJournal { readOnlyFolder, mappingRefused, plantedByANeighbour };

class WithoutAJournal : public ListPageGuardTest, public ::testing::WithParamInterface<NoJournal> {};

TEST_P(WithoutAJournal, AKilledImportsTornTailIsReportedAndNothingGoesAfterIt)
{
    writeIssue(1, 20);
    writeIssue(2, 12'000);
    writeIssue(3, 20);
    writeIssue(4, 5);
    const std::string whole = kHeader + blocks_[1] + blocks_[2] + blocks_[3];
    WritePlan childPlan{.chunk = 64 * 1024};
    switch (GetParam()) {
    case NoJournal::readOnlyFolder:
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        childPlan.user = 65534;
        break;
    case NoJournal::mappingRefused:
        childPlan.refuseMapping = true;
        break;
    case NoJournal::plantedByANeighbour:  // an empty journal open to all, in a folder open to all
        ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
        writeFile(journal(), "");
        ASSERT_EQ(chmod(journal().c_str(), 0666), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(journal().c_str(), 65534, 65534), 0);
        }
        break;
    }
    const QStringList planted = hiddenFiles();
    for (const int killAt : {1, 2, 3, 5}) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        writeFile(listPage(), kHeader);
        ASSERT_EQ(chmod(listPage().c_str(), 0666), 0);
        WritePlan killing = childPlan;
        killing.killAt = killAt;
        ASSERT_TRUE(WIFSIGNALED(runImport(1, 3, killing)));
        const std::string torn = readFile(listPage());
        ASSERT_TRUE(whole.starts_with(torn) && torn.size() > kHeader.size() && torn != whole)
            << "the kill tore a block";
        const int refused = runImport(4, 4, childPlan);
        EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << "the import " << describe(refused);
        EXPECT_TRUE(readFile(listPage()) == torn) << "nothing went after the torn tail";
        EXPECT_EQ(hiddenFiles(), planted);
    }
    // Cut back by hand to its whole blocks, the page takes the next block.
    const std::string mended = kHeader + blocks_[1];
    writeFile(listPage(), mended);
    EXPECT_TRUE(succeeded(runImport(4, 4, childPlan)));
    EXPECT_TRUE(readFile(listPage()) == mended + blocks_[4]);
}

INSTANTIATE_TEST_SUITE_P(Because, WithoutAJournal,
                         ::testing::Values(NoJournal::readOnlyFolder, NoJournal::mappingRefused,
                                           NoJournal::plantedByANeighbour),
                         [](const auto& info) {
                             switch (info.param) {
                             case NoJournal::readOnlyFolder:
                                 return "ReadOnlyFolder";
                             case NoJournal::mappingRefused:
                                 return "MappingRefused";
                             case NoJournal::plantedByANeighbour:
                                 return "PlantedByANeighbour";
                             }
                             return "";
                         });

// Without a journal that tells of it, a page whose tail is no whole block is refused, wherever the tear
// lies; one that ends with a whole block, or holds none yet, takes the next.
TEST_F(ListPageGuardTest, OnlyAPageThatEndsWithAWholeBlockTakesTheNext)
{
    writeIssue(1, 20);
    writeIssue(2, 300);
    writeIssue(4, 5);
    const std::string& second = blocks_[2];
    const size_t lineEnd = second.find("\r\n", second.size() / 2) + 2;
    struct TailCase {
        const char* name;
        std::string page;
        bool whole;
    };
    for (const TailCase& c :
         {TailCase{"the header alone", kHeader, true}, TailCase{"whole blocks", kHeader + blocks_[1] + second, true},
          TailCase{"blank lines after them", kHeader + blocks_[1] + " \r\n\r\n  \r\n", true},
          TailCase{"torn at a line end", kHeader + blocks_[1] + second.substr(0, lineEnd), false},
          TailCase{"torn inside a line", kHeader + blocks_[1] + second.substr(0, lineEnd + 7), false},
          TailCase{"torn, a blank line after", kHeader + second.substr(0, lineEnd) + "\r\n", false},
          TailCase{"one end line of two", kHeader + second.substr(0, second.size() - 6), false},
          TailCase{"a heading alone", kHeader + issueHeading(2) + "\r\n", false}}) {
        SCOPED_TRACE(c.name);
        writeFile(listPage(), c.page);
        EXPECT_EQ(importError(4), c.whole ? "" : tornTailText(listPage()));
        EXPECT_TRUE(readFile(listPage()) == (c.whole ? c.page + blocks_[4] : c.page));
        EXPECT_TRUE(hiddenFiles().isEmpty()) << hiddenFiles().join(' ').toStdString();
    }
}

// The error text of the action run in a child process, "" when it succeeds; "still waiting" when it has not
// ended in the time allowed (it is killed then).
std::string errorTextInChild(const std::function<void()>& action, int milliseconds = 10'000)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string text;
        try {
            action();
        } catch (const Error& e) {
            text = e.what();
        }
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], text.data(), text.size());
        _exit(0);
    }
    ::close(channel[1]);
    std::string text;
    pollfd told{channel[0], POLLIN, 0};
    char chunk[256];
    ssize_t got = 1;
    while (got > 0 && ::poll(&told, 1, milliseconds) == 1)
        if ((got = ::read(channel[0], chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<size_t>(got));
    // The channel closes as the child ends.
    if (got != 0) {
        ::kill(child, SIGKILL);
        text = "still waiting";
    }
    waitpid(child, nullptr, 0);
    ::close(channel[0]);
    return text;
}

// A neighbour who may only read the page holds its lock for good: the owner's import, search and clear
// each end with the program's error after their wait, and leave the page as it was; a shared lock keeps
// out the writers only.
TEST_F(ListPageGuardTest, ANeighboursLockEndsTheOwnersWritesWithAnErrorAfterTheWait)
{
    writeIssue(1, 20);
    writeIssue(2, 20);
    writeFile(listPage(), kHeader + blocks_[1]);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    const auto import = [&] { importAlone(2); };
    const auto search = [&] { writeSearchPage(listPage(), folder.file("search.htm"), "article"); };
    const auto clear = [&] { replaceAppendedFile(listPage(), {kHtml, kBody}); };
    struct LockCase {
        const char* name;
        int lock;
        std::function<void()> action;
        bool kept;  // out by the lock
    };
    for (const LockCase& c :
         {LockCase{"import, exclusive lock", LOCK_EX, import, true},
          LockCase{"search, exclusive lock", LOCK_EX, search, true},
          LockCase{"clear, exclusive lock", LOCK_EX, clear, true},
          LockCase{"import, shared lock", LOCK_SH, import, true}, LockCase{"clear, shared lock", LOCK_SH, clear, true},
          LockCase{"search, shared lock", LOCK_SH, search, false}}) {
        SCOPED_TRACE(c.name);
        int held[2], release[2];
        ASSERT_EQ(pipe(held), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t neighbour = fork();
        if (neighbour == 0) {
            ::close(release[1]);
            const bool other = geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
            const int page = ::open(listPage().c_str(), O_RDONLY);
            const char told = other && page >= 0 && flock(page, c.lock) == 0 ? 'h' : 'x';
            [[maybe_unused]] const ssize_t sent = ::write(held[1], &told, 1);
            char end;
            [[maybe_unused]] const ssize_t got = ::read(release[0], &end, 1);
            _exit(0);
        }
        ::close(held[1]);
        ::close(release[0]);
        char told = 0;
        EXPECT_EQ(::read(held[0], &told, 1), 1);
        EXPECT_EQ(told, 'h') << "the neighbour holds the lock";
        const std::string before = readFile(listPage());
        const std::string text = errorTextInChild([&] {
            plannedSystemCalls().lockWait = std::chrono::milliseconds(100);
            c.action();
        });
        EXPECT_EQ(text, c.kept ? heldByAnotherText(listPage()) : "");
        if (c.kept) {
            EXPECT_TRUE(readFile(listPage()) == before) << "the page is as it was";
        }
        ::close(release[1]);
        ::close(held[0]);
        waitpid(neighbour, nullptr, 0);
    }
    EXPECT_EQ(errorTextInChild(import), "") << "once the neighbour has let go";
    EXPECT_TRUE(readFile(listPage()) == kHeader + blocks_[1] + blocks_[2]);
}

// With a backup that is a hard link of the page, a clear during an import leaves the old page under the
// backup's name alone: the blocks after the clear go into the new page.
TEST_F(ListPageGuardTest, AClearDuringAnImportOfAHardLinkedPageGetsTheLaterBlocks)
{
    for (int number = 1; number <= 10; ++number)
        writeIssue(number, 300);
    ASSERT_EQ(link(listPage().c_str(), folder.file("plrlst.htm.bak").c_str()), 0);
    const pid_t import = startImport(1, 10, {.pause = 5'000});
    letChildrenGo();
    const size_t twoBlocks = kHeader.size() + blocks_[1].size() + blocks_[2].size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    struct stat page{};
    while (stat(listPage().c_str(), &page) == 0 && static_cast<size_t>(page.st_size) < twoBlocks) {
        int status = 0;
        if (waitpid(import, &status, WNOHANG) == import)
            FAIL() << "the import " << describe(status) << " before two blocks, the page holding " << page.st_size;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(import, SIGKILL);
            waitpid(import, nullptr, 0);
            FAIL() << "the import wrote no two blocks in 30 s, the page holding " << page.st_size;
        }
        usleep(1'000);
    }
    replaceAppendedFile(listPage(), {kHtml, kBody});
    EXPECT_EQ(waitFor(import), 0);
    std::vector<int> numbers;
    ASSERT_TRUE(holdsWholeBlocks(numbers));
    ASSERT_FALSE(numbers.empty()) << "the blocks after the clear are in the new page";
    EXPECT_EQ(numbers, range(numbers.front(), 10));
}

// The search reads the page under the writers' lock: every line it copies is a whole line of a block.
TEST_F(ListPageGuardTest, ASearchDuringAnImportCopiesWholeLinesOnly)
{
    std::set<std::string> lines = {kMatchEnd, kBr};
    for (int number = 1; number <= 20; ++number) {
        writeIssue(number, 200);
        for (const std::string& line : linesOf(blocks_[number]))
            lines.insert(line);
        lines.insert(reducedHeading(issueHeading(number)));
    }
    // The import keeps the lock in the middle of issue 10's block until a search waits for it.
    const pid_t import = startImport(1, 20, {.chunk = 100, .holdIn = 10});
    letChildrenGo();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int searches = 0;
    int status = 0;
    while (waitpid(import, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(import, SIGKILL);
            waitpid(import, nullptr, 0);
            FAIL() << "the import still ran after 60 s and " << searches << " searches";
        }
        writeSearchPage(listPage(), folder.file("search.htm"), "article");
        ++searches;
        const std::vector<std::string> found = linesOf(readFile(folder.file("search.htm")));
        for (size_t i = 2; i < found.size(); ++i)
            ASSERT_TRUE(lines.contains(found[i])) << "search " << searches << " copied a torn line: " << found[i];
    }
    EXPECT_TRUE(succeeded(status)) << "a search waited for the lock the import held";
}

}  // namespace
