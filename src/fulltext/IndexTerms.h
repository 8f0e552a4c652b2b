#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What the indexer and the query agree on.

// Russian word forms are matched by their Snowball stem. Only the stems are indexed, with their positions,
// so a phrase matches its words in any of their forms; indexing the forms as well would double the work.
inline constexpr const char* kStemmerLanguage = "russian";

// A title's words count this many times a body's.
inline constexpr unsigned kTitleWeight = 5;

// What an article's document keeps for its result line, all in its data: a result line then reads one
// record of the index rather than one for each of its parts as well.
struct StoredArticle {
    int32_t issue = 0;
    std::string_view href, title, text;  // parts of the data
};

// "issue href-length title-length\n" and then the href, the title and the text (UTF-8).
std::string storedArticle(int32_t issue, std::string_view href, std::string_view title, std::string_view text);
// The parts of what storedArticle made; all empty when the data is not such.
StoredArticle readStoredArticle(std::string_view data);

// UTF-8 text with every "ё" made "е" and "Ё" made "Е", so that either finds both. Both letters take two
// bytes, so the text keeps its length.
std::string withoutYo(std::string_view text);
