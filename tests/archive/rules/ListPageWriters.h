#pragma once
// The list page's writers at work in child processes: imports that are killed, fail, hold the lock or run
// at once.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <optional>
#include <sys/mman.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/rules/IssueImport.h"
#include "archive/rules/PlannedSystemCalls.h"
#include "common/ChildEnd.h"
#include "common/LockWaiter.h"
#include "common/PageLines.h"
#include "common/TempFolder.h"
#include "platform/files/AppendJournal.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FileReplacer.h"
#include "platform/files/Strings.h"

inline const std::string kHeader = pageOf({kHtml, kBody});

constexpr std::string_view kHeadingStart = "<center><font size=+3 color=\"#008080\">Pelora ";

// What a child import ends with besides success (0) and an error (1).
constexpr int kPlanMissed = 2;    // the write its plan names never came
constexpr int kNobodyWaited = 3;  // no other writer came to wait for the lock it held
constexpr int kNotReplaced = 4;   // the page was not replaced while it waited for that

// How the list page's writes go in a child import: each call writes at most chunk bytes, as the system may
// when a signal comes; call killAt dies half way through, as a kill does. The block of issue failIn fails
// at its second write, as a full disk does. The block of issue holdIn, once its first write is done, tells
// the parent so and keeps the lock until another writer waits for it, so that the overlap of two writers is
// a fact and not a matter of timing. With awaitReplacement, the import then reads its next issue only once
// the page has been replaced.
struct WritePlan {
    size_t chunk = 4096;
    useconds_t pause = 0;  // before every call
    int killAt = 0;
    int failIn = 0;
    int holdIn = 0;
    bool awaitReplacement = false;
    uid_t user = 0;              // another than the super-user runs the import as that user
    bool refuseMapping = false;  // as a file system that maps no file does
};

inline WritePlan plan;
inline int writeCalls = 0;
inline int reportFd = -1;
inline bool failNext = false;

// The issue whose block begins with these bytes, or 0.
inline int blockStartingAt(const void* data, size_t size)
{
    const std::string_view bytes(static_cast<const char*>(data), size);
    if (!bytes.starts_with(kHeadingStart))
        return 0;
    return std::atoi(std::string(bytes.substr(kHeadingStart.size(), 12)).c_str());
}

inline void report(char event) { [[maybe_unused]] const ssize_t told = ::write(reportFd, &event, 1); }

inline void holdUntilAnotherWaits(int fd)
{
    if (!waitForAnotherLockWaiter(fd))
        _exit(kNobodyWaited);
}

inline ssize_t plannedWrite(int fd, const void* data, size_t size)
{
    ++writeCalls;
    usleep(plan.pause);
    size = std::min(size, plan.chunk);
    if (failNext) {
        failNext = false;
        plan.failIn = -1;
        errno = ENOSPC;
        return -1;
    }
    if (writeCalls == plan.killAt) {
        report('k');
        [[maybe_unused]] const ssize_t half = ::write(fd, data, size / 2);
        ::raise(SIGKILL);
    }
    const int block = blockStartingAt(data, size);
    const ssize_t written = ::write(fd, data, size);
    if (block != 0 && block == plan.failIn)
        failNext = true;
    if (block != 0 && block == plan.holdIn) {
        plan.holdIn = -1;
        report('h');
        holdUntilAnotherWaits(fd);
    }
    return written;
}

// A descriptor that becomes readable when the child ends (the C library's declaration of the call is not
// usable from C++ here).
inline int endOf(pid_t child) { return static_cast<int>(::syscall(SYS_pidfd_open, child, 0)); }

inline std::string describe(int status)
{
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status))
        return "status " + std::to_string(status);
    switch (WEXITSTATUS(status)) {
    case 0:
        return "succeeded";
    case 1:
        return "failed with an error";
    case kPlanMissed:
        return "never came to the write its plan names";
    case kNobodyWaited:
        return "held the lock and no other writer waited for it";
    case kNotReplaced:
        return "waited for the page to be replaced, in vain";
    }
    return "exited " + std::to_string(WEXITSTATUS(status));
}

class ListPageWritersTest : public ::testing::Test {
protected:
    ListPageWritersTest()
    {
        writeFile(listPage(), kHeader);
        EXPECT_EQ(pipe(start_), 0);
        EXPECT_EQ(pipe2(reports_, O_NONBLOCK), 0);
    }
    ~ListPageWritersTest() override
    {
        ::close(start_[0]);
        if (start_[1] >= 0)
            ::close(start_[1]);
        ::close(reports_[0]);
        ::close(reports_[1]);
    }

    std::string listPage() const { return folder.file("plrlst.htm"); }

    // Issue number with as many article links; its block, as an import of it alone gives it, is kept.
    void writeIssue(int number, int links)
    {
        const std::string issue = folder.file("pelora" + std::to_string(number));
        QDir().mkpath(QString::fromStdString(issue + "/frame"));
        std::string frame = "<html>\r\n<font color=\"#800000\">Issue " + std::to_string(number) + "</font>\r\n";
        for (int link = 0; link < links; ++link)
            frame += "<a href=\"../pub/a" + std::to_string(link) + ".htm\">Article " + std::to_string(link) +
                     "</a>\r\n";
        writeFile(issue + "/frame/left.htm", frame + "</html>\r\n");
        const std::string alone = folder.file("alone.htm");
        writeFile(alone, kHeader);
        TStrings staging;
        importIssues({alone, folder.path(), number, number}, staging, [](int) {});
        blocks_[number] = readFile(alone).substr(kHeader.size());
    }

    // A child that imports first to last into the list page, or into page, with its plan once the children
    // are let go; exits 1 on an error.
    pid_t startImport(int32_t first, int32_t last, const WritePlan& childPlan, std::string page = {})
    {
        const pid_t child = fork();
        if (child != 0)
            return child;
        ::close(start_[1]);
        char go;
        [[maybe_unused]] const ssize_t ended = ::read(start_[0], &go, 1);
        plan = childPlan;
        reportFd = reports_[1];
        plannedSystemCalls().appendWrite = plannedWrite;
        if (plan.user != 0 && (setgid(plan.user) != 0 || setuid(plan.user) != 0))
            _exit(kPlanMissed);
        if (plan.refuseMapping)
            plannedSystemCalls().mmap = [](void*, size_t, int, int, int, off_t) -> void* {
                errno = ENODEV;
                return MAP_FAILED;
            };
        if (page.empty())
            page = listPage();
        struct stat before{};
        ::stat(page.c_str(), &before);
        // Between blocks, with no lock held.
        auto replaced = [&](int) {
            if (!plan.awaitReplacement || plan.holdIn != -1)
                return;
            plan.awaitReplacement = false;
            struct stat now{};
            for (int tries = 0; ::stat(page.c_str(), &now) != 0 || now.st_ino == before.st_ino; ++tries) {
                if (tries == 10'000)
                    _exit(kNotReplaced);
                usleep(1'000);
            }
        };
        try {
            TStrings staging;
            importIssues({page, folder.path(), first, last}, staging, replaced);
        } catch (const Error&) {
            _exit(1);
        }
        _exit(plan.failIn > 0 || plan.holdIn > 0 ? kPlanMissed : 0);
    }

    void letChildrenGo()
    {
        ::close(start_[1]);
        start_[1] = -1;
    }

    // Lets one child import go and gives how it ended.
    int runImport(int32_t first, int32_t last, const WritePlan& childPlan, const std::string& page = {})
    {
        const pid_t child = startImport(first, last, childPlan, page);
        letChildrenGo();
        const int status = waitFor(child);
        EXPECT_EQ(pipe(start_), 0);
        return status;
    }

    // The child's status once it has ended; one still running after the time allowed is a failure, and is
    // killed so that the suite goes on.
    static int waitFor(pid_t child, int milliseconds = 30'000)
    {
        const std::optional<int> status = waitForEnd(child, milliseconds);
        if (!status) {
            ADD_FAILURE() << "import " << child << " still running after " << milliseconds << " ms";
            return SIGKILL;  // as waitpid tells of a child the kill ended
        }
        return *status;
    }

    static ::testing::AssertionResult succeeded(int status)
    {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the import " << describe(status);
    }

    // Waits for the child's report of event; fails with what came instead: another report, the child's
    // end, or nothing in the time allowed.
    ::testing::AssertionResult reports(pid_t child, char event, int milliseconds = 10'000)
    {
        const int ended = endOf(child);
        pollfd waits[2] = {{reports_[0], POLLIN, 0}, {ended, POLLIN, 0}};
        const int ready = ::poll(waits, ended >= 0 ? 2 : 1, milliseconds);
        char got = 0;
        const bool told = ::read(reports_[0], &got, 1) == 1;
        if (ended >= 0)
            ::close(ended);
        if (told && got == event)
            return ::testing::AssertionSuccess();
        if (told)
            return ::testing::AssertionFailure() << "the import reported '" << got << "', not '" << event << "'";
        if (ready > 0) {
            int status = 0;
            waitpid(child, &status, 0);
            return ::testing::AssertionFailure() << "the import " << describe(status) << " before reporting '" << event
                                                 << "'; the page holds " << readFile(listPage()).size() << " bytes";
        }
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return ::testing::AssertionFailure() << "no report '" << event << "' in " << milliseconds << " ms";
    }

    // The numbers of the blocks after the header, each of them whole; a failure names the first byte that
    // is not the start of a whole block.
    ::testing::AssertionResult holdsWholeBlocks(std::vector<int>& numbers) const
    {
        const std::string page = readFile(listPage());
        if (page.compare(0, kHeader.size(), kHeader) != 0)
            return ::testing::AssertionFailure() << "no header: " << page.substr(0, 200);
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
    int reports_[2] = {-1, -1};
};
