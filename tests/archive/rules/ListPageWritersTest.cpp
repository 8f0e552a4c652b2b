#include "archive/rules/ListPageWriters.h"

namespace {

TEST_F(ListPageWritersTest, AnImportKilledAtAnyWriteLeavesWholeBlocksForTheNextImport)
{
    writeIssue(1, 20);
    writeIssue(2, 12'000);  // a block of several output blocks of the appender, each of several writes
    writeIssue(3, 20);
    writeIssue(4, 5);
    constexpr int kMostWrites = 200;  // far more than the import takes
    int killedAt = 1;
    for (; killedAt <= kMostWrites; ++killedAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killedAt));
        writeFile(listPage(), kHeader);
        letChildrenGo();
        const pid_t import = startImport(1, 3, {.chunk = 64 * 1024, .killAt = killedAt});
        const int status = waitFor(import);
        ASSERT_EQ(pipe(start_), 0);
        if (!WIFSIGNALED(status)) {
            EXPECT_TRUE(succeeded(status));
            break;
        }
        ASSERT_TRUE(reports(import, 'k', 0)) << "the import was " << describe(status) << " before its planned kill";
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
    EXPECT_LE(killedAt, kMostWrites) << "the import never ended unkilled";
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the list page and the page of the import alone, no journal";
}

// The second import starts once the first holds the lock in the middle of its first block, which then
// waits for it: the two overlap whatever the timing.
TEST_F(ListPageWritersTest, TwoImportsAtOnceWriteEveryBlockWholeAndLoseNone)
{
    for (int number = 1; number <= 40; ++number)
        writeIssue(number, 300);  // some 20 KB a block, five writes or more
    const pid_t low = startImport(1, 20, {.pause = 300, .holdIn = 1});
    letChildrenGo();
    ASSERT_TRUE(reports(low, 'h'));
    const pid_t high = startImport(21, 40, {.pause = 300});
    EXPECT_TRUE(succeeded(waitFor(low)));
    EXPECT_TRUE(succeeded(waitFor(high)));
    std::vector<int> numbers;
    ASSERT_TRUE(holdsWholeBlocks(numbers));
    std::vector<int> lows, highs;
    std::partition_copy(numbers.begin(), numbers.end(), std::back_inserter(lows), std::back_inserter(highs),
                        [](int number) { return number <= 20; });
    EXPECT_EQ(lows, range(1, 20));
    EXPECT_EQ(highs, range(21, 40));
}

// The failing import's second block fails part way, after its first write, while the other import waits
// for the lock.
TEST_F(ListPageWritersTest, AFailingImportCutsBackOnlyItsOwnBlock)
{
    for (int number = 1; number <= 40; ++number)
        writeIssue(number, 300);
    const pid_t failing = startImport(1, 20, {.pause = 300, .failIn = 2, .holdIn = 2});
    letChildrenGo();
    ASSERT_TRUE(reports(failing, 'h'));
    const pid_t succeeding = startImport(21, 40, {.pause = 300});
    const int failed = waitFor(failing);
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 1) << "the import " << describe(failed);
    EXPECT_TRUE(succeeded(waitFor(succeeding)));
    std::vector<int> numbers;
    ASSERT_TRUE(holdsWholeBlocks(numbers));
    std::vector<int> expected = range(21, 40);
    expected.insert(expected.begin(), 1);
    EXPECT_EQ(numbers, expected) << "block 1, then the other import's, which waited for the cut";
}

// The import holds the lock in the middle of its third block until the clear waits for it, and goes on to
// the fourth once the clear is done.
TEST_F(ListPageWritersTest, AClearDuringAnImportWaitsForItsBlockAndGetsTheLaterOnes)
{
    for (int number = 1; number <= 10; ++number)
        writeIssue(number, 300);
    const pid_t import = startImport(1, 10, {.holdIn = 3, .awaitReplacement = true});
    letChildrenGo();
    ASSERT_TRUE(reports(import, 'h'));
    replaceAppendedFile(listPage(), {kHtml, kBody});
    EXPECT_TRUE(succeeded(waitFor(import)));
    std::vector<int> numbers;
    ASSERT_TRUE(holdsWholeBlocks(numbers));
    EXPECT_EQ(numbers, range(4, 10)) << "the third block went whole into the old page, the later ones into the new";
}

}  // namespace
