#include <gtest/gtest.h>

#include "browser/Configuration.h"
#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/TempFolder.h"
#include "platform/files/PathJoin.h"
#include "platform/toolkit/StdCtrls.h"
#include "search/Finder.h"
#include "platform/files/Error.h"

namespace {

TEST(JoinArchivePath, JoinsWithOneSeparatorAndChangesNothingElse)
{
    // A separator is added only where one is needed: none after "/" or a folder that already ends
    // in one, and none for an empty folder, which leaves the bare name. Spaces and dots are kept
    // as they are.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/home/anna/Archive", "plrlst.htm", "/home/anna/Archive/plrlst.htm"},
        {"/home/anna/Archive/", "search.htm", "/home/anna/Archive/search.htm"},
        {"/", "plrbrows.ini", "/plrbrows.ini"},
        {"", "plrbrows.ini", "plrbrows.ini"},
        {" spaced ./..", "plrlst.htm", " spaced ./../plrlst.htm"},
    };
    for (const auto& [folder, name, path] : cases)
        EXPECT_EQ(joinPath(folder, name), path) << folder;
}

TEST(ReadConfiguration, LinesByTheTextFileRules)
{
    struct Case {
        const char* what;
        std::string bytes, startPage, folder;
    } cases[] = {
        {"as the setup program writes it", "/a/plrlst.htm\r\n/a\r\n", "/a/plrlst.htm", "/a"},
        {"a third line has no effect", "/a/plrlst.htm\r\n/a\r\n/elsewhere\r\n", "/a/plrlst.htm", "/a"},
        {"LF-only line ends", "/a/plrlst.htm\n/a\n", "/a/plrlst.htm", "/a"},
        {"a lone CR is left out", "/a/pl\rrlst.htm\r\n/a\r", "/a/plrlst.htm", "/a"},
        {"empty line 2", "/a/plrlst.htm\r\n\r\n", "/a/plrlst.htm", ""},
        {"one line", "/a/plrlst.htm", "/a/plrlst.htm", ""},
        {"empty file", "", "", ""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("plrbrows.ini", c.bytes);
        // Starting from old values shows that a missing line clears its field: the empty file must
        // leave both empty, not keep these.
        Configuration values{"old start", "old folder"};
        readConfiguration("plrbrows.ini", values);
        EXPECT_EQ(values.startPage, c.startPage);
        EXPECT_EQ(values.archiveFolder, c.folder);
    }
}

TEST(ReadConfiguration, AMissingFileChangesNothing)
{
    TempFolder folder;
    Configuration values{"start", "folder"};
    try {
        readConfiguration("plrbrows.ini", values);
        // Reached only if the read returns normally, so the test cannot pass without the
        // exception.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_EQ(values.startPage, "start");
    EXPECT_EQ(values.archiveFolder, "folder");
}

class ConfigurationRead : public BrowserFixture {};

TEST_F(ConfigurationRead, NoFileAtStartShowsTheBoxAndKeepsEverything)
{
    startAndLoad();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].caption, "Darnvik Pelora Browser");
    EXPECT_EQ(errors[0].text, "File not found.");
    EXPECT_TRUE(view().requests.empty());
    // The failed read leaves the edit with the text it had before the start.
    EXPECT_EQ(Form1->Edit1->Text(), "Edit1");
    EXPECT_EQ(Form1->configuration().archiveFolder, "");
    EXPECT_TRUE(Form1->isVisible());

    // The next read looks for the bare name in the current folder again.
    writeConfiguration();
    Form1->BitBtn3->Click();
    EXPECT_EQ(view().requests, std::vector<std::string>{"open " + folder.file("plrlst.htm")});
    EXPECT_EQ(Form1->Edit1->Text(), folder.path());
}

TEST_F(ConfigurationRead, AnEmptyArchiveFolderKeepsReadingFromTheCurrentFolder)
{
    writeFile("plrbrows.ini", "first.htm\r\n\r\n");
    startAndLoad();
    EXPECT_EQ(Form1->Edit1->Text(), "");
    TempFolder other;  // the folder tree moved the current folder
    writeFile("plrbrows.ini", "second.htm\r\n\r\n");
    // The bare name now resolves in the new current folder, so the second file is the one read.
    Form1->N5->Click();
    EXPECT_EQ(view().requests, (std::vector<std::string>{"open first.htm", "open second.htm"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigurationRead, ALine2NamingAnotherFolderIsWhereTheNextReadLooks)
{
    TempFolder other;
    writeFile(other.file("plrbrows.ini"), other.file("plrlst.htm") + "\r\n" + other.path() + "\r\n");
    writeFile(folder.file("plrbrows.ini"), folder.file("plrlst.htm") + "\r\n" + other.path() + "\r\n");
    // Making the second folder moved the current folder there, so it is set back for the start to
    // read the first file.
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    startAndLoad();
    Form1->BitBtn3->Click();
    EXPECT_EQ(view().requests,
              (std::vector<std::string>{"open " + folder.file("plrlst.htm"), "open " + other.file("plrlst.htm")}));
    EXPECT_EQ(Form1->Edit1->Text(), other.path());
}

TEST_F(ConfigurationRead, ALine2HoldingANulByteNamesNoFolder)
{
    // The NUL is added as a counted string because a literal would end at it; the real folder's
    // path stands before it.
    const std::string folderWithNul = folder.path() + std::string(1, '\0') + "junk";
    writeFile(folder.file("plrbrows.ini"), folder.file("plrlst.htm") + "\r\n" + folderWithNul + "\r\n");
    writeFile(folder.file("plrlst.htm"), "");
    startAndLoad();
    Form1->BitBtn3->click();
    Form1->N7->Click();
    Form4->BitBtn1->click();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text, "Invalid filename.");
    EXPECT_EQ(errors[1].text, "Invalid filename.");
    EXPECT_EQ(view().requests, std::vector<std::string>{"open " + folder.file("plrlst.htm")});
    // Had the name been cut at the NUL, the search page would have landed in this very folder.
    EXPECT_FALSE(fileExists(folder.file("search.htm")));
}

}  // namespace
