#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the indexer and the query agree on.

// Russian word forms are matched by their Snowball stem, indexed under the prefix "Z" with their positions,
// so that a phrase matches its words in any of their forms. The words themselves are indexed too, without
// prefix or positions, for the queries by a word's beginning; and so are their beginnings of a few letters
// under the prefix "B", since a short beginning stands for so many words that reading all of them would
// make its query slow.
inline constexpr const char* kStemmerLanguage = "russian";
inline constexpr const char* kStemPrefix = "Z";
inline constexpr const char* kWordStartPrefix = "B";
inline constexpr size_t kFewestStartLetters = 2;
inline constexpr size_t kMostStartLetters = 5;

// The letters of UTF-8 text.
size_t utf8Letters(std::string_view text);

// Gives take the term of each of a lower-case UTF-8 word's beginnings of kFewestStartLetters to
// kMostStartLetters letters, the word itself among them when it is that short.
template <typename Take>
void forEachWordStart(std::string_view word, Take&& take)
{
    std::string term = kWordStartPrefix;
    size_t letters = 0;
    for (size_t at = 0; at < word.size() && letters < kMostStartLetters;) {
        const size_t start = at;
        do
            ++at;
        while (at < word.size() && (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80);
        term.append(word.substr(start, at - start));
        if (++letters >= kFewestStartLetters)
            take(term);
    }
}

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
