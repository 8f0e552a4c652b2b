#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A full-text query: words (all must occur), "a phrase", ИЛИ or OR binding its two neighbours as
// alternatives, -word for a word that no article found has, word* for every word that begins so. Letter
// case does not matter, Russian word forms match by their stem, and "ё" matches "е" (QueryReader.h).

inline constexpr size_t kMaxTextHits = 100;

struct TextHit {
    int32_t issue = 0;
    std::string href;     // as the list page has it
    std::string title;    // UTF-8
    std::string snippet;  // HTML in UTF-8: the article's text escaped, the query's words in <b>
};

enum class QueryVerdict {
    badIssues,        // it keeps to issues (выпуск:N, IssueRestriction.h) that it does not name rightly
    run,              // the query was run
    empty,            // it holds no word to look for
    unpairedQuote,    // refused: a quote has no pair
    unpairedBracket,  // refused: a bracket has no pair
};

struct TextSearchResult {
    QueryVerdict verdict = QueryVerdict::run;
    uint64_t found = 0;         // articles that match
    bool foundExactly = true;   // false when found is an estimate: many articles match
    std::vector<TextHit> hits;  // the best maxHits of them, best first
    // UTF-8: the issues the search was kept to (issuesText), or with badIssues what is wrong with them.
    std::string issues;
};

// Runs the query (UTF-8) on the index in indexFolder. A folder without an index finds nothing.
TextSearchResult searchTextIndex(const std::string& indexFolder, std::string_view query, size_t maxHits = kMaxTextHits);
// Runs it on the index's parts opened already.
struct IndexParts;
TextSearchResult searchTextIndex(const IndexParts& parts, std::string_view query, size_t maxHits = kMaxTextHits);
