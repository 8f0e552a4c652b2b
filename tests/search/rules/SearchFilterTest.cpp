/*
 * Checks what the search writes for a list page and a query: the page's two header lines, then in
 * page order a whole line plus a match end for a hit and a reduced heading plus a break for an
 * issue heading. Most tests put a list page into the fixture's temporary folder, run
 * writeSearchPage on it and compare the bytes of the result with pageOf over the expected lines.
 * Two go below that: one hands searchListPage a reader and a collector in memory, the other calls
 * reducedHeading alone. The last tests cover the files themselves: a missing list page, a target
 * that cannot be created, and a link at the target's name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include "archive/rules/ListPage.h"
#include "common/PageLines.h"
#include "platform/files/AnsiCase.h"
#include "platform/files/Error.h"
#include "platform/files/TextFile.h"
#include "search/rules/SearchFilter.h"

namespace {

// "НОВОСТИ" in capitals, "Ёлка" with a capital Ё, "Длинная" and "Статья" in windows-1251.
const std::string kTitle = "<br> <font color=\"#800000\"><b>\xCD\xCE\xC2\xCE\xD1\xD2\xC8</b></font> <br>";
const std::string kClosedLink = "<a href=\"/arch/pelora7/pub/a1.htm\"><font size=+0>\xA8\xEB\xEA\xE0</font></a> <br>";
// The link text runs on into kContinuation and its tags are closed only there, so a match on this
// line alone leaves them open in the result until kMatchEnd.
const std::string kOpenLink = "<a href=\"/arch/pelora8/pub/a2.htm\"><font size=+0>\xC4\xEB\xE8\xED\xED\xE0\xFF";
const std::string kContinuation = "\xF1\xF2\xE0\xF2\xFC\xFF</font></a>";

// Two issues, so that a match can fall before, between or after the headings. Only the first line
// holds "html", and seven lines hold "br".
const std::vector<std::string> kListPage = {
    kHtml, kBody, kHeading7, kTitle, kClosedLink, kBr, kBr, kHeading8, kOpenLink, kContinuation, kBr, kBr, kBr,
};

class SearchFilterTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_.path().toStdString() + "/" + name; }

    // Writes the bytes untranslated, for pages whose line ends matter. A failed ASSERT leaves only
    // this helper, and the calling test runs on.
    static void writeBytes(const std::string& file, const std::string& bytes)
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    static std::string readBytes(const std::string& file)
    {
        QFile in(QString::fromStdString(file));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll().toStdString();
    }

    // The search page's bytes for the query over a list page of these lines.
    std::string searchPageFor(const std::vector<std::string>& listPage, const std::string& query)
    {
        saveLines(path("plrlst.htm"), listPage);
        writeSearchPage(path("plrlst.htm"), path("search.htm"), query);
        return readBytes(path("search.htm"));
    }

    QTemporaryDir folder_;
};

// Stands in for the output page. Each view is copied into a string, so the collected lines outlive
// the buffer they were read from.
struct LineCollector {
    void writeLine(std::string_view line) { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

struct SearchCase {
    const char* name;
    std::string query;
    std::vector<std::string> found;  // the lines after the two header lines
};

// A line that is both a match and a heading gives the match first: "pelora 8" yields the whole
// heading 8, a match end, then the reduced heading 8 and a break. The two header lines are
// searched as well, so "html" brings the first one out a second time.
TEST_F(SearchFilterTest, WritesMatchesAndReducedHeadingsInPageOrder)
{
    const std::vector<SearchCase> cases = {
        {"empty query takes only the headings", "", {kReduced7, kBr, kReduced8, kBr}},
        {"capitals in the query find nothing", "\xCD\xCE\xC2\xCE\xD1\xD2\xC8", {kReduced7, kBr, kReduced8, kBr}},
        {"latin capitals too", "Pelora", {kReduced7, kBr, kReduced8, kBr}},
        {"small letters find cyrillic capitals",
         "\xED\xEE\xE2\xEE\xF1\xF2\xE8",
         {kReduced7, kBr, kTitle, kMatchEnd, kReduced8, kBr}},
        {"small yo finds capital yo", "\xB8\xEB\xEA", {kReduced7, kBr, kClosedLink, kMatchEnd, kReduced8, kBr}},
        {"query in a heading gives it twice", "pelora 8", {kReduced7, kBr, kHeading8, kMatchEnd, kReduced8, kBr}},
        {"open link line is closed by the match end",
         "\xE4\xEB\xE8\xED",
         {kReduced7, kBr, kReduced8, kBr, kOpenLink, kMatchEnd}},
        {"html matches the first header line", "html", {kHtml, kMatchEnd, kReduced7, kBr, kReduced8, kBr}},
        {"br matches every line break",
         "br",
         {kReduced7, kBr, kTitle, kMatchEnd, kClosedLink, kMatchEnd, kBr, kMatchEnd, kBr, kMatchEnd, kReduced8, kBr,
          kBr, kMatchEnd, kBr, kMatchEnd, kBr, kMatchEnd}},
        {"matches inside tags and addresses",
         "/arch/pelora",
         {kReduced7, kBr, kClosedLink, kMatchEnd, kReduced8, kBr, kOpenLink, kMatchEnd}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected = {kHtml, kBody};
        expected.insert(expected.end(), c.found.begin(), c.found.end());
        EXPECT_EQ(searchPageFor(kListPage, c.query), pageOf(expected));
    }
}

// The header is written even for an empty list page, but it is the list page that is searched:
// "html" finds nothing there although the result's own header holds it.
TEST_F(SearchFilterTest, PageWithoutIssuesGivesWhatItsHeaderMatches)
{
    EXPECT_EQ(searchPageFor({kHtml, kBody}, "bgcolor"), pageOf({kHtml, kBody, kBody, kMatchEnd}));
    EXPECT_EQ(searchPageFor({kHtml, kBody}, "pelora"), pageOf({kHtml, kBody}));
    EXPECT_EQ(searchPageFor({}, "html"), pageOf({kHtml, kBody}));
}

TEST_F(SearchFilterTest, PageIsReadToItsLastLineWhateverItHolds)
{
    const std::vector<std::string> page = {kHtml, kBody, "</body></html>", kHeading7, kBr, kBr};
    EXPECT_EQ(searchPageFor(page, "html"),
              pageOf({kHtml, kBody, kHtml, kMatchEnd, "</body></html>", kMatchEnd, kReduced7, kBr}));
}

TEST_F(SearchFilterTest, LinesAreJudgedAfterTheirLoneCrsAreDropped)
{
    // Dropping the CR inside "Pel\rora" makes the line a heading, and dropping the one in
    // "qu\rery" makes it a match. "\r\r\n" is an empty line and gives nothing. A bare LF ends a
    // line too, and the last line counts without any line end.
    writeBytes(path("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n" +
                                       "<center><font size=+3 color=\"#008080\">Pel\rora 5</font></center>\r\n"
                                       "qu\rery line\r\n"
                                       "\r\r\n"
                                       "lf query\n"
                                       "query\r\r\n"
                                       "last query");
    writeSearchPage(path("plrlst.htm"), path("search.htm"), "query");
    EXPECT_EQ(readBytes(path("search.htm")),
              pageOf({kHtml, kBody, "<font size=+1 color=\"#008080\">Pelora 5</font>", kBr, "query line", kMatchEnd,
                      "lf query", kMatchEnd, "query", kMatchEnd, "last query", kMatchEnd}));
}

TEST_F(SearchFilterTest, LongPagesAndLongLinesGiveWhatLineByLineJudgingGives)
{
    // Several read blocks, a line longer than one block, every kind of line end.
    std::string bytes = kHtml + "\r\n" + kBody + "\r\n";
    const char* const ends[] = {"\r\n", "\n", "\r\r\n"};
    for (int i = 0; i < 40'000; ++i) {
        if (i % 1000 == 0)
            bytes += "<center><font size=+3 color=\"#008080\">Pelora " + std::to_string(i / 1000) + "</font></center>";
        else if (i % 997 == 0)
            bytes += "<a href=\"x\">\xCA\xE2\xE0\xE7\xE0\xF0 " + std::to_string(i) + "</a> <br>";  // Квазар
        else if (i == 20'001)
            bytes += std::string(700'000, 'x') + "\xEA\xE2\xE0\xE7\xE0\xF0";
        else
            bytes += "<a href=\"/pelora" + std::to_string(i) + "/pub\">\xF1\xF2\xE0\xF2\xFC\xFF</a> <br>";
        bytes += ends[i % 3];
    }
    writeBytes(path("plrlst.htm"), bytes);
    const std::string query = "\xEA\xE2\xE0\xE7\xE0\xF0";  // квазар

    // The expected lines come from a plain loop, one lower-cased copy per line, with the match put
    // before the heading as the filter does.
    std::vector<std::string> expected;
    TextReader reader(path("plrlst.htm"));
    for (std::string line; reader.readLine(line);) {
        if (ansiLower(line).find(query) != std::string::npos)
            expected.insert(expected.end(), {line, kMatchEnd});
        if (line.find(kIssueHeadingStart) != std::string::npos)
            expected.insert(expected.end(), {reducedHeading(line), kBr});
    }
    // Guards against two empty results agreeing. Headings fall on 0, 1000 up to 39000, which is
    // 40; multiples of 997 from 997 to 39880 give another 40, as 0 is already a heading; the long
    // line adds one. Each gives two lines, 162 in all.
    ASSERT_EQ(expected.size(), 2u * (40 + 40 + 1));
    writeSearchPage(path("plrlst.htm"), path("search.htm"), query);
    expected.insert(expected.begin(), {kHtml, kBody});
    EXPECT_EQ(readBytes(path("search.htm")), pageOf(expected));
}

// The parts are replaced independently of one another: with capital CENTER tags the size still
// changes while the tags stay. In the second case the later size and center tags are left as they
// were.
TEST(ReducedHeading, ChangesOnlyTheFirstOccurrenceOfEachPartWithCaseRespected)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {kHeading7, kReduced7},
        {"x " + kHeading7 + " size=+3<center></center>", "x " + kReduced7 + " size=+3<center></center>"},
        {"<CENTER><font size=+3 color=\"#008080\">Pelora 9</font></CENTER>",
         "<CENTER><font size=+1 color=\"#008080\">Pelora 9</font></CENTER>"},
        {"no heading here", "no heading here"},
    };
    for (const auto& [heading, reduced] : cases)
        EXPECT_EQ(reducedHeading(heading), reduced);
}

// The beginning ends right after "Pelora", so "Pelorama" passes, while capitals or a space before
// the name do not. The empty query keeps matches out of the result.
TEST_F(SearchFilterTest, HeadingsAreRecognisedByTheirExactBeginning)
{
    const std::vector<std::string> page = {
        kHtml,
        kBody,
        "<CENTER><FONT SIZE=+3 COLOR=\"#008080\">PELORA 3</FONT></CENTER>",
        "<center><font size=+3 color=\"#008080\">Pelorama</font></center>",
        "<center><font size=+3 color=\"#008080\"> Pelora 4</font></center>",
    };
    EXPECT_EQ(searchPageFor(page, ""), pageOf({kHtml, kBody, "<font size=+1 color=\"#008080\">Pelorama</font>", kBr}));
}

TEST_F(SearchFilterTest, FilterStreamsFromTheReadersCurrentLine)
{
    saveLines(path("plrlst.htm"), kListPage);
    TextReader listPage(path("plrlst.htm"));
    std::string skipped;
    // Takes the only line that holds "html" out of the reader, so the search finds no match. The
    // collected lines also show that searchListPage adds no header of its own.
    listPage.readLine(skipped);
    LineCollector collected;
    searchListPage(listPage, "html", collected);
    EXPECT_EQ(collected.lines, (std::vector<std::string>{kReduced7, kBr, kReduced8, kBr}));
}

TEST_F(SearchFilterTest, MissingListPageFailsBeforeTheSearchPageIsTouched)
{
    writeBytes(path("search.htm"), "former\r\n");
    try {
        writeSearchPage(path("plrlst.htm"), path("search.htm"), "x");
        // Reached only when nothing was thrown; without it the test could miss a lost error.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_EQ(readBytes(path("search.htm")), "former\r\n");
    // Hidden files are listed too, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"search.htm"});
}

TEST_F(SearchFilterTest, UnwritableSearchPageNamesItsPath)
{
    saveLines(path("plrlst.htm"), kListPage);
    // The folder "gone" is not created, while the list page exists, so the error can only concern
    // the target.
    const std::string target = path("gone/search.htm");
    try {
        writeSearchPage(path("plrlst.htm"), target, "x");
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), "Cannot create file " + target);
    }
}

// The page is made anew in its name's place: a link there, as a neighbour could put in a shared folder, is
// replaced, and the file it points to stays as it was.
TEST_F(SearchFilterTest, ALinkAtTheSearchPagesNameIsReplacedAndItsTargetLeftAlone)
{
    writeBytes(path("notes.htm"), "notes\r\n");
    // The link's target is relative and resolves in the link's own folder, to the notes file
    // written above.
    ASSERT_EQ(symlink("notes.htm", path("search.htm").c_str()), 0);
    EXPECT_EQ(searchPageFor(kListPage, ""), pageOf({kHtml, kBody, kReduced7, kBr, kReduced8, kBr}));
    EXPECT_EQ(readBytes(path("notes.htm")), "notes\r\n");
    EXPECT_FALSE(QFileInfo(QString::fromStdString(path("search.htm"))).isSymLink());
}

}  // namespace
