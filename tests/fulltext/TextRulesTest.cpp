// What a full-text query finds in an article: word forms, letter case, ё, the query forms, the page's
// charset, entities, and the text a reader does not see.
#include <gtest/gtest.h>

#include "fulltext/ArticleCharset.h"
#include "fulltext/HtmlText.h"
#include "fulltext/QueryReader.h"
#include "fulltext/Snippet.h"
#include "fulltext/TextArchive.h"
#include "fulltext/TextQuery.h"

namespace {

// The article is alone in its archive, so found means a count of 1 or 0. The name becomes part of
// the test's name, which GoogleTest wants unique and made of letters, digits and underscores.
struct TextRule {
    const char* name;
    std::string article;  // the article file's bytes
    const char* query;    // UTF-8
    bool found;
};

// The body stays in UTF-8 and the meta tag says so, unlike plainArticle, which converts to
// windows-1251 and declares nothing.
std::string utf8Article(const std::string& body)
{
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>" + body +
           "</body></html>";
}

// Has to stay above kTextRules: objects of one source file are initialised in the order they are
// defined, and the table's rows are built from this string.
const std::string kXhtmlDoctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n";

// Many rows come in pairs, one that finds and one that must not, so that a rule cannot pass by
// matching too much. For example, клавиатуры* misses Клавиатурами although a plain word would
// match it by stem, since a prefix is compared with the word as written. In инструментов
// диалоговое ИЛИ функции the ИЛИ takes just the words beside it, so an article with Функции alone
// lacks инструментов and is not found.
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
    {"prefix_longer_than_the_stem_not_cut", plainArticle("Клавиатурами для долгого письма."), "клавиатуры*", false},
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
    {"doctype_not_found", kXhtmlDoctype + plainArticle("Текст."), "doctype", false},
    {"doctype_words_not_found", kXhtmlDoctype + plainArticle("Текст."), "transitional", false},
    {"xml_declaration_not_found", "<?xml version=\"1.0\"?>" + plainArticle("Текст."), "version", false},
    {"comment_not_found", plainArticle("Текст <!-- скрытое слово --> виден."), "скрытое", false},
    {"cdata_not_found", plainArticle("Текст <![CDATA[ данные ]]> виден."), "данные", false},
    {"text_after_declarations_found", kXhtmlDoctype + plainArticle("<![CDATA[x]]>Текст виден."), "виден", true},
    {"other_inline_tags_keep_a_word_whole", plainArticle("<acronym>Кла</acronym>виа<code>ту</code>ра"), "клавиатура",
     true},
    {"block_tags_split_words", plainArticle("<table><tr><td>один</td><td>два</td></tr></table>"), "два", true},
    {"number_joined_by_semicolons", plainArticle("Красный (255;0;0)."), "255", true},
    {"number_joined_by_commas", plainArticle("Точки 12,34,56."), "34", true},
    {"number_joined_by_ampersand", plainArticle("Ключи 7&8."), "8", true},
    {"numbers_joined_as_typed", plainArticle("Красный (255;0;0)."), "255;0;0", true},
    {"minus_word_alone_absent", plainArticle("Кошка и мышь."), "-собака", true},
    {"minus_word_alone_present", plainArticle("Кошка и собака."), "-собака", false},
    {"minus_words_alone_one_present", plainArticle("Кошка и собака."), "-слон -собаки", false},
    {"minus_doubled_is_one", plainArticle("Кошка и мышь."), "кошка --мышь", false},
    {"prefix_on_words_not_stems", plainArticle("Работающий слой."), "работающ*", true},
    {"prefix_of_two_letters", plainArticle("Клавиатуры для долгого письма."), "кл*", true},
    {"short_prefix_not_matching", plainArticle("Клеить обои."), "кла*", false},
    {"prefix_that_is_a_whole_short_word", plainArticle("Новое слово."), "слово*", true},
    {"prefix_of_five_letters_with_yo", plainArticle("Зелёные ёлки."), "ЗЕЛЁН*", true},
    {"prefix_not_cut_to_a_stem", plainArticle("Сложное слово."), "слой*", false},
    {"prefix_with_yo", plainArticle("Зелёные ёлки."), "ёлк*", true},
    {"prefix_of_words_that_are_their_stems", plainArticle("Стол FooBar 2026."), "сто* foob* 202*", true},
    {"minus_prefix", plainArticle("Письмо и письмами."), "письмо -письма*", false},
    {"minus_prefix_absent", plainArticle("Письмо."), "письмо -письма*", true},
    {"plus_prefix", plainArticle("Клавиатуры для долгого письма."), "+клавиат*", true},
    {"or_binds_its_neighbours", plainArticle("Функции."), "инструментов диалоговое ИЛИ функции", false},
    {"or_between_neighbours_found", plainArticle("Функции инструментов."), "инструментов диалоговое ИЛИ функции", true},
    {"minus_excludes_from_the_whole_query", plainArticle("Слой и gimp."), "слой ИЛИ канал -gimp", false},
    {"or_with_a_minus_word_absent", plainArticle("Канал."), "слой ИЛИ канал -gimp", true},
    {"or_in_brackets", plainArticle("Канал и кисть."), "(слой ИЛИ канал) кисть", true},
    {"minus_group", plainArticle("Канал и кисть."), "кисть -(слой ИЛИ канал)", false},
    {"not_excludes", plainArticle("Кошка и собака."), "кошка NOT собака", false},
    {"dangling_or_after", plainArticle("Слой."), "слой ИЛИ", true},
    {"dangling_or_before", plainArticle("Слой."), "ИЛИ слой", true},
    {"dangling_and", plainArticle("Слой."), "слой AND", true},
    {"doubled_or", plainArticle("Канал."), "слой OR OR канал", true},
    {"lone_not_is_a_word", plainArticle("Not only."), "NOT", true},
    {"lone_or_is_a_word", plainArticle("Или так."), "ИЛИ", true},
};

class TextRulesTest : public ::testing::TestWithParam<TextRule> {};

// Each row gets an archive of its own, so no article of another row can be found by its query.
TEST_P(TextRulesTest, FindsAsTheRuleSays)
{
    const TextRule& rule = GetParam();
    TextArchive archive;
    // The title given here comes from the contents frame and differs from the title inside the
    // article, Статья. The row that looks for заголовок can match only through it.
    archive.addIssue(1, {{"a.htm", "Заголовок статьи", rule.article}});
    archive.import(1, 1);
    const TextSearch search = archive.search(rule.query);
    // Keeps a row that expects nothing from passing merely because its query was refused.
    ASSERT_EQ(search.result.verdict, QueryVerdict::run);
    EXPECT_EQ(search.result.found, rule.found ? 1u : 0u) << rule.query;
    EXPECT_EQ(search.result.hits.size(), rule.found ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rules, TextRulesTest, ::testing::ValuesIn(kTextRules),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is read a part at a time: a snippet that its first part gives is the snippet of the whole.
TEST(TextResultPage, ASnippetFromTheTextsFirstPartIsThatOfTheWholeText)
{
    std::string text;
    // The remainder is 40 for i = 40, 137 and 234, so the word occurs three times, far apart, and
    // the first comes after 40 plain sentences.
    for (int i = 0; i < 300; ++i)
        text += i % 97 == 40 ? "Их ПИСЬМАМИ полна почта. " : "Обычный текст без искомого. ";
    // Matching is by stem, so the list holds письм, to which ПИСЬМАМИ is reduced once its case is
    // folded.
    const SnippetWords words{{"письм"}, {}};
    const Xapian::Stem stemmer("russian");
    // The second argument tells whether the text is complete. With false the function may return
    // nothing, when the part read so far does not settle the snippet.
    const std::optional<std::string> whole = snippetOf(text, true, words, stemmer, 300);
    ASSERT_TRUE(whole && whole->find("<b>ПИСЬМАМИ</b>") != std::string::npos);
    size_t given = 0;
    // Steps of 13 bytes also cut through two-byte letters: the first cut falls inside the last
    // letter of Обычный, which ends at byte 14. The loop starts with an empty part.
    for (size_t part = 0; part < text.size(); part += 13) {
        const std::optional<std::string> first = snippetOf(std::string_view(text).substr(0, part), false, words,
                                                           stemmer, 300);
        // No snippet yet is a valid answer for a short part; a snippet that differs from the whole
        // text's is not.
        if (first) {
            ++given;
            EXPECT_EQ(*first, *whole) << part;
        }
    }
    // Without this the loop would pass even if no part ever gave a snippet.
    EXPECT_GT(given, 0u);
}

// The result page is windows-1251: a character the code page lacks is written as its reference.
TEST(TextResultPage, CharactersTheCodePageLacksBecomeReferences)
{
    // The euro sign and the dash exist in windows-1251 and stay single bytes. Ѐ is U+0400, hence
    // 1024, and the emoji, two units in UTF-16, has to become one reference, 128512. A lone lead
    // byte D0 turns into the replacement character, 65533. The literal is split before the 5
    // because a hex escape would take that digit in, and the string with a zero byte is given its
    // length because it would otherwise end there.
    const struct {
        std::string utf8, page;
    } cases[] = {
        {"Письмо — €5", "\xCF\xE8\xF1\xFC\xEC\xEE \x97 \x88"
                        "5"},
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
    // Markup comes in by three ways: a tag in the title, tags in the body, and entities that
    // decode to the text of a script tag. The last is the hard one, since decoded text has to be
    // escaped again when the page is written.
    archive.addIssue(3, {{"a.htm", "Жирный <i>заголовок</i>",
                          plainArticle("<b>Жирный</b> &lt;script&gt;alert(1)&lt;/script&gt; <img src=x onerror=y>")}});
    archive.import(3, 3);
    const TextSearch search = archive.search("жирный");
    ASSERT_EQ(search.result.found, 1u);
    const std::string page = readFile(archive.resultPage());
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    // The article's words about a script are still shown, as escaped text; dropping them would
    // satisfy the checks above but lose text.
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    // The article's own bold tags are dropped with its other markup, so this bold is put there for
    // the query's word.
    EXPECT_NE(page.find(ansi("<b>Жирный</b>")), std::string::npos) << "the query's word is in bold";
}

TEST(TextResultPage, HasTheListPageConventionsAndItsAddresses)
{
    TextArchive archive;
    archive.addIssue(12, {{"news.htm", "Журнал открыт", plainArticle("Журнал открыт для письма.")}});
    archive.import(12, 12);
    archive.search("письмо");
    const std::string page = readFile(archive.resultPage());
    // The address is the full path under the archive's folder, and the same string is looked for
    // in both pages below.
    const std::string href = "<a href=\"" + archive.root() + "/pelora12/pub/news.htm\"";
    EXPECT_EQ(page.substr(0, 81), readFile(archive.listPage()).substr(0, 81)) << "the two header lines";
    EXPECT_NE(page.find(ansi("Поиск в текстах: <b>письмо</b> — найдено статей: 1")), std::string::npos);
    // The issue's heading stands on its own line straight before its first article, so the
    // heading, the line break and the link are matched as one piece.
    EXPECT_NE(page.find("\r\n<font size=+1 color=\"#008080\">Pelora 12</font>\r\n<br>\r\n" + href), std::string::npos);
    EXPECT_NE(readFile(archive.listPage()).find(href), std::string::npos) << "the list page's own address";
    EXPECT_NE(page.find(ansi("Журнал открыт</a><br>\r\n")), std::string::npos);
    // The query has письмо and the article письма: the bold goes round the form in the text, not
    // the one typed.
    EXPECT_NE(page.find(ansi("<b>письма</b>")), std::string::npos);
    size_t bareLineFeeds = 0;
    // Counts line feeds that have no carriage return before them. The test for position 0 keeps
    // page[at - 1] inside the string, and ++at steps past the line feed just found, without which
    // find would return it again.
    for (size_t at = 0; (at = page.find('\n', at)) != std::string::npos; ++at)
        bareLineFeeds += at == 0 || page[at - 1] != '\r';
    EXPECT_EQ(bareLineFeeds, 0u);
}

TEST(TextResultPage, TheSnippetOfALongArticleShowsWhereTheWordIs)
{
    // The sentence has 28 characters, so the one matching word comes after some 11200 of them, and
    // a snippet taken from the article's beginning would miss it.
    std::string filler;
    for (int i = 0; i < 400; ++i)
        filler += "Обычный текст без искомого. ";
    TextArchive archive;
    archive.addIssue(2, {{"long.htm", "Длинная статья", plainArticle(filler + "Здесь ПИСЬМАМИ кончается.")}});
    archive.import(2, 2);
    const TextSearch search = archive.search("письмо");
    ASSERT_EQ(search.result.hits.size(), 1u);
    EXPECT_NE(search.result.hits[0].snippet.find("<b>ПИСЬМАМИ</b>"), std::string::npos)
        << search.result.hits[0].snippet;
}

// The snippet is placed on a whole word that matches, not on the stem's letters inside another word.
TEST(TextResultPage, TheSnippetIsPlacedOnAWholeWordThatMatches)
{
    // Puts 1120 characters between Справка, which has the letters правка inside it, and the word
    // Правка itself. A search for the letters would stop at the first and show the wrong place.
    std::string filler;
    for (int i = 0; i < 40; ++i)
        filler += "Обычный текст без искомого. ";
    TextArchive archive;
    archive.addIssue(2, {{"a.htm", "Меню", plainArticle("Справка по меню. " + filler + "Пункт меню Правка открыт.")}});
    archive.import(2, 2);
    // The same place has to be found by both ways of matching, by the word's stem and by a typed
    // beginning.
    for (const char* query : {"правка", "правк*"}) {
        const TextSearch search = archive.search(query);
        ASSERT_EQ(search.result.hits.size(), 1u) << query;
        EXPECT_NE(search.result.hits[0].snippet.find("<b>Правка</b>"), std::string::npos)
            << search.result.hits[0].snippet;
    }
}

// Folding is for matching only: the snippet has the article's own letters.
TEST(TextResultPage, TheSnippetKeepsTheArticlesYo)
{
    // The article has ё in both cases, small in задаёт and capital in ЁЛКИ, to be matched by е in
    // the query and still shown as ё.
    TextArchive archive;
    archive.addIssue(2, {{"a.htm", "Вопрос", plainArticle("Он задаёт вопрос про ЁЛКИ.")}});
    archive.import(2, 2);
    // The whole snippet is compared, so a word in bold too many fails as well: ёлк* must leave
    // задаёт plain.
    const struct {
        const char* query;
        const char* snippet;
    } cases[] = {
        {"задает елки", "Он <b>задаёт</b> вопрос про <b>ЁЛКИ</b>."},
        {"ёлк*", "Он задаёт вопрос про <b>ЁЛКИ</b>."},
    };
    for (const auto& c : cases) {
        const TextSearch search = archive.search(c.query);
        ASSERT_EQ(search.result.hits.size(), 1u) << c.query;
        EXPECT_EQ(search.result.hits[0].snippet, c.snippet) << c.query;
    }
}

TEST(TextResultPage, TheSnippetBoldsEveryFormOfTheQuerysWordsAndOnlyThem)
{
    TextArchive archive;
    // Three words share the beginning клав, and two are forms of письмо, so each query below has
    // near misses beside its matches. The entity becomes an ampersand in the text and has to be
    // escaped again in the snippet.
    archive.addIssue(
        2, {{"a.htm", "Статья", plainArticle("Клавиатуры и КЛАВИШИ, клавесин; письма &amp; Письмами. ЇЖАКИ.")}});
    archive.import(2, 2);
    // клавиш* takes КЛАВИШИ alone of the three, клав* takes them all, and punctuation stays
    // outside the bold. In the їжак* row the match is at the end, so the snippet starts part way
    // through the text and opens with an ellipsis.
    const struct {
        const char* query;
        const char* snippet;
    } cases[] = {
        {"клавиш* письмо", "Клавиатуры и <b>КЛАВИШИ</b>, клавесин; <b>письма</b> &amp; <b>Письмами</b>. ЇЖАКИ."},
        {"клав*", "<b>Клавиатуры</b> и <b>КЛАВИШИ</b>, <b>клавесин</b>; письма &amp; Письмами. ЇЖАКИ."},
        // Letters beyond А to Я are lower-cased by the word's own rules.
        {"їжак*", "…и КЛАВИШИ, клавесин; письма &amp; Письмами. <b>ЇЖАКИ</b>."},
        // A prefix is read on the words as written, not cut to a stem.
        {"письмам*", "Клавиатуры и КЛАВИШИ, клавесин; письма &amp; <b>Письмами</b>. ЇЖАКИ."},
    };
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
    // Finding nothing is an ordinary result with a count of 0, not a refusal. Each search rewrites
    // the page, so the page has to be read before the next search.
    EXPECT_EQ(archive.search("носорог").result.found, 0u);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("найдено статей: 0")), std::string::npos);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("Ни в одной статье этого нет.")), std::string::npos);
    // Spaces alone give no word to look for, which has a verdict of its own, apart from the two
    // for unpaired signs.
    EXPECT_EQ(archive.search("  ").result.verdict, QueryVerdict::empty);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("в запросе нет слов для поиска")), std::string::npos);
    EXPECT_EQ(archive.search("текст \"и").result.verdict, QueryVerdict::unpairedQuote);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("запрос не понят: у кавычки нет пары.")), std::string::npos);
    EXPECT_EQ(archive.search("(текст ИЛИ").result.verdict, QueryVerdict::unpairedBracket);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("запрос не понят: у скобки нет пары.")), std::string::npos);
}

// The structure a query is read into, as the library describes it.
TEST(TextQueryForms, ReadAsWebSearchEnginesDo)
{
    // In these descriptions Z marks a stemmed term and B the term for a beginning. но* and новос*,
    // of two and five letters, become B terms, while a* of one letter and письма* of six are
    // wildcards. ИЛИ joins just its neighbours, so a b ИЛИ c d needs a, d and one of b and c.
    // Inside quotes ИЛИ is a word of the phrase, and excluded words are gathered on the right of
    // one AND_NOT.
    const struct {
        const char* query;
        const char* read;
    } cases[] = {
        {"Кот ИЛИ ПЁС", "Query((Zкот OR Zпес))"},
        {"\"кот ИЛИ пёс\" OR Мышь", "Query(((Zкот PHRASE 3 Zил PHRASE 3 Zпес) OR Zмыш))"},
        // An ИЛИ whose neighbour is excluded has nothing to bind.
        {"ИЛИЯ ИЛИ -Слово Письма*", "Query(((Zил AND WILDCARD SYNONYM письма) AND_NOT Zслов))"},
        {"a b ИЛИ c d", "Query((Za AND (Zb OR Zc) AND Zd))"},
        {"a ИЛИ b ИЛИ c", "Query(((Za OR Zb) OR Zc))"},
        {"a ИЛИ -b c", "Query(((Za AND Zc) AND_NOT Zb))"},
        {"-a --b", "Query((<alldocuments> AND_NOT (Za OR Zb)))"},
        {"+a* -b*", "Query((WILDCARD SYNONYM a AND_NOT WILDCARD SYNONYM b))"},
        {"a (b -c)", "Query((Za AND (Zb AND_NOT Zc)))"},
        // A beginning of a few letters is one term of the index.
        {"Но* нОвос*", "Query((Bно AND Bновос))"},
        {"OR a AND b NOT", "Query((Za AND Zb))"},
        {"a OR OR b ИЛИ", "Query((Za OR Zb))"},
        {"NOT", "Query(Znot)"},
        {"e-mail 1,5", "Query(((Ze PHRASE 2 Zmail) AND (Z1 PHRASE 2 Z5)))"},
    };
    for (const auto& c : cases) {
        const ReadQuery read = readQuery(c.query);
        EXPECT_EQ(read.verdict, QueryVerdict::run) << c.query;
        // The expected strings follow Xapian's own wording, so a library that describes the same
        // query differently fails these rows without any change in the search.
        EXPECT_EQ(read.query.get_description(), c.read) << c.query;
    }
    // Signs without a word leave nothing to search for. A lone NOT is different: the table above
    // reads it as a word.
    for (const char* empty : {"", " - + ", "--", "()", "\"\"", "*"})
        EXPECT_EQ(readQuery(empty).verdict, QueryVerdict::empty) << empty;
    // The last of these has an unpaired bracket too; the quote is the one reported.
    for (const char* quote : {"\"a", "a \"b\" \"", "(\"a)"})
        EXPECT_EQ(readQuery(quote).verdict, QueryVerdict::unpairedQuote) << quote;
    // In the last one the opening bracket is inside quotes and does not count, so the closing one
    // has no partner.
    for (const char* bracket : {"(a", "a)", "((a) b", "\"(\" )"})
        EXPECT_EQ(readQuery(bracket).verdict, QueryVerdict::unpairedBracket) << bracket;
}

// Only what the query looks for is in bold: a prefix as typed, not the words it excludes.
TEST(TextQueryForms, TheWordsInBoldAreThoseLookedFor)
{
    // The list is gathered while the query is read: a phrase gives the stem of each of its words,
    // and excluded words, prefixes and groups give nothing. The order is that of the query.
    const ReadQuery read = readQuery("Письмами -кошка \"старых книг\" работающ* -собак* ИЛИ -(слон мышь)");
    EXPECT_EQ(read.words.stems, (std::vector<std::string>{"письм", "стар", "книг"}));
    // The prefix is kept without its asterisk and is not stemmed.
    EXPECT_EQ(read.words.prefixes, (std::vector<std::string>{"работающ"}));
}

TEST(HtmlTextRules, DropsHiddenTextAndDecodesEntities)
{
    // A dropped script leaves a space, so the text before it and after it does not run together
    // into one word.
    EXPECT_EQ(htmlToText("a<script>x<y</script>b"), "a b");
    EXPECT_EQ(htmlToText("<p>one</p><p>two</p>"), "one two");
    // Inline tags vanish without a space, so the halves of a word join. A name that is not a known
    // entity stays as typed, and 65 is the code of A.
    EXPECT_EQ(htmlToText("<b>wo</b>rd &amp; &lt;tag&gt; &unknown; &#65;"), "word & <tag> &unknown; A");
    // A bracket followed by a space opens no tag and stays in the text. The spaces on both sides
    // of the comment become one.
    EXPECT_EQ(htmlToText("a <!-- hidden --> b < c"), "a b < c");
    // Without a closing tag the hidden part runs to the end of the text, and the space left before
    // it is trimmed.
    EXPECT_EQ(htmlToText("unclosed <style>rest"), "unclosed");
    // Declarations and CDATA leave no space behind, unlike a script, so a and b meet.
    EXPECT_EQ(htmlToText("<!DOCTYPE html><?xml version=\"1.0\"?><p>a<![CDATA[x]]>b</p>"), "ab");
    // A closing tag without its opening one does no harm to the word, and q is inline too, but td
    // splits.
    EXPECT_EQ(htmlToText("GIMP</acronym>'s <q>x</q>y<td>z"), "GIMP's xy z");
    // An image separates words as a line break or a list item does, though it is not a block.
    EXPECT_EQ(htmlToText("a<br>b<img src=x>c<li>d"), "a b c d");
}

}  // namespace
