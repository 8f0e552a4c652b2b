#include "fulltext/IndexStemmer.h"

#include <algorithm>

#include "fulltext/IndexTerms.h"

IndexStemmer::IndexStemmer() : russian_(kStemmerLanguage) {}

std::string IndexStemmer::operator()(const std::string& word)
{
    noted_.push_back(word);
    return russian_(word);
}

std::string IndexStemmer::get_description() const { return "IndexStemmer(" + russian_.get_description() + ")"; }

void IndexStemmer::addNotedWords(Xapian::Document& doc, Xapian::termcount wdf)
{
    std::sort(noted_.begin(), noted_.end());
    for (auto word = noted_.begin(); word != noted_.end();) {
        const auto next = std::find_if(word, noted_.end(), [&](const std::string& other) { return other != *word; });
        doc.add_term(*word, wdf * static_cast<Xapian::termcount>(next - word));
        word = next;
    }
    noted_.clear();
}
