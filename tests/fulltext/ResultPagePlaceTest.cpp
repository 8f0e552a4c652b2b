/*
 * Checks how the result page takes its place in a folder, whatever stands there under its name. An
 * empty search is enough to write a page, and a temporary folder for each test keeps the files
 * apart. One test puts a symbolic link at the name, the other kills a child process in the middle
 * of writing.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/rules/TextSearchFormat.h"
#include "common/TempFolder.h"
#include "fulltext/TextSearchPage.h"

namespace {

class ResultPagePlaceTest : public ::testing::Test {
protected:
    std::string page() const { return folder.file(kTextSearchPageFileName); }
    void writePage() const { writeTextSearchPage(page(), archiveListPageFormat(), "слово", TextSearch{}); }

    TempFolder folder;
};

TEST_F(ResultPagePlaceTest, ALinkAtThePagesNameIsReplacedAndItsTargetLeftAlone)
{
    writeFile(folder.file("notes.htm"), "notes\r\n");
    ASSERT_EQ(symlink("notes.htm", page().c_str()), 0);
    writePage();
    EXPECT_EQ(readFile(folder.file("notes.htm")), "notes\r\n");
    struct stat info{};
    // lstat looks at the name itself; stat would follow a link and report a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat(page().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(readFile(page()).find("<html>\r\n"), 0u);
}

// Killed part way through the page (by the signal of the file size limit, which the page's size passes), the
// writer leaves the old page as it was.
TEST_F(ResultPagePlaceTest, AWriterKilledPartWayLeavesTheOldPage)
{
    writeFile(page(), "old\r\n");
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // An ignored signal would be inherited from the parent, and the write would then fail with
        // an error instead of killing the child.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{20, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        writePage();
        // Reached only if the limit did not kill the writer; _exit keeps the child from running
        // the parent's exit handlers.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was killed part way";
    EXPECT_EQ(readFile(page()), "old\r\n");
}

}  // namespace
