/*
 * Splits a query into issue ranges and the text left for the parser, then puts the ranges back as
 * a filter on the parsed query. takeIssueRestriction walks the query word by word, tracking
 * quotes, and keeps unreadable restrictions out of the rest while telling of the first.
 * keptToIssues and issuesText both work from the ranges gathered there.
 */
#include "fulltext/IssueRestriction.h"

#include <charconv>

#include "fulltext/IndexTerms.h"
#include "platform/files/ByteScans.h"

namespace {

constexpr std::string_view kRussianWord = "выпуск:";
constexpr std::string_view kLatinWord = "issue:";

// The number of an issue: digits only, within the list page's range.
bool readIssue(std::string_view text, int32_t& issue)
{
    // Nine digits at most: 999999999 still fits an int32_t, so no number overflows.
    if (text.empty() || text.size() > 9)
        return false;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), issue);
    // from_chars stops at the first non-digit, so "7a" fails on end, and it reads a minus, so "-5"
    // fails on the sign.
    return failure == std::errc() && end == text.data() + text.size() && issue >= 0;
}

// The value after the word, or false with the problem told.
bool readRange(std::string_view value, IssueRange& range, std::string& problem)
{
    // Without a dash the one number is both ends: "7" gives 7 to 7. "5-" leaves an empty second
    // half, which readIssue refuses.
    const size_t dash = value.find('-');
    const bool read = dash == std::string_view::npos ? readIssue(value, range.first) && readIssue(value, range.last)
                                                     : readIssue(value.substr(0, dash), range.first) &&
                                                           readIssue(value.substr(dash + 1), range.last);
    if (!read) {
        problem = "«" + std::string(value) + "» — не номер выпуска: пишите выпуск:7 или выпуск:5-9";
        return false;
    }
    if (range.first > range.last) {
        problem = "в диапазоне выпусков «" + std::string(value) + "» начало больше конца";
        return false;
    }
    return true;
}

// The value of a restriction word, or false for any other word.
bool restrictionValue(std::string_view word, std::string_view& value)
{
    std::string lower;
    lowerSameLength(word, 0, word.size(), lower);
    for (const std::string_view start : {kRussianWord, kLatinWord})
        if (std::string_view(lower).starts_with(start)) {
            // The start was matched in the lowered copy but is cut from the word itself, which
            // works only while both have the same length.
            value = word.substr(start.size());
            return true;
        }
    return false;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

IssueRestriction takeIssueRestriction(std::string_view query)
{
    IssueRestriction taken;
    bool inPhrase = false;
    size_t at = 0;
    while (at < query.size()) {
        const size_t start = at;
        while (at < query.size() && isSpace(query[at]))
            ++at;
        size_t end = at;
        while (end < query.size() && !isSpace(query[end]))
            ++end;
        const std::string_view word = query.substr(at, end - at);
        std::string_view value;
        IssueRange range;
        std::string problem;
        if (!inPhrase && restrictionValue(word, value)) {
            // A bad word does not stop the reading: later ranges are still gathered, and the first
            // problem is the one kept.
            if (readRange(value, range, problem))
                taken.ranges.push_back(range);
            else if (taken.problem.empty())
                taken.problem = problem;
            // The word goes together with the blanks before it, so "кот выпуск:7 дом" leaves "кот
            // дом".
            at = end;
            continue;
        }
        // Quotes are counted after the check above, so a restriction's word inside a phrase stays
        // part of the phrase.
        for (const char c : word)
            if (c == '"')
                inPhrase = !inPhrase;
        taken.rest += query.substr(start, end - start);
        at = end;
    }
    return taken;
}

Xapian::Query keptToIssues(const Xapian::Query& query, const std::vector<IssueRange>& ranges)
{
    if (ranges.empty())
        return query;
    std::vector<Xapian::Query> issues;
    // Both ends belong to the range, and sortable_serialise makes the strings compare as their
    // numbers do.
    for (const IssueRange& range : ranges)
        issues.emplace_back(Xapian::Query::OP_VALUE_RANGE, kIssueSlot, Xapian::sortable_serialise(range.first),
                            Xapian::sortable_serialise(range.last));
    // OP_FILTER takes its weights from the left side only, so the issues do not change the
    // ranking.
    return Xapian::Query(Xapian::Query::OP_FILTER, query.empty() ? Xapian::Query::MatchAll : query,
                         Xapian::Query(Xapian::Query::OP_OR, issues.begin(), issues.end()));
}

std::string issuesText(const std::vector<IssueRange>& ranges)
{
    std::string text;
    for (const IssueRange& range : ranges) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(range.first);
        if (range.last != range.first)
            text += "–" + std::to_string(range.last);
    }
    const bool one = ranges.size() == 1 && ranges[0].first == ranges[0].last;
    return (one ? "выпуск " : "выпуски ") + text;
}
