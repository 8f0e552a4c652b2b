#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "fulltext/ListPageFormat.h"
#include "platform/files/Error.h"

namespace Xapian {
class Error;
}

// The index of the articles' text: a cache in a folder of its own beside the list page, of every article
// the list page links to, once per file. Whatever becomes of it, it is made again from the list page and
// the article files.

inline constexpr const char* kTextIndexFolderName = "plrindex";

// A failure of the index's own files (a folder that cannot hold it, a full disk), in the platform's words:
// the index is a cache, so a search goes on without it and says so, where the list page's failures end it.
class IndexFailure : public Error {
public:
    using Error::Error;
};

// The library's error in the platform's words where the system gave a reason, so that a full disk says
// "Disk full" as the import does.
IndexFailure indexFailureOf(const Xapian::Error& e);

struct IndexReport {
    size_t indexed = 0;    // articles added by this update
    size_t skipped = 0;    // linked files that were missing or could not be read
    bool rebuilt = false;  // the index was damaged and has been made anew
    bool busy = false;     // another program was writing it; what it held was used as it was
    std::string failure;   // why it could not be brought in step (the platform's 8-bit text); empty when it was
};

// How far an update has got: bytes of the list page read, of all.
using IndexProgress = std::function<void(uint64_t done, uint64_t total)>;

// Brings the index in step with the list page: the articles of the lines after those it has taken are
// added. A list page that is no longer the one the index was made from (cleared, replaced) is taken anew
// from its start. Articles are committed in batches, each with the place in the list page it reaches, so
// a killed update leaves the last batch usable and the next update goes on from there. A damaged index (a
// part that cannot be opened or read) is made anew. Every failure raises the platform's error: the list
// page's as Error, the index's own as IndexFailure.
IndexReport updateTextIndex(const std::string& listPagePath, const std::string& indexFolder,
                            const ListPageFormat& format, const IndexProgress& progress = {});

// The same in a place indexPlace found.
struct IndexPlace;
IndexReport updateIndexAt(const std::string& listPagePath, const IndexPlace& place, const ListPageFormat& format,
                          const IndexProgress& progress = {});

// Makes the index in that place anew, when a query found it damaged.
IndexReport rebuildIndexAt(const std::string& listPagePath, const IndexPlace& place, const ListPageFormat& format,
                           const IndexProgress& progress = {});

// Empties the index, after the list page has been cleared. False when it cannot be had now (another
// program writes it, say): the next update finds the page changed and takes it anew all the same.
bool emptyTextIndex(const std::string& indexFolder);

// Throws the index away (it is damaged); the next update makes it anew.
void discardTextIndex(const std::string& indexFolder);
