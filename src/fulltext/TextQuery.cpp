#include "fulltext/TextQuery.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <xapian.h>

#include "fulltext/IssueRestriction.h"
#include "fulltext/IndexParts.h"
#include "fulltext/IndexTerms.h"
#include "fulltext/ResultLines.h"
#include "fulltext/Snippet.h"

namespace {

constexpr unsigned kParserFlags = Xapian::QueryParser::FLAG_PHRASE | Xapian::QueryParser::FLAG_BOOLEAN |
                                  Xapian::QueryParser::FLAG_LOVEHATE | Xapian::QueryParser::FLAG_WILDCARD |
                                  Xapian::QueryParser::FLAG_PURE_NOT;
// A prefix stands for at most this many words, the most frequent, so that "а*" stays quick.
constexpr Xapian::termcount kMaxWildcardTerms = 500;
// Up to this many matches are counted exactly; beyond, the library's estimate is given, since counting
// every match of a common word would take most of a query's time.
constexpr Xapian::doccount kCountedExactly = 1000;

constexpr std::string_view kRussianOr = "ИЛИ";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isOperator(std::string_view word)
{
    return word == "OR" || word == "AND" || word == "NOT" || word == "XOR";
}

std::string lowerCased(std::string_view word)
{
    std::string out;
    for (Xapian::Utf8Iterator c(word.data(), word.size()); c != Xapian::Utf8Iterator(); ++c)
        Xapian::Unicode::append_utf8(out, Xapian::Unicode::tolower(*c));
    return out;
}

// Only stems are indexed: the prefix of a prefix query is cut to its own stem, so that "письма*" finds
// "письмами" as "письм*" does.
std::string prefixOfStems(std::string_view prefix)
{
    const std::string lowered = lowerCased(prefix);
    if (lowered.empty() || lowered.front() == '-' || lowered.front() == '+')
        return lowered + "*";
    return Xapian::Stem(kStemmerLanguage)(lowered) + "*";
}

// The words to show in bold: its prefixes as the parser has them, and the stems the query looks for but for
// those a prefix stands for already (a prefix's words are among the query's terms, up to hundreds of them).
SnippetWords snippetWords(const Xapian::Query& query, std::string_view parsedText)
{
    SnippetWords words;
    for (size_t star = parsedText.find('*'); star != std::string_view::npos; star = parsedText.find('*', star + 1)) {
        size_t start = star;
        while (start > 0 && !isSpace(parsedText[start - 1]) && parsedText[start - 1] != '"' && parsedText[start - 1] != '(')
            --start;
        std::string_view prefix = parsedText.substr(start, star - start);
        if (!prefix.empty() && prefix.front() == '+')
            prefix.remove_prefix(1);
        if (!prefix.empty() && prefix.front() != '-')
            words.prefixes.emplace_back(prefix);
    }
    const auto byPrefix = [&](std::string_view stem) {
        return std::any_of(words.prefixes.begin(), words.prefixes.end(),
                           [&](const std::string& prefix) { return stem.substr(0, prefix.size()) == prefix; });
    };
    for (auto term = query.get_unique_terms_begin(); term != query.get_unique_terms_end(); ++term)
        if ((*term).size() > 1 && (*term)[0] == 'Z' && !byPrefix(std::string_view(*term).substr(1)))
            words.stems.push_back((*term).substr(1));
    return words;
}

}  // namespace

// Every word but an operator is lower-cased first, so that a word typed in capitals is stemmed as any other.
std::string parserQuery(std::string_view query)
{
    const std::string text = withoutYo(query);
    std::string out;
    out.reserve(text.size());
    bool inPhrase = false;
    for (size_t at = 0; at < text.size();) {
        if (isSpace(text[at])) {
            out += text[at++];
            continue;
        }
        size_t end = at;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        const std::string_view word = std::string_view(text).substr(at, end - at);
        if (!inPhrase && word == kRussianOr)
            out += "OR";
        else if (!inPhrase && isOperator(word))
            out.append(word);
        else if (!inPhrase && word.size() > 1 && word.back() == '*')
            out += prefixOfStems(word.substr(0, word.size() - 1));
        else
            out += lowerCased(word);
        inPhrase = (std::count(word.begin(), word.end(), '"') % 2 == 1) != inPhrase;
        at = end;
    }
    return out;
}

TextSearchResult searchTextIndex(const std::string& indexFolder, std::string_view query, size_t maxHits)
{
    const std::optional<IndexParts> parts = openIndexParts(indexFolder);
    return parts ? searchTextIndex(*parts, query, maxHits) : TextSearchResult{};
}

TextSearchResult searchTextIndex(const IndexParts& parts, std::string_view query, size_t maxHits)
{
    TextSearchResult result;
    const Xapian::Database& db = parts.all;
    const Xapian::Stem stemmer(kStemmerLanguage);
    Xapian::QueryParser parser;
    parser.set_stemmer(stemmer);
    // The index holds "Z" and the stem of every word; a prefix query is expanded among those terms too.
    parser.set_stemming_strategy(Xapian::QueryParser::STEM_ALL);
    parser.add_prefix("", "Z");
    parser.set_default_op(Xapian::Query::OP_AND);
    parser.set_database(db);
    parser.set_max_expansion(kMaxWildcardTerms, Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    const IssueRestriction restriction = takeIssueRestriction(query);
    if (!restriction.problem.empty()) {
        result.verdict = QueryVerdict::badIssues;
        result.issues = restriction.problem;
        return result;
    }
    const std::string parsedText = parserQuery(restriction.rest);
    Xapian::Query parsed;
    try {
        parsed = parser.parse_query(parsedText, kParserFlags);
    } catch (const Xapian::QueryParserError&) {
        result.verdict = QueryVerdict::refused;
        return result;
    }
    if (parsed.empty() && restriction.ranges.empty()) {
        result.verdict = QueryVerdict::empty;
        return result;
    }
    Xapian::Enquire enquire(db);
    enquire.set_query(keptToIssues(parsed, restriction.ranges));
    if (!restriction.ranges.empty()) result.issues = issuesText(restriction.ranges);
    const Xapian::MSet found = enquire.get_mset(0, static_cast<Xapian::doccount>(maxHits), kCountedExactly);
    result.found = found.get_matches_estimated();
    result.foundExactly = found.get_matches_lower_bound() == found.get_matches_upper_bound();
    const SnippetWords words = snippetWords(parsed, parsedText);
    std::vector<Xapian::docid> documents;
    for (Xapian::MSetIterator hit = found.begin(); hit != found.end(); ++hit)
        documents.push_back(*hit);
    result.hits = resultLines(parts.folders, documents, words);
    return result;
}
