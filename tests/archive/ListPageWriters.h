#pragma once
// The list page's writers at work in child processes: imports that are killed, fail or run at once.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/IssueImport.h"
#include "common/PageLines.h"
#include "common/TempFolder.h"
#include "platform/AppendLock.h"
#include "platform/FileAccess.h"
#include "platform/Error.h"
#include "platform/StdCtrls.h"
#include "platform/TextAppender.h"

inline const std::string kHeader = pageOf({kHtml, kBody});

// How the list page's writes go in a child import: each call writes at most chunk bytes, as the system may
// when a signal comes; call killAt dies half way through, as a kill does; call failAt fails as a full disk
// does, after a pause in which any other writer that is not kept waiting goes on.
struct WritePlan {
    size_t chunk = 4096;
    useconds_t pause = 0;  // before every call
    int killAt = 0;
    int failAt = 0;
    uid_t user = 0;  // another than the super-user runs the import as that user
    bool refuseMapping = false;  // as a file system that maps no file does
};

inline WritePlan plan;
inline int writeCalls = 0;

inline ssize_t plannedWrite(int fd, const void* data, size_t size)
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
        TextAppender::setWriteCall(plannedWrite);
        if (plan.user != 0 && (setgid(plan.user) != 0 || setuid(plan.user) != 0))
            _exit(2);
        if (plan.refuseMapping)
            fileSystemCalls().mmap = [](void*, size_t, int, int, int, off_t) -> void* {
                errno = ENODEV;
                return MAP_FAILED;
            };
        try {
            TStrings staging;
            importIssues({page.empty() ? listPage() : page, folder.path(), first, last}, staging, [](int) {});
        } catch (const Error&) {
            _exit(1);
        }
        _exit(0);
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

