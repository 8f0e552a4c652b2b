/*
 * Runs imports in forked children and checks that the list page they share ends up as whole
 * blocks, one after another. Each test first writes its issues, which also keeps the block that an
 * import of each issue alone gives. The children wait on a pipe until the test lets them go, then
 * write through a planned call that can pause, fail or die. The test waits for them, reads the
 * page back and matches it against the kept blocks.
 */
#include "archive/ListPageWriters.h"

namespace {

TEST_F(ListPageWritersTest, AnImportKilledAtAnyWriteLeavesWholeBlocksForTheNextImport)
{
    writeIssue(1, 20);
    writeIssue(2, 12'000);  // a block of several output blocks of the appender, each of several writes
    writeIssue(3, 20);
    writeIssue(4, 5);
    int killedAt = 1;
    // The kill comes one write later each round until an import ends by itself, so each write of
    // the import has been a kill point once.
    for (;; ++killedAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killedAt));
        writeFile(listPage(), kHeader);
        // The pipe is closed before the fork here, so the child meets its end at once and does not
        // wait.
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
        // Without block 4 the rest must run from 1 with no gap: {1, 2, 4} leaves {1, 2}, and {4}
        // leaves nothing, as range(1, 0) does.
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
    // The blocks of the two children may mix, but partition_copy keeps the order within each half,
    // so each import's own order is still checked.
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
    // Two blocks' worth of bytes was in the page before the clear, so block 3 is the earliest that
    // the new page can start with.
    EXPECT_GE(numbers.front(), 3);
    EXPECT_EQ(numbers, range(numbers.front(), 10));
}

}  // namespace
