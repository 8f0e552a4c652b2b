/*
 * Fills a string list with the shared header lines, dropping its old contents first, and saves it
 * as the page file.
 */
#include "archive/rules/ClearList.h"

#include "archive/rules/ListPage.h"
#include "platform/files/Strings.h"

void stageEmptyListPage(TStrings& staging)
{
    staging.Clear();
    for (const std::string_view line : listPageHeaderLines())
        staging.Add(std::string(line));
}

void writeEmptyListPage(const std::string& path)
{
    TStrings staging;
    stageEmptyListPage(staging);
    staging.SaveToFile(path);
}
