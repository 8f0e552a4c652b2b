#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <xapian.h>

// The words a result line's snippet shows in bold: those whose stem is one of stems, or begins with one of
// prefixes (a query's word* matches every stem that begins so). Both lower-case UTF-8, as the index has them.
struct SnippetWords {
    std::vector<std::string> stems;
    std::vector<std::string> prefixes;
};

// About size bytes of text (UTF-8) from a little before its first word in bold, or from its start when none
// is: HTML, the text escaped, those words in <b>, "…" where the text runs on. Only the words that could be
// in bold are stemmed, which is most of what a snippet costs. When text is only the first part of the
// text (whole false), nothing while that part cannot tell where the snippet lies: more must be read.
std::optional<std::string> snippetOf(std::string_view text, bool whole, const SnippetWords& words,
                                     const Xapian::Stem& stemmer, size_t size);

// The whole words of text (UTF-8) that a snippet of it shows in bold, as byte ranges [first, second), in
// their order: what a page opened from the result page marks.
std::vector<std::pair<size_t, size_t>> boldWordsOf(std::string_view text, const SnippetWords& words,
                                                   const Xapian::Stem& stemmer);
