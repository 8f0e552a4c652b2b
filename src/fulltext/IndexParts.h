#pragma once
#include <optional>
#include <string>
#include <vector>
#include <xapian.h>

// The index's parts opened for reading, once for a search: to tell whether they hold the list page, and
// to run its query.
struct IndexParts {
    std::vector<Xapian::Database> each;
    Xapian::Database all;  // the parts as one database, their documents numbered in turn
    std::vector<std::string> folders;
};

// Nothing when there is no index yet; the library's errors when a part cannot be read.
std::optional<IndexParts> openIndexParts(const std::string& indexFolder);

// Whether the parts hold every article of the list page.
bool partsHoldPage(const IndexParts& parts, const std::string& listPagePath);
