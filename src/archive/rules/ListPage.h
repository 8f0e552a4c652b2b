#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The list page: the two header lines, then one block per imported issue (its heading, its body lines and
// two block end lines). Nothing ever closes the page, so that later imports can append to it.

inline constexpr std::string_view kHtmlHeaderLine = "<html>";
inline constexpr std::string_view kBodyHeaderLine =
    "<body bgcolor=\"#ECECEC\" link=\"#000000\" vlink=\"#000000\" alink=\"#FF0000\">";

// The lines that open the list page and the search page.
constexpr std::array<std::string_view, 2> listPageHeaderLines() { return {kHtmlHeaderLine, kBodyHeaderLine}; }

// What every issue heading begins with; the search finds the headings by it.
inline constexpr std::string_view kIssueHeadingStart = "<center><font size=+3 color=\"#008080\">Pelora";

// The first line of the block of issue number.
std::string issueHeading(int32_t number);

// An issue heading as the search pages show it: at font size +1 and no longer centred.
std::string reducedHeading(std::string_view heading);
void reduceHeadingInto(std::string_view heading, std::string& reduced);

// Each block ends with this line twice.
inline constexpr std::string_view kBlockEndLine = "<br>";
// How the page holds a block's end: the two end lines as whole lines, which no other pair of a block's
// lines is (a link's line may end with the same tag).
inline constexpr std::string_view kBlockEnd = "\r\n<br>\r\n<br>\r\n";
