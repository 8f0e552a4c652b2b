#pragma once
#include <string_view>
#include <xapian.h>

#include "fulltext/Snippet.h"
#include "fulltext/TextQuery.h"

// A full-text query read as users of web search engines expect:
//   - words, "phrases", (groups) and word* (every word that begins so) must all occur;
//   - ИЛИ or OR binds its two neighbours: a b ИЛИ c is a and (b or c);
//   - -word, -"phrase", -(group), -word* and NOT word exclude from the whole query (or the group they are
//     in), alone too; +word is a word that must occur; a doubled sign is one;
//   - an operator with nothing to bind, or doubled, is dropped; a query of operators only reads them as
//     words; only a quote or a bracket without its pair makes the query refused.
// Letter case does not matter; words are matched by their stem, prefixes on the words as written; "ё"
// matches "е".
struct ReadQuery {
    QueryVerdict verdict = QueryVerdict::run;
    Xapian::Query query;  // empty when the query holds no word, or is refused
    SnippetWords words;   // the words it looks for, to show in bold: none of those it excludes
};

ReadQuery readQuery(std::string_view text);
