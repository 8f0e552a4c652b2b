#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What the indexer and the query agree on.

// Russian word forms are matched by their Snowball stem, indexed under the prefix "Z" with their positions,
// so that a phrase matches its words in any of their forms. The words themselves are indexed too, without
// prefix or positions, for the queries by a word's beginning.
inline constexpr const char* kStemmerLanguage = "russian";
inline constexpr const char* kStemPrefix = "Z";

// The value slot of an article's issue number (sortable), which a query may keep to.
inline constexpr unsigned kIssueSlot = 0;

// A title's words count this many times a body's.
inline constexpr unsigned kTitleWeight = 5;

// UTF-8 text with every "ё" made "е" and "Ё" made "Е", so that either finds both. Both letters take two
// bytes, so the text keeps its length.
std::string withoutYo(std::string_view text);

// Text as its words are indexed and looked for: without "ё", and with the ";", "," and "&" between two
// digits made blanks, so that "(255;0;0)" holds the number 255. The text keeps its length; the one shown
// is the article's own.
std::string matchingForm(std::string_view text);
