#include <gtest/gtest.h>

#include <regex>

#include "platform/web/PageBlocks.h"

namespace {

const PageBlocksFormat kFormat{"<html>\r\n<body>\r\n", "<center>Pelora"};

std::string issue(int number, int lines)
{
    std::string block = "<center>Pelora " + std::to_string(number) + "</center>\r\n";
    for (int line = 0; line < lines; ++line)
        block += "<a href=\"/a/pelora" + std::to_string(number) + "/pub/" + std::to_string(line) +
                 ".htm\"><font size=+0>Article of some length</font></a> <br>\r\n";
    return block + "<br>\r\n<br>\r\n";
}

// Issues of about 6 KiB each, with lines of one's own after the 20th.
std::string pageOf(int issues, const std::string& between = {})
{
    std::string page = kFormat.header;
    for (int number = 1; number <= issues; ++number)
        page += issue(number, 80) + (number == 20 ? between : "");
    return page;
}

// Fed in pieces of the size given.
std::string given(const std::string& page, size_t piece)
{
    PageBlocks blocks(kFormat);
    std::string out;
    for (size_t at = 0; at < page.size(); at += piece)
        out += blocks.take(std::string_view(page).substr(at, piece));
    return out + blocks.finish();
}

// What the blocks added: the style, the blocks' starts and ends.
std::string withoutBlocks(const std::string& out)
{
    return std::regex_replace(out, std::regex("<style>[^<]*</style>|<div[^>]*>|</div>"), "");
}

size_t count(const std::string& text, const std::string& what)
{
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

TEST(PageBlocks, CutTheListPageBeforeIssuesIntoBlocksAndAddNothingElse)
{
    const std::string page = pageOf(40);
    for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, size_t{65536}, page.size()}) {
        SCOPED_TRACE(piece);
        const std::string out = given(page, piece);
        EXPECT_EQ(withoutBlocks(out), page);
        // Every block begins with an issue; all but the last are skipped while out of view.
        const size_t blocks = count(out, "<div");
        EXPECT_GE(blocks, 5u);
        EXPECT_EQ(count(out, "\"><center>Pelora") + count(out, "<div><center>Pelora"), blocks);
        EXPECT_EQ(count(out, "<div class=\"pelora-block\" style=\"contain-intrinsic-size:auto "), blocks - 1);
        EXPECT_GT(out.find("<div>"), out.rfind("pelora-block\""));
    }
}

TEST(PageBlocks, LeaveAPageOfAnotherStartAsItIs)
{
    for (const std::string& page :
         {"<html>\r\n<body bgcolor=red>\r\n" + issue(1, 500), std::string("<html>\r\n"), std::string()}) {
        EXPECT_EQ(given(page, 1000), page);
    }
}

TEST(PageBlocks, GiveSmallPagesAsOneBlockLaidOutWhole)
{
    const std::string page = pageOf(3);
    const std::string out = given(page, 100);
    EXPECT_EQ(withoutBlocks(out), page);
    EXPECT_EQ(count(out, "<div"), 1u);
    EXPECT_EQ(count(out, "pelora-block\""), 0u);
}

// Where a block's end could not close what the page opened, the page goes on as it is from the block that
// holds it; blocks before stay.
TEST(PageBlocks, GiveThePageAsItIsFromAnElementABlockCannotHold)
{
    for (const char* element :
         {"<script>var a = '<center>Pelora';", "<!-- <center>Pelora ", "<table><tr><td>", "<TextArea>", "<ul><li>"}) {
        SCOPED_TRACE(element);
        const std::string page = pageOf(30, element + std::string("\r\n"));
        const std::string out = given(page, 333);
        EXPECT_EQ(withoutBlocks(out), page);
        // Blocks before it, none after it.
        EXPECT_EQ(out.substr(out.size() - (page.size() - page.find(element))), page.substr(page.find(element)));
        EXPECT_GE(count(out, "</div>"), 1u);
        EXPECT_EQ(out.find("</div>", out.find(element)), std::string::npos);
    }
}

// What the parser opens again in the next block does not stop the blocks; what it would not does, until
// it is closed.
TEST(PageBlocks, CutOnlyWhereThePageLeftNothingOpenButFormatting)
{
    EXPECT_GE(count(given(pageOf(40, "<font color=red><b>\r\n"), 512), "</div>"), 3u);
    const std::string leftOpen = given(pageOf(40, "<blockquote>\r\n"), 512);
    EXPECT_EQ(leftOpen.find("</div>", leftOpen.find("<blockquote>")), std::string::npos);
    std::string closed = pageOf(40, "<blockquote>\r\n");
    closed.insert(closed.find("<center>Pelora 30"), "</blockquote>\r\n");
    const std::string out = given(closed, 512);
    EXPECT_EQ(withoutBlocks(out), closed);
    EXPECT_NE(out.find("</div>", out.find("</blockquote>")), std::string::npos);
}

}  // namespace
