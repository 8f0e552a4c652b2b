/*
 * Checks the fixed text of the list page: its two header lines as they land in a file, and the
 * heading built for an issue number. The byte count is 6 + 2 for the first line and 71 + 2 for the
 * second, 81 in all.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "archive/rules/ListPage.h"
#include "common/PageLines.h"
#include "platform/files/TextFile.h"

namespace {

TEST(ListPage, HeaderLinesMakeTheClearedPageOf81Bytes)
{
    const auto header = listPageHeaderLines();
    EXPECT_EQ(header[0], kHtml);
    EXPECT_EQ(header[1], kBody);
    EXPECT_EQ(header[1].size(), 71u);

    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/plrlst.htm";
    // Saved twice, because a save that appended would leave 162 bytes.
    for (int clear = 0; clear < 2; ++clear)
        saveLines(path, {std::string(header[0]), std::string(header[1])});
    // Opened without QIODevice::Text, which could turn the \r\n under test into \n.
    QFile page(QString::fromStdString(path));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    EXPECT_EQ(bytes.size(), 81);
    EXPECT_EQ(bytes.toStdString(), "<html>\r\n" + std::string(header[1]) + "\r\n");
}

TEST(ListPage, IssueHeadingCarriesTheNumber)
{
    // The last case is the largest int32_t.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {7, "<center><font size=+3 color=\"#008080\">Pelora 7</font></center>"},
        {120, "<center><font size=+3 color=\"#008080\">Pelora 120</font></center>"},
        {2147483647, "<center><font size=+3 color=\"#008080\">Pelora 2147483647</font></center>"},
    };
    for (const auto& [number, heading] : cases)
        EXPECT_EQ(issueHeading(number), heading);
}

}  // namespace
