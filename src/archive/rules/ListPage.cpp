/*
 * Makes an issue's heading line and derives the smaller, uncentred form from it by text
 * replacement.
 */
#include "archive/rules/ListPage.h"

namespace {

// Applies one change to the first occurrence of from, if any.
void replaceFirst(std::string& text, std::string_view from, std::string_view to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
}

}  // namespace

std::string issueHeading(int32_t number)
{
    std::string heading(kIssueHeadingStart);
    heading += ' ';
    heading += std::to_string(number);
    heading += "</font></center>";
    return heading;
}

void reduceHeadingInto(std::string_view heading, std::string& reduced)
{
    reduced.assign(heading);
    // These are the exact texts that issueHeading writes; a heading without one of them passes
    // that step unchanged, so a change of its markup must be made here too.
    replaceFirst(reduced, "size=+3", "size=+1");
    replaceFirst(reduced, "<center>", "");
    replaceFirst(reduced, "</center>", "");
}

std::string reducedHeading(std::string_view heading)
{
    std::string reduced;
    reduceHeadingInto(heading, reduced);
    return reduced;
}
