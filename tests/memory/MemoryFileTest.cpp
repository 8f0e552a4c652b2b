/*
 * Checks reading and writing of line files through readMemoryLines and writeMemoryLines on real
 * files in a temporary folder. The reading tests plant raw bytes with writeFile and compare the
 * lines that come back. The writing tests look at the bytes, the links and the folder mode left on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "common/TempFolder.h"
#include "memory/MemoryFile.h"

namespace {

class MemoryFile : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder.file("pelora-reader/" + name); }
    TempFolder folder;
};

// A file edited by hand, cut short or planted is read as far as it is valid, within bounds.
TEST_F(MemoryFile, ReadsWhatIsValidWithinBounds)
{
    // Being 10 MiB long, this line runs past what the reader accepts: the case expects only "one",
    // with neither a truncated piece of the long line nor the "two" after it.
    const std::string longLine(10 << 20, 'x');
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CrLfAndLf", "one\r\ntwo\nthree", {"one", "two", "three"}},
        {"ALineOf10MiB", "one\r\n" + longLine + "\r\ntwo\r\n", {"one"}},
        {"Empty", "", {}},
    };
    std::filesystem::create_directories(folder.file("pelora-reader"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("f"), c.bytes);
        EXPECT_EQ(readMemoryLines(path("f")), c.lines);
    }
}

TEST_F(MemoryFile, ReadsNoMoreThanItsBoundOfTenMillionLines)
{
    std::filesystem::create_directories(folder.file("pelora-reader"));
    // The replacement keeps the length at 20,000,000 bytes: "a", its newline, then 19,999,998
    // empty lines.
    writeFile(path("f"), std::string(10'000'000 * 2, '\n').replace(0, 2, "a\n"));
    const std::vector<std::string> lines = readMemoryLines(path("f"));
    // A line here costs at least its newline byte, so a byte bound is also a bound on the number
    // of lines.
    EXPECT_LE(lines.size(), kMemoryFileBytes);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "a");
}

// A link is neither read through nor written through: it is replaced, and what it pointed at stays.
TEST_F(MemoryFile, ALinkIsNeitherReadNorWrittenThrough)
{
    std::filesystem::create_directories(folder.file("pelora-reader"));
    writeFile(folder.file("elsewhere"), "kept\r\n");
    std::filesystem::create_symlink(folder.file("elsewhere"), path("f"));
    // The target holds a valid line, so an empty result shows that the link was not followed.
    EXPECT_TRUE(readMemoryLines(path("f")).empty());
    writeMemoryLines(path("f"), {"new"});
    EXPECT_EQ(readFile(folder.file("elsewhere")), "kept\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(path("f")));
    EXPECT_EQ(readFile(path("f")), "new\r\n");
}

TEST_F(MemoryFile, WritesItsFolderForTheUserAloneAndRefusesALinkedFolder)
{
    // The folder is not created beforehand here, so the mode checked below is the one
    // writeMemoryLines gives it.
    writeMemoryLines(path("f"), {"a", "b"});
    EXPECT_EQ(readFile(path("f")), "a\r\nb\r\n");
    struct stat info{};
    ASSERT_EQ(::stat(folder.file("pelora-reader").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::filesystem::create_directories(folder.file("other"));
    std::filesystem::create_directory_symlink(folder.file("other"), folder.file("linked"));
    EXPECT_THROW(writeMemoryLines(folder.file("linked/f"), {"a"}), std::exception);
    // linked/f would resolve to other/f, so its absence shows that nothing was written before the
    // throw.
    EXPECT_FALSE(std::filesystem::exists(folder.file("other/f")));
}

}  // namespace
