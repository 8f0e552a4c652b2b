#include "search/SearchFilter.h"

#include "archive/ListPage.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"

namespace {

constexpr std::string_view kMatchEndLine = "</a><br>";
constexpr std::string_view kHeadingEndLine = "<br>";

// Applies one change to the first occurrence of from, if any.
void replaceFirst(std::string& text, std::string_view from, std::string_view to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
}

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
    std::string line;
    std::string lowered;  // one buffer for every line
    while (listPage.readLine(line)) {
        if (!query.empty()) {
            lowered.assign(line);
            ansiLowerInPlace(lowered.data(), lowered.size());
            if (lowered.find(query) != std::string::npos) {
                sink(line);
                sink(kMatchEndLine);
            }
        }
        if (line.find(kIssueHeadingStart) != std::string::npos) {
            sink(reducedHeading(line));
            sink(kHeadingEndLine);
        }
    }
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
