/*
 * Fills the full-text search's format record from the functions that also write the list page, so
 * that both use the same headings, folders and link encoding.
 */
#include "archive/rules/TextSearchFormat.h"

#include "archive/rules/IssueImport.h"
#include "archive/rules/ListPage.h"

ListPageFormat archiveListPageFormat()
{
    ListPageFormat format;
    format.issueHeadingStart = std::string(kIssueHeadingStart);
    for (const std::string_view line : listPageHeaderLines())
        format.headerLines.emplace_back(line);
    // Starts from the full heading, so a change in issueHeading reaches the results too.
    format.resultHeading = [](int32_t issue) { return reducedHeading(issueHeading(issue)); };
    format.articleFolder = [](int32_t issue) { return issuePubFolder("", issue); };
    format.linkAddress = [](std::string_view path) { return percentEncodedPath(path); };
    return format;
}
