#include "fulltext/QueryReader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fulltext/IndexTerms.h"

namespace {

// A prefix stands for at most this many words, the most frequent, so that "а*" stays quick.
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

class QueryReader {
public:
    QueryReader(std::string_view text, bool operatorsAreWords) : text_(text), operatorsAreWords_(operatorsAreWords) {}

    Xapian::Query read() { return group(false); }
    bool sawOperator() const { return sawOperator_; }
    SnippetWords& words() { return words_; }

private:
    // The words and groups up to the group's closing bracket (or the text's end at the top).
    Xapian::Query group(bool inBrackets)
    {
        std::vector<Xapian::Query> required, excluded;
        bool alternativePending = false, excludeNext = false, lastRequired = false;
        for (;;) {
            while (at_ < text_.size() && isSpace(text_[at_]))
                ++at_;
            if (at_ == text_.size() || text_[at_] == ')') {
                if (inBrackets != (at_ < text_.size()))
                    throw Unpaired{QueryVerdict::unpairedBracket};
                at_ += inBrackets ? 1 : 0;
                break;
            }
            bool excluding = excludeNext;
            bool signed_ = false;
            while (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) {
                excluding = excluding || text_[at_] == '-';
                signed_ = true;
                ++at_;
            }
            Xapian::Query item;
            bool isOperator = false;
            const size_t stemsBefore = words_.stems.size(), prefixesBefore = words_.prefixes.size();
            if (at_ < text_.size() && text_[at_] == '"') {
                const size_t close = text_.find('"', at_ + 1);
                if (close == std::string_view::npos)
                    throw Unpaired{QueryVerdict::unpairedQuote};
                item = words(text_.substr(at_ + 1, close - at_ - 1));
                at_ = close + 1;
            } else if (at_ < text_.size() && text_[at_] == '(') {
                ++at_;
                item = group(true);
            } else {
                const size_t start = at_;
                while (at_ < text_.size() && !isSpace(text_[at_]) && text_[at_] != '"' && text_[at_] != '(' &&
                       text_[at_] != ')')
                    ++at_;
                const std::string_view word = text_.substr(start, at_ - start);
                const Operator op = signed_ || operatorsAreWords_ ? Operator::none : operatorOf(word);
                isOperator = op != Operator::none;
                sawOperator_ = sawOperator_ || isOperator;
                if (op == Operator::orAlternative)
                    alternativePending = lastRequired;
                else if (op == Operator::notNext)
                    excludeNext = true;
                else if (!isOperator)
                    item = word.size() > 1 && word.back() == '*' ? prefix(word) : words(word);
            }
            if (isOperator)
                continue;
            excludeNext = false;
            if (item.empty())
                continue;
            if (excluding) {
                // What is excluded is not looked for: its words are not in bold.
                words_.stems.resize(stemsBefore);
                words_.prefixes.resize(prefixesBefore);
                excluded.push_back(item);
                alternativePending = lastRequired = false;
                continue;
            }
            if (alternativePending)
                required.back() = Xapian::Query(Xapian::Query::OP_OR, required.back(), item);
            else
                required.push_back(item);
            alternativePending = false;
            lastRequired = true;
        }
        if (required.empty() && excluded.empty())
            return {};
        Xapian::Query all = required.empty() ? Xapian::Query::MatchAll
                                             : Xapian::Query(Xapian::Query::OP_AND, required.begin(), required.end());
        if (excluded.empty())
            return all;
        return Xapian::Query(Xapian::Query::OP_AND_NOT, all,
                             Xapian::Query(Xapian::Query::OP_OR, excluded.begin(), excluded.end()));
    }

    // A word, or the words of a phrase, in any of their forms: one term, or a phrase of them.
    Xapian::Query words(std::string_view text)
    {
        const std::vector<std::string> terms = termsOf(text, true);
        for (const std::string& term : terms)
            words_.stems.push_back(term.substr(std::string_view(kStemPrefix).size()));
        if (terms.size() == 1)
            return Xapian::Query(terms[0]);
        return Xapian::Query(Xapian::Query::OP_PHRASE, terms.begin(), terms.end(), static_cast<Xapian::termcount>(terms.size()));
    }

    // Every word that begins with the letters before the star; a word of several, as those words.
    Xapian::Query prefix(std::string_view word)
    {
        word.remove_suffix(word.size() - (word.find_last_not_of('*') + 1));
        const std::vector<std::string> letters = termsOf(word, false);
        if (letters.size() != 1)
            return words(word);
        words_.prefixes.push_back(letters[0]);
        // A word that is its own stem is indexed as the stem only; every word whose stem begins so begins so.
        const auto wildcard = [](const std::string& start) {
            return Xapian::Query(Xapian::Query::OP_WILDCARD, start, kMaxWildcardTerms,
                                 Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
        };
        return Xapian::Query(Xapian::Query::OP_OR, wildcard(letters[0]), wildcard(kStemPrefix + letters[0]));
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
