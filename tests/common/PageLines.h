#pragma once
#include <string>
#include <vector>

// Lines of the generated pages as the tests expect them, written out in full.
inline const std::string kHtml = "<html>";
inline const std::string kBody = "<body bgcolor=\"#ECECEC\" link=\"#000000\" vlink=\"#000000\" alink=\"#FF0000\">";
inline const std::string kHeading7 = "<center><font size=+3 color=\"#008080\">Pelora 7</font></center>";
inline const std::string kReduced7 = "<font size=+1 color=\"#008080\">Pelora 7</font>";
inline const std::string kHeading8 = "<center><font size=+3 color=\"#008080\">Pelora 8</font></center>";
inline const std::string kReduced8 = "<font size=+1 color=\"#008080\">Pelora 8</font>";
inline const std::string kBr = "<br>";
inline const std::string kMatchEnd = "</a><br>";

// The lines of a page, each followed by CR LF.
inline std::string pageOf(const std::vector<std::string>& lines)
{
    std::string page;
    for (const std::string& line : lines)
        page += line + "\r\n";
    return page;
}

// The first two lines of the list page and of the search page: all of an empty list page.
inline const std::string kPageHeader = pageOf({kHtml, kBody});
