/*
 * Opens the index's parts for a query and tells whether they still match the list page. Each part
 * stores the offset it reached and a fingerprint of the bytes before it; both are held against the
 * page as it is now, reading 4096 bytes at most per check.
 */
#include "fulltext/IndexParts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fulltext/IndexPartWriter.h"
#include "platform/files/FileAccess.h"
#include "platform/files/Fnv1a.h"

uint64_t fileSize(const std::string& path)
{
    const int fd = openFile(path, O_RDONLY);
    struct stat status{};
    const int statResult = ::fstat(fd, &status);
    ::close(fd);
    return statResult == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

std::string indexPartFolder(const std::string& indexFolder, unsigned part)
{
    return fileSystemName(indexFolder) + "/" + std::to_string(part);
}

bool pageHoldsPlace(const std::string& listPagePath, const PagePlace& place)
{
    // A part that has taken in nothing yet fits whatever page there is.
    if (place.offset == 0)
        return true;
    const int fd = openFile(listPagePath, O_RDONLY);
    struct stat status{};
    bool holds = ::fstat(fd, &status) == 0 && place.offset <= static_cast<uint64_t>(status.st_size);
    if (holds) {
        // Offset 10000 reads from 5904; offset 100 reads from 0, 100 bytes.
        const uint64_t from = place.offset > kTailBytes ? place.offset - kTailBytes : 0;
        std::string tail(place.offset - from, '\0');
        holds = ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(from)) == static_cast<ssize_t>(tail.size()) &&
                fnv1a64Hex(tail) == place.tail;
    }
    ::close(fd);
    return holds;
}

std::optional<IndexParts> openIndexParts(const std::string& indexFolder)
{
    IndexParts parts;
    try {
        for (unsigned part = 0; part < kIndexPartCount; ++part) {
            parts.folders.push_back(indexPartFolder(indexFolder, part));
            parts.each.emplace_back(parts.folders.back());
            // The order matters: the library interleaves document numbers, so with four parts
            // number 6 is document 2 of part 1.
            parts.all.add_database(parts.each.back());
        }
    } catch (const Xapian::DatabaseNotFoundError&) {
        // One missing part counts as no index at all; other errors go to the caller.
        return std::nullopt;
    }
    return parts;
}

bool partsHoldPage(const IndexParts& parts, const std::string& listPagePath)
{
    const uint64_t size = fileSize(listPagePath);
    std::string heldTail;  // the parts mostly share their place: the page is read for the first only
    for (const Xapian::Database& part : parts.each) {
        const PagePlace place = storedPlace(part);
        // Stricter than pageHoldsPlace, which accepts a page that has since grown.
        if (place.offset != size || (place.tail != heldTail && !pageHoldsPlace(listPagePath, place)))
            return false;
        heldTail = place.tail;
    }
    return true;
}
