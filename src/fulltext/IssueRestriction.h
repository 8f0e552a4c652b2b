#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <xapian.h>

// The words of a full-text query that keep the search to chosen issues: "выпуск:7" to issue 7,
// "выпуск:5-9" to issues 5 to 9, "issue:" alike, in any letter case. Several of them are alternatives.
// They are taken out of the query before its parser sees the rest.

struct IssueRange {
    int32_t first = 0, last = 0;
    bool operator==(const IssueRange&) const = default;
};

struct IssueRestriction {
    std::vector<IssueRange> ranges;  // none: every issue
    std::string rest;                // the query without the restriction's words
    std::string problem;             // UTF-8, the program's words for a word it cannot read; empty if none
};

IssueRestriction takeIssueRestriction(std::string_view query);

// The query kept to the articles of any of the ranges' issues; an empty query stands for every article.
// Without ranges, the query as it is.
Xapian::Query keptToIssues(const Xapian::Query& query, const std::vector<IssueRange>& ranges);

// The issues as the result page's heading names them: "выпуск 7", "выпуски 5–9, 12".
std::string issuesText(const std::vector<IssueRange>& ranges);
