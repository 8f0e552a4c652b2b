/*
 * Reads the query once and returns a function that finds its words in each text given to it.
 */
#include "fulltext/QueryMarks.h"

#include <xapian.h>

#include "fulltext/IndexTerms.h"
#include "fulltext/QueryReader.h"
#include "fulltext/Snippet.h"

TextMarks queryMarks(std::string_view query)
{
    return [words = readQuery(query).words, stemmer = Xapian::Stem(kStemmerLanguage)](std::string_view text) {
        return boldWordsOf(text, words, stemmer);
    };
}
