#include "fulltext/TextQuery.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <xapian.h>

#include "fulltext/IndexShard.h"
#include "fulltext/IndexTerms.h"
#include "platform/files/FileAccess.h"

namespace {

constexpr unsigned kParserFlags = Xapian::QueryParser::FLAG_PHRASE | Xapian::QueryParser::FLAG_BOOLEAN |
                                  Xapian::QueryParser::FLAG_LOVEHATE | Xapian::QueryParser::FLAG_WILDCARD |
                                  Xapian::QueryParser::FLAG_PURE_NOT;
// A prefix stands for at most this many words, the most frequent, so that "а*" stays quick.
constexpr Xapian::termcount kMaxWildcardTerms = 500;
constexpr size_t kSnippetBytes = 300;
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

// Letters lower-cased where that keeps their length in UTF-8: Latin, and Cyrillic А to Я and Ё. Enough
// to find a stem's place; the snippet itself compares words properly.
std::string sameLengthLower(std::string_view text)
{
    std::string out(text);
    for (size_t at = 0; at < out.size(); ++at) {
        auto& c = reinterpret_cast<unsigned char&>(out[at]);
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c + 0x20);
        } else if (c == 0xD0 && at + 1 < out.size()) {
            auto& next = reinterpret_cast<unsigned char&>(out[++at]);
            if (next >= 0x90 && next <= 0x9F)  // А..П -> а..п
                next = static_cast<unsigned char>(next + 0x20);
            else if (next >= 0xA0 && next <= 0xAF) {  // Р..Я -> р..я
                c = 0xD1;
                next = static_cast<unsigned char>(next - 0x20);
            }
        }
    }
    return out;
}

// The stems the query looks for; empty when it holds other terms (prefixes), whose places are not known.
std::vector<std::string> queryStems(const Xapian::Query& query)
{
    std::vector<std::string> stems;
    for (auto term = query.get_unique_terms_begin(); term != query.get_unique_terms_end(); ++term)
        if ((*term).size() > 1 && (*term)[0] == 'Z')
            stems.push_back((*term).substr(1));
    return stems;
}

// The place where one of the stems first begins in the text, npos when none does. The text is lower-cased
// a piece at a time, since the place is mostly near its start.
size_t firstStemPlace(std::string_view text, const std::vector<std::string>& stems)
{
    constexpr size_t kPiece = 2048;
    size_t longest = 0;
    for (const std::string& stem : stems)
        longest = std::max(longest, stem.size());
    for (size_t from = 0; from < text.size(); from += kPiece) {
        // Each piece overlaps the next by a stem's length, so that no place is missed at a seam.
        const std::string lowered = sameLengthLower(text.substr(from, kPiece + longest));
        size_t first = std::string::npos;
        for (const std::string& stem : stems)
            first = std::min(first, lowered.find(stem));
        if (first != std::string::npos)
            return from + first;
    }
    return std::string::npos;
}

// The part of a long text around the first place where one of the stems begins, so that the snippet
// reads a little of the article rather than all of it; the text's start when none is found.
std::string_view aroundFirstStem(std::string_view text, const std::vector<std::string>& stems)
{
    constexpr size_t kBefore = 150, kAfter = 450;
    if (text.size() <= kBefore + kAfter)
        return text;
    const size_t first = stems.empty() ? std::string::npos : firstStemPlace(text, stems);
    size_t from = first != std::string::npos && first > kBefore ? first - kBefore : 0;
    while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        --from;
    size_t to = std::min(text.size(), from + kBefore + kAfter);
    while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
        ++to;
    return text.substr(from, to - from);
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
    TextSearchResult result;
    Xapian::Database db;
    try {
        for (unsigned shard = 0; shard < kIndexShards; ++shard)
            db.add_database(Xapian::Database(fileSystemName(indexFolder) + "/" + std::to_string(shard)));
    } catch (const Xapian::DatabaseNotFoundError&) {
        return result;
    }
    const Xapian::Stem stemmer(kStemmerLanguage);
    Xapian::QueryParser parser;
    parser.set_stemmer(stemmer);
    // The index holds "Z" and the stem of every word; a prefix query is expanded among those terms too.
    parser.set_stemming_strategy(Xapian::QueryParser::STEM_ALL);
    parser.add_prefix("", "Z");
    parser.set_default_op(Xapian::Query::OP_AND);
    parser.set_database(db);
    parser.set_max_expansion(kMaxWildcardTerms, Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    Xapian::Query parsed;
    try {
        parsed = parser.parse_query(parserQuery(query), kParserFlags);
    } catch (const Xapian::QueryParserError&) {
        result.verdict = QueryVerdict::refused;
        return result;
    }
    if (parsed.empty()) {
        result.verdict = QueryVerdict::empty;
        return result;
    }
    Xapian::Enquire enquire(db);
    enquire.set_query(parsed);
    const Xapian::MSet found = enquire.get_mset(0, static_cast<Xapian::doccount>(maxHits), kCountedExactly);
    result.found = found.get_matches_estimated();
    result.foundExactly = found.get_matches_lower_bound() == found.get_matches_upper_bound();
    const std::vector<std::string> stems = queryStems(parsed);
    for (Xapian::MSetIterator hit = found.begin(); hit != found.end(); ++hit) {
        const Xapian::Document doc = hit.get_document();
        TextHit line;
        line.issue = static_cast<int32_t>(std::strtol(doc.get_value(kIssueSlot).c_str(), nullptr, 10));
        line.href = doc.get_value(kHrefSlot);
        line.title = doc.get_value(kTitleSlot);
        // Without the background model, which would look up every word of the text in the index.
        const std::string text = doc.get_data();
        line.snippet = found.snippet(std::string(aroundFirstStem(text, stems)), kSnippetBytes, stemmer, 0, "<b>",
                                     "</b>", "…");
        result.hits.push_back(std::move(line));
    }
    return result;
}
