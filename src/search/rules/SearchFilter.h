#pragma once
#include <string>
#include <string_view>

#include "archive/rules/ListPage.h"
#include "platform/files/TextFile.h"
#include "search/rules/LineMarks.h"
#include "search/rules/LowerCaseFinder.h"

// Filters runs of whole lines of the list page into lines of the search page. A line whose lower-cased
// text holds the query (8-bit, matched as given) gives the line as read, then "</a><br>"; then, if the line
// is an issue heading, its reduced form, then "<br>". An empty query matches no line.
//
// Each run is marked in one pass (LineMarks) and only the lines holding a mark are judged, so a rare query
// costs little more than reading the page.
class SearchFilter {
public:
    explicit SearchFilter(std::string_view query, MarkInstructions instructions = bestMarkInstructions());

    // Gives the search page's lines for a run of whole lines as they lie in the file (line ends and lone
    // CRs in place) to sink.writeLine; a line given is valid only during the call.
    template <class Sink>
    void filterLines(std::string_view lines, Sink& sink);

private:
    struct TakenLine {
        std::string_view text;  // as read: without its line end and lone CRs
        bool matched = false;
        bool heading = false;
    };

    // The next line of the run from next_ on that gives anything; false when none is left.
    bool nextTakenLine(TakenLine& taken);
    // Judges the line [start, end) of the run, whose first candidate is at candidate, into taken; true when
    // it gives anything.
    bool judgeLine(size_t start, size_t end, size_t candidate, TakenLine& taken);
    bool judgeLineWithLoneCrs(size_t start, size_t end, TakenLine& taken);

    LowerCaseFinder finder_;
    LineMarks marks_;
    std::string_view lines_;
    size_t next_ = 0;
    std::string cleaned_;  // a line without its lone CRs, reused
    std::string reduced_;  // a reduced heading, reused
};

template <class Sink>
void SearchFilter::filterLines(std::string_view lines, Sink& sink)
{
    marks_.mark(lines);
    lines_ = lines;
    next_ = 0;
    for (TakenLine taken; nextTakenLine(taken);) {
        if (taken.matched) {
            sink.writeLine(taken.text);
            sink.writeLine("</a><br>");
        }
        if (taken.heading) {
            reduceHeadingInto(taken.text, reduced_);
            sink.writeLine(reduced_);
            sink.writeLine("<br>");
        }
    }
}

// Filters the list page from its current line to its end into sink.writeLine.
template <class Sink>
void searchListPage(TextReader& listPage, std::string_view query, Sink& sink)
{
    SearchFilter filter(query);
    std::string_view lines;
    while (listPage.readLineBlock(lines))
        filter.filterLines(lines, sink);
}

// Writes the search page for the query: the header lines, then the filtered list page. The list page is
// opened first, so a missing one fails before anything is created; on any failure the former search page
// stays as it was.
void writeSearchPage(const std::string& listPagePath, const std::string& searchPagePath, const std::string& query);
