#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include <xapian.h>

// The stemmer an index part's term generator stems with: the Russian one, noting the words it is asked
// for, which the generator gives it lower-cased, one call a word. So a document gets its words and their
// beginnings beside their stems, for the queries by a word's beginning, without its text being read twice.
// A word's stem is kept once made, since the same words come again and again.
class IndexStemmer : public Xapian::StemImplementation {
public:
    IndexStemmer();
    std::string operator()(const std::string& word) override;
    std::string get_description() const override;

    // Adds the words noted since the last call to doc, and their beginnings (IndexTerms.h), each with wdf
    // times its occurrences, and forgets them.
    void addNotedWords(Xapian::Document& doc, Xapian::termcount wdf);

private:
    struct Known {
        std::string stem;
        Xapian::termcount noted = 0;  // occurrences since the last addNotedWords
    };

    Xapian::Stem russian_;
    std::unordered_map<std::string, Known> known_;
    std::vector<std::pair<const std::string, Known>*> noted_;
};
