#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "fulltext/ArticleTexts.h"

// What the indexer and the query agree on.

// Russian word forms are matched by their Snowball stem. Only the stems are indexed, with their positions,
// so a phrase matches its words in any of their forms; indexing the forms as well would double the work.
inline constexpr const char* kStemmerLanguage = "russian";

// A title's words count this many times a body's.
inline constexpr unsigned kTitleWeight = 5;

// What an article's document keeps for its result line, all in its data, with the place of its text in its
// part's texts: a result line then reads one record of the index rather than one for each of its parts.
struct StoredArticle {
    int32_t issue = 0;
    std::string_view href, title;  // parts of the data
    TextPlace text;
};

// "issue href-length title-length text-offset text-size text-check\n" and then the href and the title.
std::string storedArticle(int32_t issue, std::string_view href, std::string_view title, const TextPlace& text);
// The parts of what storedArticle made; false when the data is not such.
bool readStoredArticle(std::string_view data, StoredArticle& article);

// UTF-8 text with every "ё" made "е" and "Ё" made "Е", so that either finds both. Both letters take two
// bytes, so the text keeps its length.
std::string withoutYo(std::string_view text);
