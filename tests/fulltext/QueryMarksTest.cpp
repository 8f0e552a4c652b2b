// The words that an article opened from the result page has marked: the forms its snippet bolds.
#include <gtest/gtest.h>

#include "fulltext/QueryMarks.h"

namespace {

// The marked words of text, joined by "|".
std::string markedWords(const char* query, std::string_view text)
{
    std::string marked;
    // queryMarks gives a function of the text, and that gives pairs of byte offsets; the second is
    // one past the word's end, so the length is their difference.
    for (const auto& [from, to] : queryMarks(query)(text))
        marked += (marked.empty() ? "" : "|") + std::string(text.substr(from, to - from));
    return marked;
}

TEST(QueryMarks, MarkEveryFormThatMatchesAndNoOtherWord)
{
    // A word is marked by its stem, so письмо marks письмами but not письменный, while слой* marks
    // слойка by its beginning. Excluded words are left unmarked, and a query with an unpaired
    // quote marks nothing.
    const struct {
        const char* query;
        const char* text;
        const char* marked;
    } cases[] = {
        {"письмо", "Письма пришли с письмами, письменный ответ — письмо.", "Письма|письмами|письмо"},
        {"ПИСЬМАМИ", "ПИСЬМА и письмо", "ПИСЬМА|письмо"},
        {"ёлка", "Ёлки, елка и ёлочный шар", "Ёлки|елка"},
        {"слой*", "слой, слойка и слово", "слой|слойка"},
        {"слой -канал", "слой и канал", "слой"},
        {"\"новый слой\"", "новый слой", "новый|слой"},
        {"кисть ИЛИ слой", "слой кисти", "слой|кисти"},
        {"\"письмо", "письмо", ""},
        {"", "письмо", ""},
        {"письмо", "Справка: письмописец", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(markedWords(c.query, c.text), c.marked);
    }
}

TEST(QueryMarks, RangesAreBytesOfTheTextAsGiven)
{
    // Six Cyrillic letters of two bytes each between two brackets make 14 bytes, so the word is 1
    // to 13. The brackets count as text here, not as a tag.
    const std::string text = "<письма>";
    const auto ranges = queryMarks("письмо")(text);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], std::make_pair(size_t{1}, text.size() - 1));
}

}  // namespace
