#pragma once
#include <functional>
#include <string>
#include <string_view>

class TextReader;

// Receives the lines of the search page one at a time; a line is valid only during the call.
using LineSink = std::function<void(std::string_view)>;

// An issue heading as the search page shows it: at font size +1 and no longer centred.
std::string reducedHeading(std::string_view heading);

// Filters the list page from its current line to its end. A line whose lower-cased text holds the query
// (8-bit, matched as given) goes to the sink as read, followed by "</a><br>"; then, if the line is an
// issue heading, its reduced form followed by "<br>". An empty query matches no line.
void searchListPage(TextReader& listPage, std::string_view query, const LineSink& sink);

// Writes the search page for the query: the header lines, then the filtered list page. The list page is
// opened first, so a missing one fails before anything is created; on any failure the former search page
// stays as it was.
void writeSearchPage(const std::string& listPagePath, const std::string& searchPagePath, const std::string& query);
