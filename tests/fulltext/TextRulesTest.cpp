// What a full-text query finds in an article: word forms, letter case, ё, the query forms, the page's
// charset, entities, and the text a reader does not see.
#include <gtest/gtest.h>

#include "fulltext/ArticleCharset.h"
#include "fulltext/ByteSearch.h"
#include "fulltext/HtmlText.h"
#include "fulltext/SameLengthLower.h"
#include "fulltext/Snippet.h"
#include "fulltext/TextArchive.h"
#include "fulltext/TextQuery.h"

namespace {

// One row of the table: a query is run against an archive whose single article has these bytes,
// and found says whether it must hit.
struct TextRule {
    const char* name;
    std::string article;  // the article file's bytes
    const char* query;    // UTF-8
    bool found;
};

// The counterpart of plainArticle: the body stays in UTF-8 and the meta tag says so, which lets a
// rule check that the declared charset is followed.
std::string utf8Article(const std::string& body)
{
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>" + body +
           "</body></html>";
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores. Every row's article gets the title "Заголовок статьи" from the test below, so a row
// that expects no hit must not ask for those words. The last row relies on that title, since its
// word is nowhere in the article's own bytes. In prefix_longer_than_the_stem, "клавиатурами" does
// not begin with "клавиатуры", so the row passes only if the prefix is cut to its stem first.
const std::vector<TextRule> kTextRules = {
    {"stem_plural_finds_singular", plainArticle("Пришли письма читателей."), "письмо", true},
    {"stem_instrumental_finds_plural", plainArticle("Пришли письма читателей."), "письмами", true},
    {"other_word_not_found", plainArticle("Пришли письма читателей."), "газета", false},
    {"yo_in_query_finds_e", plainArticle("Зелёная елка стоит."), "ёлка", true},
    {"e_in_query_finds_yo", plainArticle("Зеленая ёлка стоит."), "елка", true},
    {"capitals_in_query", plainArticle("Редакция в Самаре."), "САМАРЕ", true},
    {"capitals_in_query_still_stemmed", plainArticle("Пришли письма читателей."), "ПИСЬМАМИ", true},
    {"capitals_in_text", plainArticle("РЕДАКЦИЯ В САМАРЕ."), "самаре", true},
    {"phrase_in_order", plainArticle("Обзор старых книг и журналов."), "\"старых книг\"", true},
    {"phrase_out_of_order", plainArticle("Обзор старых книг и журналов."), "\"книг старых\"", false},
    {"all_words_must_occur", plainArticle("Обзор старых книг."), "обзор собака", false},
    {"russian_or", plainArticle("Обзор старых книг."), "собака ИЛИ обзор", true},
    {"latin_or", plainArticle("Обзор старых книг."), "собака OR обзор", true},
    {"small_ili_is_a_word", plainArticle("Обзор старых книг."), "собака или обзор", false},
    {"minus_word_present", plainArticle("Кошка и собака."), "кошка -собака", false},
    {"minus_word_absent", plainArticle("Кошка и мышь."), "кошка -собака", true},
    {"prefix", plainArticle("Клавиатуры для долгого письма."), "клавиат*", true},
    {"prefix_longer_than_the_stem", plainArticle("Клавиатурами для долгого письма."), "клавиатуры*", true},
    {"prefix_not_matching", plainArticle("Клавиатуры для долгого письма."), "монит*", false},
    {"latin_and_numbers", plainArticle("Version 2026 of FooBar."), "foobar 2026", true},
    {"utf8_page", utf8Article("Привет из Самары"), "самары", true},
    {"entities_named", plainArticle("&laquo;Пелора&raquo; и Tom &amp; Jerry"), "пелора jerry", true},
    {"entities_numeric", plainArticle("&#1055;ривет и &#x41f;ока"), "привет пока", true},
    {"script_text_not_found", plainArticle("<script>var секрет = 1;</script>видимо"), "секрет", false},
    {"style_text_not_found", plainArticle("<style>.скрыто { }</style>видимо"), "скрыто", false},
    {"text_after_script_found", plainArticle("<script>var секрет = 1;</script>видимо"), "видимо", true},
    {"tag_names_not_found", plainArticle("<table><tr><td>ячейка</td></tr></table>"), "table", false},
    {"inline_tags_keep_a_word_whole", plainArticle("<b>Кла</b>виатура"), "клавиатура", true},
    {"title_from_list_page", plainArticle("Текст без этого слова."), "заголовок", true},
};

class TextRulesTest : public ::testing::TestWithParam<TextRule> {};

// A fresh archive per rule holds one article, so the count can only be 0 or 1 and no rule sees
// another's text.
TEST_P(TextRulesTest, FindsAsTheRuleSays)
{
    const TextRule& rule = GetParam();
    TextArchive archive;
    archive.addIssue(1, {{"a.htm", "Заголовок статьи", rule.article}});
    archive.import(1, 1);
    const TextSearch search = archive.search(rule.query);
    // A refused query finds nothing either; without this check it would pass for a rule that
    // expects no hit.
    ASSERT_EQ(search.result.verdict, QueryVerdict::run);
    EXPECT_EQ(search.result.found, rule.found ? 1u : 0u) << rule.query;
    EXPECT_EQ(search.result.hits.size(), rule.found ? 1u : 0u);
}

// The lambda names each test after its rule, so a failure shows as, say,
// TextRulesTest.FindsAsTheRuleSays/prefix instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Rules, TextRulesTest, ::testing::ValuesIn(kTextRules),
                         [](const auto& info) { return std::string(info.param.name); });

// A range is lower-cased as it lies in the whole text, also where its edges or the sixteen-byte steps cut
// a letter in two.
TEST(SameLengthLower, ARangeIsLowerCasedAsInTheWholeText)
{
    const std::string text = "ЯБЛОКО и Груша, PEAR; ЁЖ Ѐ€ РЯДЫ ПЕРСИКОВ АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ Z";
    // "Ё" and "Ѐ" keep their case: the index has made "Ё" "Е" already, and "Ѐ" is no Russian letter.
    const std::string expected = "яблоко и груша, pear; Ёж Ѐ€ ряды персиков абвгдежзийклмнопрстуфхцчшщъыьэюя z";
    // Positions are compared byte by byte, so the two literals must be equally long: an edit to
    // one needs a letter of the same byte length in the other.
    ASSERT_EQ(text.size(), expected.size());
    std::string out;
    // Russian letters take two bytes, so these steps put edges both between letters and inside
    // them. As 7 shares no factor with 16, the starts also pass through every offset within a
    // sixteen-byte step. Each inner loop begins with to equal to from, the empty range.
    for (size_t from = 0; from <= text.size(); from += 7)
        for (size_t to = from; to <= text.size(); to += 5) {
            // The same out serves every call, so the function has to replace its content, not
            // append to it.
            lowerSameLength(text, from, to, out);
            ASSERT_EQ(out, expected.substr(from, to - from)) << from << ".." << to;
        }
}

// Every piece of a text is found where the standard search finds it, in any step of sixteen places.
TEST(ByteSearch, FindsWhereTheStandardSearchFinds)
{
    const std::string text = "письмо, письма и письмами; ПИСЬМО: писать письмо письмом, и снова письмо.";
    // Pieces may begin or end inside a letter, and the first occurrence is wanted, not the place
    // the piece was cut from. For example, the byte at 6 with size 1 is D1, the first half of "ь";
    // "с" at 4 begins with the same byte, so both searches must return 4.
    for (size_t from = 0; from < text.size(); from += 3)
        for (size_t size = 1; from + size <= text.size(); size += 2) {
            const std::string_view part = std::string_view(text).substr(from, size);
            ASSERT_EQ(findBytes(text, part), text.find(part)) << from << "+" << size;
        }
    // Near misses: "письмоо" agrees with the text for six letters, and ".." matches the single
    // full stop at the very end, where a careless search would read on past the text.
    for (const char* absent : {"писем", "письмоо", ".."})
        EXPECT_EQ(findBytes(text, absent), std::string::npos) << absent;
}

// The text is read a part at a time: a snippet that its first part gives is the snippet of the whole.
TEST(TextResultPage, ASnippetFromTheTextsFirstPartIsThatOfTheWholeText)
{
    std::string text;
    // The remainder is 40 for i = 40, 137 and 234, so three of the 300 sentences hold the word and
    // the first stands well inside the text.
    for (int i = 0; i < 300; ++i)
        text += i % 97 == 40 ? "Их ПИСЬМАМИ полна почта. " : "Обычный текст без искомого. ";
    const SnippetWords words{{"письм"}, {}};
    const Xapian::Stem stemmer("russian");
    // The flag says whether the text is complete: true here, false for the parts below. An empty
    // result for a part means that it does not yet settle the snippet.
    const std::optional<std::string> whole = snippetOf(text, true, words, stemmer, 300);
    ASSERT_TRUE(whole && whole->find("<b>ПИСЬМАМИ</b>") != std::string::npos);
    size_t given = 0;
    // Steps of 13 bytes also cut the text inside letters and words, so a part may end in half a
    // character.
    for (size_t part = 0; part < text.size(); part += 13) {
        const std::optional<std::string> first = snippetOf(std::string_view(text).substr(0, part), false, words, stemmer, 300);
        if (first) {
            ++given;
            EXPECT_EQ(*first, *whole) << part;
        }
    }
    // Without this count the test would pass even if no part ever gave a snippet.
    EXPECT_GT(given, 0u);
}

// The result page is windows-1251: a character the code page lacks is written as its reference.
TEST(TextResultPage, CharactersTheCodePageLacksBecomeReferences)
{
    // The literal is split before "5" because a hex escape would otherwise take that digit in as
    // well. The string with a zero byte needs its length given, or it would end after "a". A byte
    // that is not valid UTF-8 turns into U+FFFD, written as 65533, and the blank after it is kept.
    const struct {
        std::string utf8, page;
    } cases[] = {
        {"Письмо — €5", "\xCF\xE8\xF1\xFC\xEC\xEE \x97 \x88" "5"},
        {"Ѐ и 😀", "&#1024; \xE8 &#128512;"},
        {std::string("a\0b", 3), "a&#0;b"},
        {"bad \xD0 byte", "bad &#65533; byte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToCp1251Html(c.utf8), c.page) << c.utf8;
}

TEST(TextResultPage, ArticleMarkupNeverReachesThePage)
{
    TextArchive archive;
    // Markup comes in three ways: tags in the title, real tags in the body, and a script tag
    // spelled with entities, which is text the reader sees.
    archive.addIssue(3, {{"a.htm", "Жирный <i>заголовок</i>",
                          plainArticle("<b>Жирный</b> &lt;script&gt;alert(1)&lt;/script&gt; <img src=x onerror=y>")}});
    archive.import(3, 3);
    const TextSearch search = archive.search("жирный");
    ASSERT_EQ(search.result.found, 1u);
    const std::string page = readFile(archive.resultPage());
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    // Decoding the entities yields a literal script tag, so it must be escaped again on the way
    // out.
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(page.find(ansi("<b>Жирный</b>")), std::string::npos) << "the query's word is in bold";
}

TEST(TextResultPage, HasTheListPageConventionsAndItsAddresses)
{
    TextArchive archive;
    archive.addIssue(12, {{"news.htm", "Журнал открыт", plainArticle("Журнал открыт для письма.")}});
    archive.import(12, 12);
    archive.search("письмо");
    const std::string page = readFile(archive.resultPage());
    // The quote closes the address but the tag is left open, so the match does not depend on what
    // follows inside the tag.
    const std::string href = "<a href=\"" + archive.root() + "/pelora12/pub/news.htm\"";
    EXPECT_EQ(page.substr(0, 81), readFile(archive.listPage()).substr(0, 81)) << "the two header lines";
    EXPECT_NE(page.find(ansi("Поиск в текстах: <b>письмо</b> — найдено статей: 1")), std::string::npos);
    EXPECT_NE(page.find("\r\n<font size=+1 color=\"#008080\">Pelora 12</font>\r\n<br>\r\n" + href), std::string::npos);
    EXPECT_NE(readFile(archive.listPage()).find(href), std::string::npos) << "the list page's own address";
    EXPECT_NE(page.find(ansi("Журнал открыт</a><br>\r\n")), std::string::npos);
    EXPECT_NE(page.find(ansi("<b>письма</b>")), std::string::npos);
    size_t bareLineFeeds = 0;
    // Counts line feeds without a carriage return before them: "a\r\nb\n" gives 1, for the second.
    // The test for 0 comes first so that page[at - 1] is not read before the start.
    for (size_t at = 0; (at = page.find('\n', at)) != std::string::npos; ++at)
        bareLineFeeds += at == 0 || page[at - 1] != '\r';
    EXPECT_EQ(bareLineFeeds, 0u);
}

TEST(TextResultPage, TheSnippetOfALongArticleShowsWhereTheWordIs)
{
    std::string filler;
    // The filler is 28 characters repeated 400 times, so the word stands 11200 characters into the
    // body and a snippet taken from the start would miss it.
    for (int i = 0; i < 400; ++i)
        filler += "Обычный текст без искомого. ";
    TextArchive archive;
    archive.addIssue(2, {{"long.htm", "Длинная статья", plainArticle(filler + "Здесь ПИСЬМАМИ кончается.")}});
    archive.import(2, 2);
    const TextSearch search = archive.search("письмо");
    ASSERT_EQ(search.result.hits.size(), 1u);
    EXPECT_NE(search.result.hits[0].snippet.find("<b>ПИСЬМАМИ</b>"), std::string::npos) << search.result.hits[0].snippet;
}

TEST(TextResultPage, TheSnippetBoldsEveryFormOfTheQuerysWordsAndOnlyThem)
{
    TextArchive archive;
    archive.addIssue(2, {{"a.htm", "Статья", plainArticle("Клавиатуры и КЛАВИШИ, клавесин; письма &amp; Письмами. ЇЖАКИ.")}});
    archive.import(2, 2);
    const struct {
        const char* query;
        const char* snippet;
    } cases[] = {
        {"клавиш* письмо", "Клавиатуры и <b>КЛАВИШИ</b>, клавесин; <b>письма</b> &amp; <b>Письмами</b>. ЇЖАКИ."},
        {"клав*", "<b>Клавиатуры</b> и <b>КЛАВИШИ</b>, <b>клавесин</b>; письма &amp; Письмами. ЇЖАКИ."},
        // Letters beyond А to Я are lower-cased by the word's own rules.
        {"їжак*", "…и КЛАВИШИ, клавесин; письма &amp; Письмами. <b>ЇЖАКИ</b>."},
    };
    // One import serves all three queries. The expected snippets are HTML already, hence "&amp;";
    // the last one opens with an ellipsis because its word stands at the end and the first word is
    // left out.
    for (const auto& c : cases) {
        const TextSearch search = archive.search(c.query);
        ASSERT_EQ(search.result.hits.size(), 1u) << c.query;
        EXPECT_EQ(search.result.hits[0].snippet, c.snippet) << c.query;
    }
}

TEST(TextResultPage, SaysSoWhenNothingIsFoundOrTheQueryIsRefused)
{
    TextArchive archive;
    archive.addIssue(1, {{"a.htm", "Статья", plainArticle("Текст.")}});
    archive.import(1, 1);
    // Every search writes the same result page, so its page has to be read before the next search.
    // A refused query writes one too, which gives its reason.
    EXPECT_EQ(archive.search("носорог").result.found, 0u);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("найдено статей: 0")), std::string::npos);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("Ни в одной статье этого нет.")), std::string::npos);
    EXPECT_EQ(archive.search("  ").result.verdict, QueryVerdict::empty);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("в запросе нет слов для поиска")), std::string::npos);
}

// Words are lower-cased and ё becomes е, which leaves capital OR as the operator alone. Inside
// quotes ИЛИ is an ordinary word, and ИЛИЯ only begins like the operator. "Письма*" becomes
// "письм*", so a prefix typed with an ending still finds the other forms.
TEST(TextQueryForms, RussianOrOnlyAsAWordOutsideAPhrase)
{
    EXPECT_EQ(parserQuery("Кот ИЛИ ПЁС"), "кот OR пес");
    EXPECT_EQ(parserQuery("\"кот ИЛИ пёс\" OR Мышь"), "\"кот или пес\" OR мышь");
    EXPECT_EQ(parserQuery("ИЛИЯ ИЛИ -Слово Письма*"), "илия OR -слово письм*");
}

// A dropped script or a paragraph border leaves a blank, so "a" and "b" do not run together, while
// an inline tag leaves "word" whole. An unknown entity and a "<" that opens no tag stay as
// written. An unclosed style hides everything to the end.
TEST(HtmlTextRules, DropsHiddenTextAndDecodesEntities)
{
    EXPECT_EQ(htmlToText("a<script>x<y</script>b"), "a b");
    EXPECT_EQ(htmlToText("<p>one</p><p>two</p>"), "one two");
    EXPECT_EQ(htmlToText("<b>wo</b>rd &amp; &lt;tag&gt; &unknown; &#65;"), "word & <tag> &unknown; A");
    EXPECT_EQ(htmlToText("a <!-- hidden --> b < c"), "a b < c");
    EXPECT_EQ(htmlToText("unclosed <style>rest"), "unclosed");
}

}  // namespace
