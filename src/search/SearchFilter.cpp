#include "search/SearchFilter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "archive/ListPage.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "search/LowerCaseFinder.h"

namespace {

constexpr std::string_view kMatchEndLine = "</a><br>";
constexpr std::string_view kHeadingEndLine = "<br>";
constexpr size_t npos = std::string_view::npos;

// Applies one change to the first occurrence of from, if any.
void replaceFirst(std::string& text, std::string_view from, std::string_view to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
}

size_t findHeadingStart(std::string_view lines, size_t from)
{
    const void* found = ::memmem(lines.data() + from, lines.size() - from, kIssueHeadingStart.data(),
                                 kIssueHeadingStart.size());
    return found ? static_cast<size_t>(static_cast<const char*>(found) - lines.data()) : npos;
}

// The first CR at or after from that no LF follows. Every line but a few ends with CR LF, so the CRs are
// sifted 16 at a time rather than looked at one by one.
size_t findLoneCr(std::string_view lines, size_t from)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(lines.data());
    size_t at = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; at + 17 <= lines.size(); at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
        const auto lone = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr))));
        if (lone != 0)
            return at + static_cast<size_t>(std::countr_zero(lone));
    }
#endif
    for (; at < lines.size(); ++at)
        if (bytes[at] == '\r' && (at + 1 == lines.size() || bytes[at + 1] != '\n'))
            return at;
    return npos;
}

// Filters runs of whole lines. Rather than judging every line, it looks ahead through the run for the next
// place that can make a line count (the query, a heading beginning, or a lone CR, whose line must be
// cleaned before it can be judged) and judges only the lines that hold one.
class PageFilter {
public:
    PageFilter(std::string_view query, const LineSink& sink) : query_(query), finder_(query), sink_(sink) {}

    void filterLines(std::string_view lines)
    {
        size_t queryAt = finder_.find(lines, 0);
        size_t headingAt = findHeadingStart(lines, 0);
        size_t loneCrAt = findLoneCr(lines, 0);
        size_t lineStart = 0;
        for (;;) {
            const size_t next = std::min({queryAt, headingAt, loneCrAt});
            if (next == npos)
                return;
            if (next > lineStart) {
                const size_t lineFeedBefore = lines.rfind('\n', next - 1);
                lineStart = lineFeedBefore == npos ? 0 : lineFeedBefore + 1;
            }
            const size_t lineFeed = lines.find('\n', next);
            const size_t lineEnd = lineFeed == npos ? lines.size() : lineFeed;
            if (loneCrAt < lineEnd) {
                filterUncleanLine(lines.substr(lineStart, lineEnd - lineStart));
            } else {
                const size_t textEnd = lineEnd > lineStart && lines[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
                takeLine(lines.substr(lineStart, textEnd - lineStart),
                         queryAt != npos && queryAt + finder_.size() <= textEnd,
                         headingAt != npos && headingAt + kIssueHeadingStart.size() <= textEnd);
            }
            if (lineEnd + 1 >= lines.size())
                return;
            lineStart = lineEnd + 1;
            if (queryAt < lineStart)
                queryAt = finder_.find(lines, lineStart);
            if (headingAt < lineStart)
                headingAt = findHeadingStart(lines, lineStart);
            if (loneCrAt < lineStart)
                loneCrAt = findLoneCr(lines, lineStart);
        }
    }

private:
    void filterUncleanLine(std::string_view raw)
    {
        line_.clear();
        std::copy_if(raw.begin(), raw.end(), std::back_inserter(line_), [](char c) { return c != '\r'; });
        lowered_.assign(line_);
        ansiLowerInPlace(lowered_.data(), lowered_.size());
        takeLine(line_, !query_.empty() && lowered_.find(query_) != npos, line_.find(kIssueHeadingStart) != npos);
    }

    void takeLine(std::string_view line, bool matched, bool heading)
    {
        if (matched) {
            sink_(line);
            sink_(kMatchEndLine);
        }
        if (heading) {
            sink_(reducedHeading(line));
            sink_(kHeadingEndLine);
        }
    }

    std::string query_;
    LowerCaseFinder finder_;
    const LineSink& sink_;
    std::string line_;     // a cleaned line, reused
    std::string lowered_;  // its lower-cased copy, reused
};

}  // namespace

std::string reducedHeading(std::string_view heading)
{
    std::string reduced(heading);
    replaceFirst(reduced, "size=+3", "size=+1");
    replaceFirst(reduced, "<center>", "");
    replaceFirst(reduced, "</center>", "");
    return reduced;
}

void searchListPage(TextReader& listPage, std::string_view query, const LineSink& sink)
{
    PageFilter filter(query, sink);
    std::string_view lines;
    while (listPage.readLineBlock(lines))
        filter.filterLines(lines);
}

void writeSearchPage(const std::string& listPagePath, const std::string& searchPagePath, const std::string& query)
{
    TextReader listPage(listPagePath);
    FileReplacer searchPage(searchPagePath);
    for (const std::string_view header : listPageHeaderLines())
        searchPage.writeLine(header);
    searchListPage(listPage, query, [&searchPage](std::string_view line) { searchPage.writeLine(line); });
    searchPage.commit();
    listPage.close();
}
