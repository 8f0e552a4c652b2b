#pragma once
#include <string_view>

// `pelora_bench --search-alone LIST_PAGE SEARCH_PAGE QUERY` makes one search page in a process that does
// nothing else, and prints the process's resident memory before the search and its peak, in KiB.
inline constexpr std::string_view kSearchChildOption = "--search-alone";
