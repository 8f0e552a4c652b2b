/*
 * Stems words through a cache that also counts their calls; addNotedWords turns the counts into
 * one document's terms and starts the count anew.
 */
#include "fulltext/IndexStemmer.h"

#include "fulltext/IndexTerms.h"

namespace {

// Words whose stems are kept: a text's common forms, few enough to keep each part small.
constexpr size_t kKnownWords = 30000;

}  // namespace

IndexStemmer::IndexStemmer() : russian_(kStemmerLanguage) {}

std::string IndexStemmer::operator()(const std::string& word)
{
    auto [entry, fresh] = known_.try_emplace(word);
    if (fresh)
        entry->second.stem = russian_(word);
    // Only a word's first occurrence lists it, so noted_ holds no word twice; its pointers stay
    // good when known_ rehashes.
    if (entry->second.noted++ == 0)
        noted_.push_back(&*entry);
    return entry->second.stem;
}

std::string IndexStemmer::get_description() const { return "IndexStemmer(" + russian_.get_description() + ")"; }

void IndexStemmer::addNotedWords(Xapian::Document& doc, Xapian::termcount wdf)
{
    for (auto* word : noted_) {
        const Xapian::termcount occurrences = wdf * word->second.noted;
        doc.add_term(word->first, occurrences);
        forEachWordStart(word->first, [&](const std::string& start) { doc.add_term(start, occurrences); });
        word->second.noted = 0;
    }
    noted_.clear();
    // Emptied only after noted_ is, since noted_ points into known_.
    if (known_.size() > kKnownWords)
        known_.clear();
}
