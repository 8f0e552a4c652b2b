#include <gtest/gtest.h>

#include "browser/ServedArchive.h"

namespace {

std::vector<std::string> roots(std::string_view page)
{
    std::vector<std::string> out;
    for (const QString& root : linkRoots(page, "/home/u/archive"))
        out.push_back(root.toStdString());
    return out;
}

TEST(ServedArchiveTest, AnImportedLinksRootIsItsIssuesFolder)
{
    EXPECT_EQ(roots("<a href=\"/discs/pelora7/pub/a1.htm\" target=\"main\">x</a> <br>\r\n"
                    "<a href=\"/discs/pelora7/pub/sub/a2.htm#top\" target=\"main\">y</a> <br>\r\n"
                    "<a href=\"/discs/pelora12/pub/../pub/b.htm\" target=\"main\">z</a> <br>\r\n"),
              (std::vector<std::string>{"/discs/pelora12", "/discs/pelora7"}));
    // A root whose own path holds "/peloraN/pub": the issue's folder is the last one.
    EXPECT_EQ(roots("<a href=\"/old/pelora1/pub/copy/pelora3/pub/a.htm\">"),
              (std::vector<std::string>{"/old/pelora1/pub/copy/pelora3"}));
    // Percent-encoded as the import writes a root's special bytes, in the system code page.
    EXPECT_EQ(roots("<a href=\"/a%5Cb/\xC0\xF0\xF5\xE8\xE2/pelora1/pub/n.htm\">"),
              (std::vector<std::string>{"/a\\b/Архив/pelora1"}));
}

// The list page keeps lines of the issues' contents frames as they were: a link there must not name a root
// of its own choosing.
TEST(ServedArchiveTest, OnlyARelativeLinkWithoutGoingUpRootsItsOwnFolder)
{
    EXPECT_EQ(roots("<a href=\"page2.htm\">x</a><img src=\"img/logo.gif\"><a href=\"http://example.org/\">"
                    "<a href=\"mailto:a@b\"><a href=\"#top\">"),
              (std::vector<std::string>{"/home/u/archive", "/home/u/archive/img"}));
    EXPECT_EQ(roots("<font color=\"#FF0000\"><img src=\"/home/u/.ssh/id\"><a href=\"/\"><a href=\"../../etc/passwd\">"
                    "<a href=\"img/../../x\"><a href=\"/other/pelora1/x.htm\"><a href=\"%2E%2E/x\"></font>"),
              std::vector<std::string>{});
    // An import's link that goes up after "/pub" still roots only its issue.
    EXPECT_EQ(roots("<a href=\"/discs/pelora1/pub/../../../../etc/passwd\">"),
              (std::vector<std::string>{"/discs/pelora1"}));
}

}  // namespace
