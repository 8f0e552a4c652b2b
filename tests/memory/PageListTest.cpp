/*
 * Checks the bookmark and history pages, which are both shown as HTML and read back as data, and
 * the bounded address table. Entries go through the line writers and return through the matching
 * readers, with exact lines compared where encoding or links matter. Hand-made lines show which
 * input the readers drop.
 */
#include <gtest/gtest.h>

#include "memory/AddressTable.h"
#include "memory/PageList.h"

namespace {

TEST(BookmarksPage, KeepsItsEntriesThroughThePage)
{
    // The first title needs HTML escaping, and the second has characters that the page's
    // single-byte Cyrillic encoding cannot hold.
    const std::vector<PageEntry> entries{
        {"file:///a/%D0%BF%20b.htm#part", "Письмо <в> \"редакцию\" & ответ", 0},
        {"file:///a/c.htm", "Чужие буквы: 中文 ✓", 0},
        {"http://example.invalid/", "Far", 0},
    };
    const std::vector<std::string> lines = bookmarksPageLines(entries);
    EXPECT_EQ(bookmarksFromPage(lines), entries);
    EXPECT_EQ(
        lines[5],
        "<a href=\"/a/%D0%BF%20b.htm#part\">\xCF\xE8\xF1\xFC\xEC\xEE &lt;\xE2&gt; &quot;\xF0\xE5\xE4\xE0\xEA\xF6\xE8\xFE&quot; &amp; \xEE\xF2\xE2\xE5\xF2</a><br>");
    // Characters outside windows-1251 become decimal references: 中 is U+4E2D, hence &#20013;. The
    // round trip above shows that they are decoded again.
    EXPECT_EQ(lines[6],
              "<a href=\"/a/c.htm\">\xD7\xF3\xE6\xE8\xE5 \xE1\xF3\xEA\xE2\xFB: &#20013;&#25991; &#10003;</a><br>");
}

// What a hand may have planted: an address that is not local is never linked, nothing runs.
TEST(BookmarksPage, ShowsAPlantedAddressThatIsNotLocalWithoutALink)
{
    // Three of the five lines survive: the repeated address keeps its first title, and the cut
    // line is dropped. An entry without a link gets its address from the span's title.
    const std::vector<PageEntry> read = bookmarksFromPage({
        "<a href=\"javascript:alert(1)\">Bad</a><br>",
        "<a href=\"/a/b.htm\">Local</a><br>",
        "<a href=\"/a/b.htm\">Twice</a><br>",
        "<a href=\"/cut short",
        "<span title=\"http://far/\">Far</span> <i>(http://far/)</i><br>",
    });
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].address, "javascript:alert(1)");
    EXPECT_EQ(read[1].title, "Local");
    EXPECT_EQ(read[2].address, "http://far/");
    for (const std::string& line : bookmarksPageLines(read))
        EXPECT_EQ(line.find("href=\"javascript"), std::string::npos) << line;
    EXPECT_EQ(bookmarksPageLines(read)[5],
              "<span title=\"javascript:alert(1)\">Bad</span> <i>(javascript:alert(1))</i><br>");
}

TEST(HistoryPage, GroupsTheEntriesByDayNewestFirst)
{
    // Days and clock times depend on the local zone, so it is fixed before the page is made.
    setenv("TZ", "UTC", 1);
    tzset();
    // 1767571200 is midnight UTC on 5 January 2026, so the last entry, 60 seconds earlier, falls
    // at 23:59 on the 4th and opens a second group.
    const std::vector<PageEntry> entries{{"file:///b.htm", "B", 1767571200 + 3600},
                                         {"file:///a.htm", "A", 1767571200 + 60},
                                         {"file:///z.htm", "Z", 1767571200 - 60}};
    const std::vector<std::string> lines = historyPageLines(entries);
    const std::vector<std::string> body(lines.begin() + 5, lines.end());
    EXPECT_EQ(body, (std::vector<std::string>{
                        "<p><font color=\"#800000\"><b>5 \xFF\xED\xE2\xE0\xF0\xFF 2026</b></font><br> <br>",
                        "01:00 <a href=\"/b.htm\">B</a><br>", "00:01 <a href=\"/a.htm\">A</a><br>", "<br>",
                        "<p><font color=\"#800000\"><b>4 \xFF\xED\xE2\xE0\xF0\xFF 2026</b></font><br> <br>",
                        "23:59 <a href=\"/z.htm\">Z</a><br>"}));
    EXPECT_EQ(historyFromLines(historyLines(entries)), entries);
    // The rejected lines have, in turn, a time that is no number, no address field, an empty
    // address, and a time with a trailing letter.
    EXPECT_TRUE(historyFromLines({"x\tfile:///a\tA", "12", "12\t\tA", "12x\tfile:///a\tA"}).empty());
}

TEST(AddressTable, KeepsTheNewestWithinItsLimit)
{
    AddressTable table(2);
    // The second "a" replaces the first and moves to the end, which makes "b" the oldest. "bad"
    // has no tab and "\tnone" has an empty key, so neither takes a place.
    table.read({"a\t1", "b\t2", "bad", "\tnone", "a\t3"});
    EXPECT_EQ(table.lines(), (std::vector<std::string>{"b\t2", "a\t3"}));
    // A third key exceeds the limit of two, so "b" is pushed out.
    table.set("c", "4");
    EXPECT_EQ(table.find("b"), std::nullopt);
    EXPECT_EQ(table.find("a"), "3");
    table.remove("a");
    EXPECT_EQ(table.lines(), (std::vector<std::string>{"c\t4"}));
}

}  // namespace
