#include "fulltext/TextQuery.h"

#include <optional>
#include <vector>
#include <xapian.h>

#include "fulltext/IssueRestriction.h"
#include "fulltext/IndexParts.h"
#include "fulltext/QueryReader.h"
#include "fulltext/ResultLines.h"

namespace {

// Up to this many matches are counted exactly; beyond, the library's estimate is given, since counting
// every match of a common word would take most of a query's time.
constexpr Xapian::doccount kCountedExactly = 1000;

}  // namespace

TextSearchResult searchTextIndex(const std::string& indexFolder, std::string_view query, size_t maxHits)
{
    const std::optional<IndexParts> parts = openIndexParts(indexFolder);
    return parts ? searchTextIndex(*parts, query, maxHits) : TextSearchResult{};
}

TextSearchResult searchTextIndex(const IndexParts& parts, std::string_view query, size_t maxHits)
{
    TextSearchResult result;
    const IssueRestriction restriction = takeIssueRestriction(query);
    if (!restriction.problem.empty()) {
        result.verdict = QueryVerdict::badIssues;
        result.issues = restriction.problem;
        return result;
    }
    const ReadQuery read = readQuery(restriction.rest);
    // A restriction alone is every article of those issues.
    result.verdict = read.verdict == QueryVerdict::empty && !restriction.ranges.empty() ? QueryVerdict::run
                                                                                        : read.verdict;
    if (result.verdict != QueryVerdict::run)
        return result;
    Xapian::Enquire enquire(parts.all);
    enquire.set_query(keptToIssues(read.query, restriction.ranges));
    if (!restriction.ranges.empty())
        result.issues = issuesText(restriction.ranges);
    const Xapian::MSet found = enquire.get_mset(0, static_cast<Xapian::doccount>(maxHits), kCountedExactly);
    result.found = found.get_matches_estimated();
    result.foundExactly = found.get_matches_lower_bound() == found.get_matches_upper_bound();
    std::vector<Xapian::docid> documents;
    for (Xapian::MSetIterator hit = found.begin(); hit != found.end(); ++hit)
        documents.push_back(*hit);
    result.hits = resultLines(parts.folders, documents, read.words);
    return result;
}
