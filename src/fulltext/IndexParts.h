#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <xapian.h>

struct PagePlace;

// The index is kept in a few parts, each written by a thread of its own, so that indexing uses several
// processors; a query reads them as one.
inline constexpr unsigned kIndexPartCount = 4;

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

// The list page's bytes before the place the index reaches, by which the index knows the page again.
inline constexpr size_t kTailBytes = 4096;

// The size of the file at path as it is now opened, 0 when it cannot be.
uint64_t fileSize(const std::string& path);

// The folder of the index's part numbered part, from 0.
std::string indexPartFolder(const std::string& indexFolder, unsigned part);

// Whether the list page's bytes before place.offset are those the index was made from.
bool pageHoldsPlace(const std::string& listPagePath, const PagePlace& place);
