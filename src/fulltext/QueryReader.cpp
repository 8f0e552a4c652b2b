#include "fulltext/QueryReader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fulltext/IndexTerms.h"

namespace {

// A beginning the index holds no term of stands for at most this many words, the most frequent, so that
// "а*" stays quick.
constexpr Xapian::termcount kMaxWildcardTerms = 500;

enum class Operator { none, orAlternative, andAll, notNext };

Operator operatorOf(std::string_view word)
{
    if (word == "OR" || word == "ИЛИ")
        return Operator::orAlternative;
    if (word == "AND")
        return Operator::andAll;
    if (word == "NOT")
        return Operator::notNext;
    return Operator::none;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Unpaired {
    QueryVerdict verdict;
};

// The terms the indexer makes of text, in their order: the same tokens, in the same letter case.
std::vector<std::string> termsOf(std::string_view text, bool stemmed)
{
    Xapian::TermGenerator generator;
    if (stemmed) {
        generator.set_stemmer(Xapian::Stem(kStemmerLanguage));
        generator.set_stemming_strategy(Xapian::TermGenerator::STEM_ALL_Z);
    } else {
        generator.set_stemming_strategy(Xapian::TermGenerator::STEM_NONE);
    }
    Xapian::Document doc;
    generator.set_document(doc);
    generator.index_text(matchingForm(text));
    std::vector<std::pair<Xapian::termpos, std::string>> placed;
    for (auto term = doc.termlist_begin(); term != doc.termlist_end(); ++term)
        for (auto position = term.positionlist_begin(); position != term.positionlist_end(); ++position)
            placed.emplace_back(*position, *term);
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> terms;
    for (auto& [position, term] : placed)
        terms.push_back(std::move(term));
    return terms;
}

// Both lists as one query: all of required, none of excluded; empty when both are.
Xapian::Query combined(const std::vector<Xapian::Query>& required, const std::vector<Xapian::Query>& excluded)
{
    if (required.empty() && excluded.empty())
        return {};
    const Xapian::Query all = required.empty() ? Xapian::Query::MatchAll
                                               : Xapian::Query(Xapian::Query::OP_AND, required.begin(), required.end());
    if (excluded.empty())
        return all;
    return Xapian::Query(Xapian::Query::OP_AND_NOT, all,
                         Xapian::Query(Xapian::Query::OP_OR, excluded.begin(), excluded.end()));
}

class QueryReader {
public:
    QueryReader(std::string_view text, bool operatorsAreWords) : text_(text), operatorsAreWords_(operatorsAreWords) {}

    // Raises Unpaired for a quote or a bracket without its pair.
    Xapian::Query read() { return group(false); }
    bool sawOperator() const { return sawOperator_; }
    SnippetWords& words() { return words_; }

private:
    // A word, "phrase" or (group) with the signs before it, or an operator.
    struct Item {
        Operator op = Operator::none;
        bool excluded = false;
        Xapian::Query query;  // empty for an operator, or an item without a word
    };

    // The items up to the group's closing bracket (or the text's end at the top), combined.
    Xapian::Query group(bool inBrackets)
    {
        std::vector<Xapian::Query> required, excluded;
        bool alternative = false, excludeNext = false, afterRequired = false;
        while (!atGroupEnd(inBrackets)) {
            const size_t stems = words_.stems.size(), prefixes = words_.prefixes.size();
            Item next = item();
            if (next.op == Operator::orAlternative)
                alternative = afterRequired;  // an ИЛИ with no alternative before it is dropped
            excludeNext = excludeNext || next.op == Operator::notNext;
            if (next.op != Operator::none || next.query.empty())
                continue;
            if (next.excluded || excludeNext) {
                // What is excluded is not looked for: its words are not in bold.
                words_.stems.resize(stems);
                words_.prefixes.resize(prefixes);
                excluded.push_back(next.query);
                alternative = afterRequired = excludeNext = false;
                continue;
            }
            if (alternative)
                required.back() = Xapian::Query(Xapian::Query::OP_OR, required.back(), next.query);
            else
                required.push_back(next.query);
            alternative = false;
            afterRequired = true;
        }
        return combined(required, excluded);
    }

    // Whether the group ends here, past its closing bracket; raises Unpaired for a bracket without its pair.
    bool atGroupEnd(bool inBrackets)
    {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
        if (at_ < text_.size() && text_[at_] != ')')
            return false;
        if (inBrackets != (at_ < text_.size()))
            throw Unpaired{QueryVerdict::unpairedBracket};
        at_ += inBrackets ? 1 : 0;
        return true;
    }

    Item item()
    {
        Item read;
        bool signedItem = false;
        for (; at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+'); ++at_) {
            read.excluded = read.excluded || text_[at_] == '-';
            signedItem = true;
        }
        if (at_ < text_.size() && text_[at_] == '"') {
            const size_t close = text_.find('"', at_ + 1);
            if (close == std::string_view::npos)
                throw Unpaired{QueryVerdict::unpairedQuote};
            read.query = words(text_.substr(at_ + 1, close - at_ - 1));
            at_ = close + 1;
            return read;
        }
        if (at_ < text_.size() && text_[at_] == '(') {
            ++at_;
            read.query = group(true);
            return read;
        }
        const size_t start = at_;
        while (at_ < text_.size() && !isSpace(text_[at_]) && text_[at_] != '"' && text_[at_] != '(' &&
               text_[at_] != ')')
            ++at_;
        const std::string_view word = text_.substr(start, at_ - start);
        read.op = signedItem || operatorsAreWords_ ? Operator::none : operatorOf(word);
        sawOperator_ = sawOperator_ || read.op != Operator::none;
        if (read.op == Operator::none)
            read.query = word.size() > 1 && word.back() == '*' ? prefix(word) : words(word);
        return read;
    }

    // A word, or the words of a phrase, in any of their forms: one term, or a phrase of them.
    Xapian::Query words(std::string_view text)
    {
        const std::vector<std::string> terms = termsOf(text, true);
        for (const std::string& term : terms)
            words_.stems.push_back(term.substr(std::string_view(kStemPrefix).size()));
        if (terms.size() == 1)
            return Xapian::Query(terms[0]);
        return Xapian::Query(Xapian::Query::OP_PHRASE, terms.begin(), terms.end(),
                             static_cast<Xapian::termcount>(terms.size()));
    }

    // Every word that begins with the letters before the star; a word of several, as those words.
    Xapian::Query prefix(std::string_view word)
    {
        word.remove_suffix(word.size() - (word.find_last_not_of('*') + 1));
        const std::vector<std::string> letters = termsOf(word, false);
        if (letters.size() != 1)
            return words(word);
        words_.prefixes.push_back(letters[0]);
        const size_t count = utf8Letters(letters[0]);
        if (count >= kFewestStartLetters && count <= kMostStartLetters)
            return Xapian::Query(kWordStartPrefix + letters[0]);
        return Xapian::Query(Xapian::Query::OP_WILDCARD, letters[0], kMaxWildcardTerms,
                             Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    }

    std::string_view text_;
    bool operatorsAreWords_;
    size_t at_ = 0;
    bool sawOperator_ = false;
    SnippetWords words_;
};

}  // namespace

ReadQuery readQuery(std::string_view text)
{
    ReadQuery read;
    for (const bool operatorsAreWords : {false, true}) {
        QueryReader reader(text, operatorsAreWords);
        try {
            read.query = reader.read();
        } catch (const Unpaired& unpaired) {
            read.verdict = unpaired.verdict;
            return read;
        }
        read.words = std::move(reader.words());
        if (!read.query.empty() || !reader.sawOperator())
            break;
    }
    if (read.query.empty())
        read.verdict = QueryVerdict::empty;
    return read;
}
