#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What the indexer and the query agree on.

// Russian word forms are matched by their Snowball stem. Only the stems are indexed, with their positions,
// so a phrase matches its words in any of their forms; indexing the forms as well would double the work.
inline constexpr const char* kStemmerLanguage = "russian";

// The value slot of an article's issue number (sortable), which a query may keep to.
inline constexpr unsigned kIssueSlot = 0;

// A title's words count this many times a body's.
inline constexpr unsigned kTitleWeight = 5;

// UTF-8 text with every "ё" made "е" and "Ё" made "Е", so that either finds both. Both letters take two
// bytes, so the text keeps its length.
std::string withoutYo(std::string_view text);
