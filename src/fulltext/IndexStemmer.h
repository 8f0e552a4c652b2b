#pragma once
#include <string>
#include <vector>
#include <xapian.h>

// The stemmer an index part's term generator stems with: the Russian one, noting the words it is asked
// for, which the generator gives it lower-cased, one call a word. So a document gets its words beside
// their stems, for the queries by a word's beginning, without its text being read twice.
class IndexStemmer : public Xapian::StemImplementation {
public:
    IndexStemmer();
    std::string operator()(const std::string& word) override;
    std::string get_description() const override;

    // Adds the words noted since the last call to doc, each with wdf times its occurrences, and forgets them.
    void addNotedWords(Xapian::Document& doc, Xapian::termcount wdf);

private:
    Xapian::Stem russian_;
    std::vector<std::string> noted_;
};
