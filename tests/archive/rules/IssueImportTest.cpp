/*
 * Tests the import of issues into the list page at two levels. The fixture's tests write contents
 * frames into a temporary archive, run importIssues over a range and compare the blocks appended
 * after the page's header, the positions reported for the progress bar and the error text. The
 * later tests call the rule functions directly, for paths, link rewriting, counting and progress,
 * with values that are awkward to reach through files. The expected pages are built from lines by
 * the helpers at the top, so a test states only the body lines it is about.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "archive/rules/IssueImport.h"
#include "common/FileSizeLimit.h"
#include "common/PageLines.h"
#include "common/TempFolder.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/Strings.h"

namespace {

// The import appends behind these two lines, and the fixture cuts off exactly this many bytes to
// get at the blocks.
const std::string kHeader = kHtml + "\r\n" + kBody + "\r\n";

// Takes 64 bits, so the highest 32-bit issue number and the one before it go through unchanged.
std::string heading(int64_t number)
{
    return "<center><font size=+3 color=\"#008080\">Pelora " + std::to_string(number) + "</font></center>";
}

// A block as the list page holds it: heading, body lines, two block end lines.
std::vector<std::string> block(int64_t number, const std::vector<std::string>& body)
{
    std::vector<std::string> lines{heading(number)};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(kBr);
    lines.push_back(kBr);
    return lines;
}

class IssueImportTest : public ::testing::Test {
protected:
    // The page has to exist before an import, which reports a missing one instead of creating it.
    IssueImportTest() { writeFile(listPage(), kHeader); }

    std::string listPage() const { return folder.file("plrlst.htm"); }

    // Writes the contents frame of issue number under root (the temporary folder by default).
    void writeFrame(int64_t number, const std::string& bytes, std::string root = {}) const
    {
        // An empty root stands for the temporary folder, since a member cannot be a default
        // argument.
        if (root.empty())
            root = folder.path();
        const std::string issue = root + "/pelora" + std::to_string(number) + "/frame";
        QDir().mkpath(QString::fromStdString(issue));
        writeFile(issue + "/left.htm", bytes);
    }

    // Imports first to last from root; gives the error text, empty when there was none.
    std::string import(int32_t first, int32_t last, std::string root = {})
    {
        ImportRequest request{listPage(), root.empty() ? folder.path() : root, first, last};
        try {
            // Positions pile up over several imports in one test; a test that compares them after
            // each import clears them first.
            importIssues(request, staging, [this](int position) { positions.push_back(position); });
        } catch (const Error& e) {
            // Given back as text, so a test can compare a failure and a success ("") in the same
            // way.
            return e.what();
        }
        return {};
    }

    // The page after the header.
    std::string blocks() const { return readFile(listPage()).substr(kHeader.size()); }

    TempFolder folder;
    // Handed to every import of the fixture; after a range it holds the lines of the last block,
    // not of the whole range.
    TStrings staging;
    std::vector<int> positions;
};

TEST_F(IssueImportTest, RangeGivesBlocksInOrderAndTheBarRisesAtEachIssueBoundary)
{
    for (int number = 3; number <= 5; ++number)
        writeFrame(number,
                   "<html>\r\n<font color=\"#800000\">Issue " + std::to_string(number) + "</font>\r\n</html>\r\n");
    EXPECT_EQ(import(3, 5), "");
    std::vector<std::string> expected;
    for (int number = 3; number <= 5; ++number)
        for (const std::string& line :
             block(number, {"<br> <font color=\"#800000\">Issue " + std::to_string(number) + "</font> <br>"}))
            expected.push_back(line);
    EXPECT_EQ(blocks(), pageOf(expected));
    // A line read before the one that ends the issue repeats the current position, and the issue's
    // end gives the next: two lines at 0, then 100 * 1 / 3 = 33, two lines at 33, then 66, and at
    // last 100.
    EXPECT_EQ(positions, (std::vector<int>{0, 0, 33, 33, 33, 66, 66, 66, 100}));
    // The staging list holds the last block only.
    EXPECT_EQ(staging.lines(), block(5, {"<br> <font color=\"#800000\">Issue 5</font> <br>"}));
}

TEST_F(IssueImportTest, TheFirstIssueIsAlwaysReadAndAReversedRangeKeepsTheBarAtZero)
{
    writeFrame(5, "<html>\r\n</html>\r\n");
    // The counts are 1, 0 and -2, yet issue 5 is read in each case: the range's end is looked at
    // after an issue, not before the first.
    for (const auto& [first, last] : std::vector<std::pair<int32_t, int32_t>>{{5, 5}, {5, 4}, {5, 2}}) {
        SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(last));
        writeFile(listPage(), kHeader);
        positions.clear();
        EXPECT_EQ(import(first, last), "");
        EXPECT_EQ(blocks(), pageOf(block(5, {})));
        // The frame has one line before its end line, which gives the first 0. The issue's end
        // then gives 100 for a count of 1, and 0 for a count of 0 or less.
        EXPECT_EQ(positions, (first == last ? std::vector<int>{0, 100} : std::vector<int>{0, 0}));
    }
}

TEST_F(IssueImportTest, AMissingIssueEndsTheImportAfterTheWholeBlocksBeforeIt)
{
    writeFrame(3, "<a href=\"../pub/a.htm\">a</a>\r\n");
    // Issue 5 is there but must not appear after the first import, because the gap at 4 ends it.
    writeFrame(5, "<a href=\"../pub/b.htm\">b</a>\r\n");
    EXPECT_EQ(import(3, 5), "Invalid filename");
    EXPECT_EQ(blocks(), pageOf(block(3, {"<a href=\"" + folder.path() + "/pelora3/pub/a.htm\">a</a> <br>"})));
    // An issue folder without its contents frame is a missing file.
    QDir().mkpath(QString::fromStdString(folder.file("pelora4/frame")));
    // The folder now exists and the file does not, which gives another text than a missing folder
    // does.
    EXPECT_EQ(import(4, 4), "File not found");
    // The page can be appended to again.
    EXPECT_EQ(import(5, 5), "");
    // Two blocks and nothing between them: the failed import of issue 4 left no heading or other
    // part behind.
    EXPECT_EQ(blocks(), pageOf(block(3, {"<a href=\"" + folder.path() + "/pelora3/pub/a.htm\">a</a> <br>"})) +
                            pageOf(block(5, {"<a href=\"" + folder.path() + "/pelora5/pub/b.htm\">b</a> <br>"})));
}

TEST_F(IssueImportTest, AListPageThatCannotBeOpenedReadsNoIssue)
{
    writeFrame(3, "<html>\r\n</html>\r\n");
    QFile::remove(QString::fromStdString(listPage()));
    EXPECT_EQ(import(3, 3), "File not found");
    // No position was reported, so the page is opened before any line of a frame is read.
    EXPECT_TRUE(positions.empty());
    EXPECT_FALSE(fileExists(listPage()));
}

TEST_F(IssueImportTest, AWriteThatFailsPartWayTakesThePageBackToTheBlockBefore)
{
    writeFrame(3, "<font color=\"#800000\">small</font>\r\n");
    // Issue 4 gives a block larger than one write of the appender.
    std::string large;
    // Gives more than 600,000 bytes of title lines, well over the 400,000 that the limit below
    // leaves for this block.
    for (int i = 0; i < 600; ++i)
        large += "<font color=\"#800000\">" + std::string(1000, 'x') + "</font>\r\n";
    writeFrame(4, large);
    const std::string written = kHeader + pageOf(block(3, {"<br> <font color=\"#800000\">small</font> <br>"}));
    std::string failure;
    {
        // Room for the header, the whole block of issue 3 and 400,000 bytes more, so the write of
        // issue 4 fails part way. The inner scope ends the limit before the page is read back.
        const FileSizeLimit limit(written.size() + 400 * 1000);
        failure = import(3, 4);
    }
    // 27 is EFBIG, the system's answer to a write beyond the file size limit.
    EXPECT_EQ(failure, "I/O error 27");
    // The bytes of issue 4 that did fit must be gone as well, while the finished block of issue 3
    // stays.
    EXPECT_EQ(readFile(listPage()), written);
}

struct RuleCase {
    const char* name;
    std::string frame;              // the contents frame of issue 7
    std::vector<std::string> body;  // the body lines of its block, R standing for the archive root
};

// Puts the archive root in place of each R/ of the expected lines; a root that ends with R is not read again.
std::vector<std::string> withRoot(std::vector<std::string> lines, const std::string& root)
{
    for (std::string& line : lines)
        for (size_t at = 0; (at = line.find("R/", at)) != std::string::npos; at += root.size())
            line.replace(at, 1, root);
    return lines;
}

TEST_F(IssueImportTest, LineRulesGiveTheBodyLines)
{
    const std::string longText(5000, 'w');
    // A title line is copied unrewritten between two breaks; a link line is rewritten, and gets a
    // break at its end if the link closes there. While a link is open, lines are copied as they
    // are until one holds the link end, and the break follows as a line of its own. So in the
    // second case "../pub" and "size=2" in the middle line stay. A line that is both title and
    // link, or both continuation and link, gives a line for each role.
    const std::vector<RuleCase> cases = {
        {"closed link, sizes and any case of ../pub rewritten",
         "<a href=\"../pub/a.htm\" target=\"main\"><img src=\"../PUB/i.gif\"><font SIZE=2>A</font></a>\r\n",
         {"<a href=\"R/pelora7/pub/a.htm\" target=\"main\"><img src=\"R/pelora7/pub/i.gif\"><font size=+0>A</font></a> <br>"}},
        {"link over three lines",
         "<a href=\"../pub/b.htm\"><font size=2>\r\nB text ../pub size=2\r\n</font></a><br>\r\n",
         {"<a href=\"R/pelora7/pub/b.htm\"><font size=+0>", "B text ../pub size=2", "</font></a><br>", "<br>"}},
        {"capital tags are neither links nor the end",
         "<A HREF=\"../pub/c.htm\">C</A>\r\n</HTML>\r\n<font color=\"#008080\">after</font>\r\n",
         {"<br> <font color=\"#008080\">after</font> <br>"}},
        {"white and black fonts give nothing",
         "<font color=\"#FFFFFF\">w</font>\r\n<font color=\"#000000\">b</font>\r\n<font color=#800000>q</font>\r\n",
         {}},
        {"a title and a link on one line",
         "<font color=\"#800000\"><a href=\"../pub/d.htm\">D</a></font>\r\n",
         {"<br> <font color=\"#800000\"><a href=\"../pub/d.htm\">D</a></font> <br>",
          "<font color=\"#800000\"><a href=\"R/pelora7/pub/d.htm\">D</a></font> <br>"}},
        {"a link inside an open link",
         "<a href=\"../pub/e.htm\">E\r\nmore <a href=\"../pub/f.htm\">F\r\n</a>\r\n",
         {"<a href=\"R/pelora7/pub/e.htm\">E", "more <a href=\"../pub/f.htm\">F",
          "more <a href=\"R/pelora7/pub/f.htm\">F", "</a>", "<br>"}},
        {"</html> inside an open link ends the issue as a continuation line",
         "<a href=\"../pub/g.htm\">G\r\n</html>\r\n<font color=\"#800000\">never read</font>\r\n",
         {"<a href=\"R/pelora7/pub/g.htm\">G", "</html>"}},
        {"a line of several thousand bytes stays whole",
         "<a href=\"../pub/h.htm\">" + longText + "</a>\r\n",
         {"<a href=\"R/pelora7/pub/h.htm\">" + longText + "</a> <br>"}},
        {"LF-only line ends",
         "<a href=\"../pub/i.htm\">I\n</a>\n<font color=\"#800000\">T</font>\n",
         {"<a href=\"R/pelora7/pub/i.htm\">I", "</a>", "<br>", "<br> <font color=\"#800000\">T</font> <br>"}},
        {"a lone CR inside a line is dropped",
         "<a href=\"../pub/j.htm\">J</a\r>\r\n",
         {"<a href=\"R/pelora7/pub/j.htm\">J</a> <br>"}},
        {"a lone CR after the last line end adds no continuation line",
         "<a href=\"../pub/k.htm\">K\r\n\r",
         {"<a href=\"R/pelora7/pub/k.htm\">K"}},
        {"an empty frame", "", {}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the bare header back, so each case is compared with its own block alone.
        writeFile(listPage(), kHeader);
        writeFrame(7, c.frame);
        EXPECT_EQ(import(7, 7), "");
        EXPECT_EQ(blocks(), pageOf(block(7, withRoot(c.body, folder.path()))));
    }
}

// An issue copied from a disc as its author typed the names. The rules make the page of the frame as they
// read it: "../PUB" in a detected link is rewritten, a link tag in capitals is none; the view finds the files.
TEST_F(IssueImportTest, AnIssueInCapitalsIsFoundAndGivesThePageTheRulesMake)
{
    // Folders and file are in capitals on the disc, while the import asks for
    // pelora7/frame/left.htm.
    QDir().mkpath(QString::fromStdString(folder.file("PELORA7/FRAME")));
    writeFile(folder.file("PELORA7/FRAME/LEFT.HTM"),
              "<html>\r\n<font color=\"#800000\"><b>News</b></font><br>\r\n"
              "<a href=\"../pub/A1.HTM\" target=\"main\"><font size=2>One</font></a> "
              "<a href=\"../PUB/A1.HTM\" target=\"main\">again</a><br>\r\n"
              "<A HREF=\"../PUB/A2.HTM\">Two</A>\r\n</html>\r\n");
    EXPECT_EQ(import(7, 7), "");
    // The links carry the import's own spelling of the folders, not the disc's; just the file name
    // A1.HTM comes from the frame.
    const std::string pub = folder.path() + "/pelora7/pub";
    // Two body lines, not three: the third link has a capital tag and gives nothing.
    EXPECT_EQ(blocks(), pageOf(block(7, {"<br> <font color=\"#800000\"><b>News</b></font><br> <br>",
                                         "<a href=\"" + pub +
                                             "/A1.HTM\" target=\"main\"><font size=+0>One</font></a> "
                                             "<a href=\"" +
                                             pub + "/A1.HTM\" target=\"main\">again</a><br> <br>"})));
    // A missing issue is the error it always was; the list page is named exactly, and nothing is made.
    EXPECT_EQ(import(8, 8), "Invalid filename");
    // The page on the disc is plrlst.htm. Issue files are found in any case, but a page named in
    // another case counts as missing.
    ImportRequest request{folder.file("PLRLST.HTM"), folder.path(), 7, 7};
    try {
        importIssues(request, staging, [](int) {});
        // Reached if no error was thrown; without it such an import would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_FALSE(fileExists(folder.file("PLRLST.HTM")));
}

TEST_F(IssueImportTest, ARootHoldingADoubleQuoteIsWrittenEscapedAndReadAsItIs)
{
    const std::string root = folder.file("disc \"label\"");
    // The frame is written under the root's real name; the escaped form belongs in the link alone.
    writeFrame(7, "<a href=\"../pub/a.htm\">a</a>\r\n", root);
    EXPECT_EQ(import(7, 7, root), "");
    // A plain double quote would end the href value early, so each one is written as %22.
    EXPECT_EQ(blocks(),
              pageOf(block(7, {"<a href=\"" + folder.path() + "/disc %22label%22/pelora7/pub/a.htm\">a</a> <br>"})));
}

TEST_F(IssueImportTest, TheRangeEndsAfterTheHighestIssueNumber)
{
    // The two highest numbers are used because a 32-bit counter cannot step past the last one.
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    writeFrame(highest - 1, "</html>\r\n");
    writeFrame(highest, "</html>\r\n");
    // Wrapping round would go on to issue -2147483648, which has no folder.
    EXPECT_EQ(import(highest - 1, highest), "");
    std::vector<std::string> expected = block(highest - 1, {});
    for (const std::string& line : block(highest, {}))
        expected.push_back(line);
    EXPECT_EQ(blocks(), pageOf(expected));
    // Both frames consist of their end line, so no earlier position is repeated: 100 * 1 / 2 = 50,
    // then 100.
    EXPECT_EQ(positions, (std::vector<int>{50, 100}));
}

// The entities a browser decodes in an attribute's value.
std::string withEntitiesDecoded(std::string text)
{
    // The ampersand comes last, so that "&amp;lt;" ends as "&lt;" and is not decoded a second time
    // into "<".
    for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), character);
    return text;
}

// A file of the 8-bit path with its folders, named in the file system's encoding.
void writeAnsiFile(const std::string& path, const std::string& bytes)
{
    // The path holds code page bytes; converting it first lets Qt make the name in the file
    // system's own encoding.
    const QString name = fromAnsi(path);
    QDir().mkpath(QFileInfo(name).path());
    QFile out(name);
    // A failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path;
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST_F(IssueImportTest, LinksUnderAnyRootNameLeadToTheRealArticleAndAddNoMarkup)
{
    // Left as they are, these names would change the link: "#" starts a fragment, "?" a query,
    // "%41" decodes to "A", and the others are an entity, a tag and a quote. The last two hold a
    // space and letters of the code page.
    const std::vector<std::string> names = {"#",   "?", "%41", "&amp;",
                                            "<b>", "'", "a b", toAnsi(QString::fromUtf8("Архив номеров"))};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string root = folder.file(name);
        // The link's text is "../pub" too and is rewritten like its address, so the root's name
        // lands in the page's visible text as well as in the attribute.
        writeAnsiFile(root + "/pelora7/frame/left.htm", "<a href=\"../pub/a.htm\">../pub</a>\r\n");
        writeAnsiFile(root + "/pelora7/pub/a.htm", "<html>\r\n");
        writeFile(listPage(), kHeader);
        ASSERT_EQ(import(7, 7, root), "");
        const std::string page = blocks();
        // The first line is the block's heading, so the link's line starts after the first line
        // end.
        const size_t lineStart = page.find("\r\n") + 2;
        const std::string line = page.substr(lineStart, page.find("\r\n", lineStart) - lineStart);
        // As the view resolves the link on the list page, the page's bytes read in the code page.
        const size_t hrefStart = line.find("href=\"") + 6;
        // Entities are decoded before the address is resolved, in the order a browser does it; the
        // 6 above is the length of the text up to and including the opening quote.
        const std::string href = withEntitiesDecoded(line.substr(hrefStart, line.find('"', hrefStart) - hrefStart));
        const QUrl pageUrl = QUrl::fromLocalFile(fromAnsi(listPage()));
        const QString target = pageUrl.resolved(QUrl(fromAnsi(href))).toLocalFile();
        EXPECT_EQ(target.toStdString(), fromAnsi(root + "/pelora7/pub/a.htm").toStdString()) << line;
        EXPECT_TRUE(QFileInfo::exists(target));
        // The three are the link's start tag, its end tag and the added break; a root such as
        // "<b>" written plainly would add more.
        EXPECT_EQ(std::count(line.begin(), line.end(), '<'), 3) << "only the link's own tags: " << line;
        EXPECT_EQ(line.find('&'), std::string::npos) << line;
    }
    // An ordinary root, spaces and letters of the code page among it, is written as it is.
    const std::string plain = folder.file(names.back());
    EXPECT_EQ(issuePubFolder(plain, 7), plain + "/pelora7/pub");
    EXPECT_EQ(issuePubFolder("/a b", 7), "/a b/pelora7/pub");
    // Control bytes and 0x7F are escaped, while 0x80 stays, as the bytes above it are letters and
    // signs of the code page.
    EXPECT_EQ(issuePubFolder(std::string("/\x01\x1F\x7F\x80"), 7), "/%01%1F%7F\x80/pelora7/pub");
}

TEST(IssueImportRules, PathsUnderTheRoot)
{
    struct Case {
        std::string root, pub, frame;
    };
    // Only the folder for links is escaped and has its leading slashes brought down to one. The
    // frame's path is opened as a file and keeps the root unchanged: "///" gives "/pelora7/pub"
    // for links but "///pelora7/frame/left.htm" for reading.
    const std::vector<Case> cases = {
        {"/", "/pelora7/pub", "/pelora7/frame/left.htm"},
        {"/home/reader/archive", "/home/reader/archive/pelora7/pub", "/home/reader/archive/pelora7/frame/left.htm"},
        {"/media/\"x\"/a", "/media/%22x%22/a/pelora7/pub", "/media/\"x\"/a/pelora7/frame/left.htm"},
        {"/a<b>&'c", "/a%3Cb%3E%26%27c/pelora7/pub", "/a<b>&'c/pelora7/frame/left.htm"},
        // The view reads a backslash as a separator and a leading "//" as a host.
        {"/a\\b", "/a%5Cb/pelora7/pub", "/a\\b/pelora7/frame/left.htm"},
        {"//srv/a", "/srv/a/pelora7/pub", "//srv/a/pelora7/frame/left.htm"},
        {"///", "/pelora7/pub", "///pelora7/frame/left.htm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(issuePubFolder(c.root, 7), c.pub) << c.root;
        EXPECT_EQ(contentsFramePath(c.root, 7), c.frame) << c.root;
    }
    // Negative numbers are valid issue numbers here and keep their sign in the folder's name.
    EXPECT_EQ(issuePubFolder("/", -3), "/pelora-3/pub");
}

TEST(IssueImportRules, RewritingGoesLeftToRightWithoutSearchingReplacedText)
{
    // Matches are taken from the left and the search goes on behind each one. In "..../pub" the
    // match starts at the third dot, so two dots stay. In "SIZE=2size=22Size=2" the second match
    // takes one 2 and leaves the other in the text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../pub../PuB", "P/pubP/pub"},
        {"..../pub", "..P/pub"},
        {"SIZE=2size=22Size=2", "size=+0size=+02size=+0"},
        {"size=2 size=+2 size= 2", "size=+0 size=+2 size= 2"},
        {"../pu/b ../ pub .../pub", "../pu/b ../ pub .P/pub"},
        {"size=2../pubSIZE=2", "size=+0P/pubsize=+0"},
        {"=2 ze=2 ize=2 .. ./pub", "=2 ze=2 ize=2 .. ./pub"},
        // Across the sixteen-byte steps of the search.
        {"xxxxxxxxxxxxx../pubyyyyyyyyyysiZe=2", "xxxxxxxxxxxxxP/pubyyyyyyyyyysize=+0"},
        {"", ""},
    };
    for (const auto& [line, rewritten] : cases)
        EXPECT_EQ(rewriteArticleLink(line, "P/pub"), rewritten) << line;
    // The inserted folder is not searched again, whatever it holds.
    EXPECT_EQ(rewriteArticleLink("../pub/a", "/size=2/../pub"), "/size=2/../pub/a");
}

TEST(IssueImportRules, ALinkIsClosedByTheLinkEndOfItsRewrittenLine)
{
    // A folder that holds a link end of its own (the import's folders have '<' and '>' escaped) closes the link.
    TStrings staging;
    IssueBlockRules rules("F</a>", staging);
    // The line as read has no link end; it comes in with the inserted folder. Were the line tested
    // before rewriting, the link would stay open and the next line would be stored as a
    // continuation.
    EXPECT_FALSE(rules.takeLine("<a href=\"../pub/a.htm\">a"));
    EXPECT_FALSE(rules.takeLine("no continuation"));
    EXPECT_EQ(staging.lines(), std::vector<std::string>{"<a href=\"F</a>/a.htm\">a <br>"});
}

TEST(IssueImportRules, CountAndPositionDoNotOverflow)
{
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // The count is last - first + 1, so a range reversed by one gives 0 and 5 to 2 gives -2.
    EXPECT_EQ(issueCount(3, 5), 3);
    EXPECT_EQ(issueCount(5, 4), 0);
    EXPECT_EQ(issueCount(5, 2), -2);
    // The full range holds 4,294,967,296 issues, more than 32 bits can count, so the sum has to be
    // done in 64 bits.
    EXPECT_EQ(issueCount(lowest, highest), int64_t{1} << 32);
    EXPECT_EQ(issueCount(highest, lowest), 2 - (int64_t{1} << 32));
    const int64_t all = issueCount(lowest, highest);
    EXPECT_EQ(progressPosition(1, all), 0);
    EXPECT_EQ(progressPosition(all / 2, all), 50);
    EXPECT_EQ(progressPosition(all, all), 100);
    EXPECT_EQ(progressPosition(1, 3), 33);
    // 200 / 3 is cut to 66, not rounded to 67, so the bar does not run ahead of the work.
    EXPECT_EQ(progressPosition(2, 3), 66);
    // A count of 0 or less gives position 0 and is never divided by; this is what reversed ranges
    // rely on.
    EXPECT_EQ(progressPosition(1, 0), 0);
    EXPECT_EQ(progressPosition(1, -2), 0);
}

}  // namespace
