// Full-text queries kept to chosen issues: выпуск:N, выпуск:N-M, issue:, several as alternatives.
#include <gtest/gtest.h>

#include <algorithm>

#include "fulltext/IssueRestriction.h"
#include "fulltext/TextArchive.h"

namespace {

// One row is one test in the shared archive. An issue number stands once for each article found,
// so two articles of issue 6 give {6, 6}.
struct IssueQuery {
    const char* name;
    const char* query;  // UTF-8
    QueryVerdict verdict;
    std::vector<int32_t> issues;  // of the articles found, in order
    const char* heading;          // what the result page names, or the problem told
};

// Issues 5 to 10 each hold an article with the cat, and issue 6 a second one without it. So собака
// -кот выпуск:5-9 leaves just that second article, {6}, while a restriction that was ignored would
// bring a 10 into the cat rows.
const IssueQuery kIssueQueries[] = {
    {"one_issue", "кот выпуск:7", QueryVerdict::run, {7}, "(выпуск 7): <b>кот выпуск:7</b>"},
    {"a_range", "кот выпуск:5-7", QueryVerdict::run, {5, 6, 7}, "(выпуски 5–7)"},
    {"latin_word_any_case", "ISSUE:9 кот", QueryVerdict::run, {9}, "(выпуск 9)"},
    {"two_are_alternatives", "выпуск:5 кот Выпуск:8-9", QueryVerdict::run, {5, 8, 9}, "(выпуски 5, 8–9)"},
    {"alone_keeps_every_article_of_it", "выпуск:6", QueryVerdict::run, {6, 6}, "(выпуск 6)"},
    {"with_the_rest_of_the_query", "собака -кот выпуск:5-9", QueryVerdict::run, {6}, "(выпуски 5–9)"},
    {"inside_a_phrase_it_is_words", "\"кот выпуск:7\"", QueryVerdict::run, {}, "<b>&quot;кот выпуск:7&quot;</b>"},
    {"a_range_backwards", "кот выпуск:9-5", QueryVerdict::badIssues, {}, "начало больше конца"},
    {"not_a_number", "кот выпуск:x", QueryVerdict::badIssues, {}, "«x» — не номер выпуска"},
    {"nothing_after_the_word", "кот выпуск:", QueryVerdict::badIssues, {}, "не номер выпуска"},
    {"half_a_range", "кот issue:5-", QueryVerdict::badIssues, {}, "не номер выпуска"},
};

// GoogleTest prints a parameter through this; a struct it has no printer for is shown as raw
// bytes.
void PrintTo(const IssueQuery& query, std::ostream* out) { *out << query.name; }

class IssueQueries : public ::testing::TestWithParam<IssueQuery> {
protected:
    static void SetUpTestSuite()
    {
        archive = new TextArchive;
        for (int issue = 5; issue <= 9; ++issue)
            archive->addIssue(issue, {{"a.htm", "Статья", plainArticle("Рыжий кот в выпуске.")}});
        archive->addIssue(10, {{"a.htm", "Статья", plainArticle("Рыжий кот в выпуске.")}});
        archive->import(5, 10);
        // Issue 6 has a second article, without the cat.
        archive->addIssue(6, {{"a.htm", "Статья", plainArticle("Рыжий кот в выпуске.")},
                              {"b.htm", "Другая", plainArticle("Собака.")}});
        // The files of issue 6 changed after the first import, so it is imported again. This has
        // to replace the issue's earlier article: one left behind would make выпуск:6 give three
        // sixes.
        archive->import(6, 6);
    }
    static void TearDownTestSuite() { delete archive; }
    static TextArchive* archive;
};
TextArchive* IssueQueries::archive = nullptr;

TEST_P(IssueQueries, KeepToTheIssuesNamed)
{
    const IssueQuery& c = GetParam();
    const TextSearch search = archive->search(c.query);
    ASSERT_EQ(search.result.verdict, c.verdict);
    std::vector<int32_t> issues;
    for (const TextHit& hit : search.result.hits)
        issues.push_back(hit.issue);
    // Hits come in the search's own order; sorting makes them comparable and keeps the duplicates.
    std::sort(issues.begin(), issues.end());
    EXPECT_EQ(issues, c.issues);
    // The search above has just written this page, in windows-1251, so the heading is converted
    // before it is looked for.
    EXPECT_NE(readFile(archive->resultPage()).find(ansi(c.heading)), std::string::npos)
        << readFile(archive->resultPage());
}

INSTANTIATE_TEST_SUITE_P(Queries, IssueQueries, ::testing::ValuesIn(kIssueQueries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IssueRestriction, TakesItsWordsOutOfTheQuery)
{
    // A single number becomes a range with equal ends, and the ranges keep the query's order: 7-7
    // before 1-2. The two spaces after кот shrink to one.
    const IssueRestriction taken = takeIssueRestriction("кот  выпуск:7 \"ИЛИ\" issue:1-2 пёс");
    EXPECT_EQ(taken.rest, "кот \"ИЛИ\" пёс");
    EXPECT_EQ(taken.ranges, (std::vector<IssueRange>{{7, 7}, {1, 2}}));
    EXPECT_TRUE(taken.problem.empty());
    // Eleven digits pass the largest 32-bit number, 2147483647; the value is refused with its own
    // text quoted, not wrapped to some other issue.
    EXPECT_EQ(takeIssueRestriction("выпуск:99999999999").problem,
              "«99999999999» — не номер выпуска: пишите выпуск:7 или выпуск:5-9");
}

}  // namespace
