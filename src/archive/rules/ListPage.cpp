#include "archive/rules/ListPage.h"

std::string issueHeading(int32_t number)
{
    std::string heading(kIssueHeadingStart);
    heading += ' ';
    heading += std::to_string(number);
    heading += "</font></center>";
    return heading;
}
