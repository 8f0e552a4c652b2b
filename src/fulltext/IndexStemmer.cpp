#include "fulltext/IndexStemmer.h"

#include "fulltext/IndexTerms.h"

namespace {

// Stems kept at most: more than most archives' words, little memory for each of the index's parts.
constexpr size_t kKeptStems = 200000;

}  // namespace

IndexStemmer::IndexStemmer() : russian_(kStemmerLanguage) {}

std::string IndexStemmer::operator()(const std::string& word)
{
    auto found = known_.find(word);
    if (found == known_.end())
        found = known_.emplace(word, Known{russian_(word), 0}).first;
    if (found->second.noted++ == 0)
        noted_.push_back(&*found);
    return found->second.stem;
}

std::string IndexStemmer::get_description() const { return "IndexStemmer(" + russian_.get_description() + ")"; }

void IndexStemmer::addNotedWords(Xapian::Document& doc, Xapian::termcount wdf)
{
    for (Words::value_type* word : noted_) {
        doc.add_term(word->first, wdf * word->second.noted);
        word->second.noted = 0;
    }
    noted_.clear();
    if (known_.size() > kKeptStems)
        known_.clear();
}
