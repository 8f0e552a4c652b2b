#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the full-text search takes of the list page's format and of the pages made from it. Its callers
// give it, so that this room needs nothing but the text runtime.
struct ListPageFormat {
    // An issue's heading in the list page begins with this, then a blank and the issue's number.
    std::string issueHeadingStart;
    // The lines that open every generated page.
    std::vector<std::string> headerLines;
    // An issue's heading as a result page shows it.
    std::function<std::string(int32_t issue)> resultHeading;
    // The folder an issue's article links lead into, below the root it was imported from ("/pelora<N>/pub").
    std::function<std::string(int32_t issue)> articleFolder;
    // A file's path written as the import writes a link's address, its special bytes as %XX.
    std::function<std::string(std::string_view path)> linkAddress;
};
