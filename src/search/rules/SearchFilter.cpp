#include "search/rules/SearchFilter.h"

#include <cstring>

#include "archive/rules/ListPage.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// A heading begins with "<" and has the "P" of "Pelora" 38 bytes on, which few other places have.
constexpr size_t kHeadingProbe = kIssueHeadingStart.find('P');
constexpr auto kHeadingProbeByte = static_cast<unsigned char>(kIssueHeadingStart[kHeadingProbe]);

PlaceSift headingSift()
{
    const auto first = static_cast<unsigned char>(kIssueHeadingStart.front());
    return {true, ByteTest::eitherOf(first, first), ByteTest::eitherOf(kHeadingProbeByte, kHeadingProbeByte),
            kHeadingProbe};
}

}  // namespace

SearchFilter::SearchFilter(std::string_view query, MarkInstructions instructions)
    : finder_(query), marks_(finder_.sift(), headingSift(), instructions)
{
}

bool SearchFilter::nextTakenLine(TakenLine& taken)
{
    while (next_ < lines_.size()) {
        const size_t candidate = marks_.next(&MarkWord::candidates, next_, lines_.size());
        if (candidate == npos)
            break;
        const size_t lineFeedBefore = marks_.last(&MarkWord::lineFeed, next_, candidate);
        const size_t start = lineFeedBefore == npos ? next_ : lineFeedBefore + 1;
        const size_t lineFeed = marks_.next(&MarkWord::lineFeed, candidate, lines_.size());
        const size_t end = lineFeed == npos ? lines_.size() : lineFeed;
        next_ = end + 1;
        if (judgeLine(start, end, candidate, taken))
            return true;
    }
    next_ = lines_.size();
    return false;
}

// Each candidate of the line is a lone CR, a place where the query starts or one where a heading starts,
// or none of these. Without lone CRs, a CR at the end of the line is the one of its CR LF.
bool SearchFilter::judgeLine(size_t start, size_t end, size_t candidate, TakenLine& taken)
{
    const size_t textEnd = end > start && lines_[end - 1] == '\r' ? end - 1 : end;
    const auto* bytes = reinterpret_cast<const unsigned char*>(lines_.data());
    const size_t querySize = finder_.size();
    bool matched = false, heading = false;
    for (size_t at = candidate; at != npos; at = marks_.next(&MarkWord::candidates, at + 1, end)) {
        if (isLoneCr(bytes, lines_.size(), at))
            return judgeLineWithLoneCrs(start, end, taken);
        if (!matched && at + querySize <= textEnd && finder_.findable() && finder_.occursAt(bytes + at))
            matched = true;
        if (!heading && at + kIssueHeadingStart.size() <= textEnd && bytes[at + kHeadingProbe] == kHeadingProbeByte &&
            std::memcmp(bytes + at, kIssueHeadingStart.data(), kIssueHeadingStart.size()) == 0)
            heading = true;
    }
    taken = {lines_.substr(start, textEnd - start), matched, heading};
    return matched || heading;
}

// Rare: the line is judged as read, with every CR dropped.
bool SearchFilter::judgeLineWithLoneCrs(size_t start, size_t end, TakenLine& taken)
{
    cleaned_.clear();
    std::string_view rest = lines_.substr(start, end - start);
    for (size_t cr; (cr = rest.find('\r')) != npos; rest.remove_prefix(cr + 1))
        cleaned_.append(rest.substr(0, cr));
    cleaned_.append(rest);
    taken = {cleaned_, finder_.find(cleaned_, 0) != npos, cleaned_.find(kIssueHeadingStart) != npos};
    return taken.matched || taken.heading;
}

void writeSearchPage(const std::string& listPagePath, const std::string& searchPagePath, const std::string& query)
{
    // Read under the writers' lock: a block being imported is not half in the search page.
    TextReader listPage(listPagePath, TextReader::Blocks::wholeOnly);
    // The search page is made from the list page alone and can always be made again, so it does not wait
    // for the disk before it takes the old page's name; the rename still keeps a failure from harming it.
    FileReplacer searchPage(searchPagePath, FileReplacer::Sync::unsynced);
    for (const std::string_view header : listPageHeaderLines())
        searchPage.writeLine(header);
    searchListPage(listPage, query, searchPage);
    searchPage.commit();
    listPage.close();
}
