#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <vector>

#include "common/ChildEnd.h"
#include "common/TempFolder.h"
#include "platform/files/CaselessPath.h"
#include "platform/files/Cp1251.h"
#include "platform/files/FolderListing.h"
#include "platform/files/OpenedFolders.h"

namespace {

namespace fs = std::filesystem;

// 8-bit text of UTF-8 source text.
std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

// An archive as a disc's copy keeps it: the names in the file system's encoding.
class CaselessPathTest : public ::testing::Test {
protected:
    // The name in Japanese characters has no form in the 8-bit text of the program; its presence
    // must not disturb the search for its neighbour in the same folder.
    CaselessPathTest()
    {
        for (const char* file : {"pelora7/frame/left.htm", "pelora7/pub/news1.htm", "архив/ёлка.htm", "архив/日本.htm",
                                 "twins/NEWS.htm", "twins/News.htm", "shared/pub/a1.htm", "Root/pelora7/pub/a1.htm"}) {
            fs::create_directories(fs::path(folder.file(file)).parent_path());
            writeFile(folder.file(file), "x");
        }
        fs::create_directories(folder.file("issue"));
        // The target is resolved from inside "issue", so it leads to the "shared/pub" made above.
        fs::create_directory_symlink("../shared/pub", folder.file("issue/Pub"));
    }

    std::string root() const { return folder.path() + "/"; }

    // Sets a folder's modification time well in the past, as a folder copied from a disc has it.
    void settle(const std::string& name) const
    {
        // The second value is the modification time. Being far in the past, it is sure to differ
        // from the one the folder gets when a test adds a file later.
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.file(name).c_str(), times, 0), 0) << name;
    }

    TempFolder folder;
};

TEST_F(CaselessPathTest, EachComponentIsMatchedWithoutRegardToCase)
{
    struct Case {
        const char* name;
        std::string wanted, found;
    };
    // When one component has no match, the whole path comes back as it was written, even the
    // folders that could have been corrected. For the twins, "news.HTM" has no exact entry, and
    // "NEWS.htm" precedes "News.htm" because the byte of "E" is smaller than that of "e".
    const std::vector<Case> cases = {
        {"exact", "pelora7/frame/left.htm", "pelora7/frame/left.htm"},
        {"all upper", "PELORA7/FRAME/LEFT.HTM", "pelora7/frame/left.htm"},
        {"mixed", "Pelora7/fRaMe/Left.Htm", "pelora7/frame/left.htm"},
        {"Cyrillic capitals, Ё among them", ansi("АРХИВ/ЁЛКА.HTM"), ansi("архив/ёлка.htm")},
        {"twins: the exact one", "twins/News.htm", "twins/News.htm"},
        {"twins: else the first in byte order", "TWINS/news.HTM", "twins/NEWS.htm"},
        {"a missing last component", "PELORA7/PUB/NEWS2.HTM", "PELORA7/PUB/NEWS2.HTM"},
        {"a missing folder", "PELORA8/FRAME/LEFT.HTM", "PELORA8/FRAME/LEFT.HTM"},
        {"a file where a folder is wanted", "PELORA7/FRAME/LEFT.HTM/X", "PELORA7/FRAME/LEFT.HTM/X"},
        {"a symlinked folder", "ISSUE/PUB/A1.HTM", "issue/Pub/a1.htm"},
        {"dots and doubled separators stay", "pelora7/./FRAME//../PUB/News1.htm", "pelora7/./frame//../pub/news1.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the length of the leading part that is not to be corrected.
        EXPECT_EQ(pathIgnoringCase(root() + c.wanted, root().size()), root() + c.found);
        // A bare name is looked up in the current folder.
        EXPECT_EQ(pathIgnoringCase(c.wanted), c.found);
    }
}

TEST_F(CaselessPathTest, TheFixedPartIsTakenAsWritten)
{
    EXPECT_EQ(pathIgnoringCase(root() + "ROOT/PELORA7/PUB/A1.HTM", root().size() + 4),
              root() + "ROOT/PELORA7/PUB/A1.HTM");
    EXPECT_EQ(pathIgnoringCase(root() + "Root/PELORA7/PUB/A1.HTM", root().size() + 4),
              root() + "Root/pelora7/pub/a1.htm");
    EXPECT_EQ(pathIgnoringCase(root() + "ROOT/PELORA7/PUB/A1.HTM"), root() + "Root/pelora7/pub/a1.htm");
    EXPECT_EQ(pathIgnoringCase(std::string("PELORA7\0/x", 10)), std::string("PELORA7\0/x", 10));
}

TEST_F(CaselessPathTest, ListingsAreReadOnlyOnAMissAndKeptWhileTheFolderIsUnchanged)
{
    const size_t before = foldersOpened();
    for (const char* path : {"pelora7/frame/left.htm", "twins/NEWS.htm", "issue/Pub/a1.htm", "pelora7/pub"})
        EXPECT_EQ(pathIgnoringCase(root() + path), root() + path);
    EXPECT_EQ(foldersOpened(), before);

    settle("pelora7/pub");
    EXPECT_EQ(pathIgnoringCase(root() + "pelora7/pub/NEWS1.HTM"), root() + "pelora7/pub/news1.htm");
    EXPECT_EQ(foldersOpened(), before + 1);
    EXPECT_EQ(pathIgnoringCase(root() + "pelora7/pub/News1.Htm"), root() + "pelora7/pub/news1.htm");
    EXPECT_EQ(pathIgnoringCase(root() + "pelora7/pub/NEWS2.HTM"), root() + "pelora7/pub/NEWS2.HTM");
    EXPECT_EQ(foldersOpened(), before + 1);

    // A file added to the folder changes it: a name the listing lacks is sought there again.
    writeFile(folder.file("pelora7/pub/news2.htm"), "x");
    EXPECT_EQ(pathIgnoringCase(root() + "pelora7/pub/NEWS2.HTM"), root() + "pelora7/pub/news2.htm");
    EXPECT_EQ(foldersOpened(), before + 2);
    // A name the listing holds is used while its entry is there, however the folder's other entries change.
    writeFile(folder.file("pelora7/pub/news3.htm"), "x");
    EXPECT_EQ(pathIgnoringCase(root() + "pelora7/pub/NEWS1.HTM"), root() + "pelora7/pub/news1.htm");
    EXPECT_EQ(foldersOpened(), before + 2);
    fs::rename(folder.file("pelora7/pub/news1.htm"), folder.file("pelora7/pub/News1.htm"));
    EXPECT_EQ(pathIgnoringCase(root() + "pelora7/pub/NEWS1.HTM"), root() + "pelora7/pub/News1.htm");
    EXPECT_EQ(foldersOpened(), before + 3);
}

// On a disc's file system a folder's time stamps are coarse: an entry added within the same tick leaves the
// folder's state as it was, and a listing read in that tick must not be trusted. A ramfs has such ticks; the
// check runs in a child of its own that mounts one, and says so where it cannot.
TEST_F(CaselessPathTest, AListingReadWithinTheFoldersLastTickIsReadAgain)
{
    enum : int { kSeen = 0, kMissed = 1, kNoMount = 2, kNoSameTick = 3 };
    const std::string disc = folder.file("disc");
    fs::create_directories(disc);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if ((::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", disc.c_str(), "ramfs", 0, nullptr) != 0)
            _exit(kNoMount);
        const auto sameState = [](const struct stat& a, const struct stat& b) {
            return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
                   a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
        };
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const std::string issue = disc + "/issue" + std::to_string(attempt);
            fs::create_directory(issue);
            if (pathIgnoringCase(issue + "/NEW.HTM") != issue + "/NEW.HTM")
                _exit(kMissed);
            struct stat before{}, after{};
            ::stat(issue.c_str(), &before);
            writeFile(issue + "/new.htm", "x");
            ::stat(issue.c_str(), &after);
            if (sameState(before, after)) {
                const std::string found = pathIgnoringCase(issue + "/NEW.HTM");
                if (found == issue + "/new.htm")
                    _exit(kSeen);
                std::fprintf(stderr, "found %s\n", found.c_str());
                _exit(kMissed);
            }
        }
        _exit(kNoSameTick);
    }
    const std::optional<int> status = waitForEnd(child);
    ASSERT_TRUE(status) << "the check on a ramfs still ran after 30 s";
    ASSERT_TRUE(WIFEXITED(*status)) << "the check " << describeEnd(*status);
    if (WEXITSTATUS(*status) == kNoMount)
        GTEST_SKIP() << "no ramfs can be mounted here";
    if (WEXITSTATUS(*status) == kNoSameTick)
        GTEST_SKIP() << "the ramfs here stamps every change anew";
    EXPECT_EQ(WEXITSTATUS(*status), kSeen) << "a file added within the folder's tick was not found";
}

// A folder gives its entries in no particular order; the match does not depend on it.
TEST(FolderListing, TwinsGiveTheExactOneElseTheFirstInByteOrderWhateverTheOrderGiven)
{
    const std::vector<std::vector<std::string>> orders = {{"news.HTM", "News.htm", "NEWS.htm", "other"},
                                                          {"other", "NEWS.htm", "News.htm", "news.HTM"}};
    for (const auto& names : orders) {
        const FolderListing listing(names);
        for (const auto& [wanted, found] : std::vector<std::pair<std::string, std::string>>{
                 {"News.htm", "News.htm"}, {"news.HTM", "news.HTM"}, {"news.htm", "NEWS.htm"}, {"OTHER", "other"}}) {
            const std::string* entry = listing.match(wanted);
            ASSERT_NE(entry, nullptr) << wanted;
            EXPECT_EQ(*entry, found) << wanted;
        }
        EXPECT_EQ(listing.match("news"), nullptr);
        EXPECT_EQ(listing.match(""), nullptr);
    }
}

}  // namespace
