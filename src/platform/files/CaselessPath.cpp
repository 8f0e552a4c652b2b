#include "platform/files/CaselessPath.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FolderListing.h"

namespace {

std::atomic<size_t> listingsRead{0};

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(fileSystemName(path).c_str(), &info) == 0;
}

// The entries of a folder as 8-bit names; a name the code page cannot hold can match no 8-bit name.
std::optional<std::vector<std::string>> readEntries(const std::string& folderName)
{
    DIR* folder = ::opendir(folderName.c_str());
    if (!folder)
        return std::nullopt;
    ++listingsRead;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        try {
            names.push_back(pathFromFileSystemName(name));
        } catch (const Error&) {
        }
    }
    ::closedir(folder);
    return names;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Listings of the folders looked in last. A folder whose entries change gets a new modification time, so
// a listing read while its time was recent is not kept: a change within the same tick of the file
// system's clock (two seconds on some discs' systems) would not show.
class ListingCache {
public:
    std::shared_ptr<const FolderListing> listingOf(const std::string& folder)
    {
        const std::string folderName = fileSystemName(folder.empty() ? "." : folder);
        struct stat info {};
        if (::stat(folderName.c_str(), &info) != 0)
            return nullptr;
        {
            const std::lock_guard lock(mutex_);
            for (auto kept = kept_.begin(); kept != kept_.end(); ++kept) {
                if (kept->folderName != folderName)
                    continue;
                if (sameState(kept->state, info)) {
                    std::rotate(kept, kept + 1, kept_.end());
                    return kept_.back().listing;
                }
                kept_.erase(kept);
                break;
            }
        }
        std::optional<std::vector<std::string>> names = readEntries(folderName);
        if (!names)
            return nullptr;
        auto listing = std::make_shared<const FolderListing>(std::move(*names));
        if (settled(info)) {
            const std::lock_guard lock(mutex_);
            if (kept_.size() == kKept)
                kept_.erase(kept_.begin());
            kept_.push_back({folderName, info, listing});
        }
        return listing;
    }

private:
    static constexpr size_t kKept = 16;
    static constexpr time_t kClockTick = 2;

    struct Kept {
        std::string folderName;
        struct stat state;
        std::shared_ptr<const FolderListing> listing;
    };

    static bool sameState(const struct stat& a, const struct stat& b)
    {
        return sameFile(a, b) && sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim);
    }

    static bool settled(const struct stat& info)
    {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return info.st_mtim.tv_sec + kClockTick < now.tv_sec;
    }

    std::mutex mutex_;
    std::vector<Kept> kept_;  // the one used last at the end
};

ListingCache& cache()
{
    static ListingCache listings;
    return listings;
}

}  // namespace

std::string pathIgnoringCase(const std::string& path, size_t fixedLength)
{
    if (path.find('\0') != std::string::npos || exists(path))
        return path;
    std::string found = path.substr(0, fixedLength);
    for (size_t at = fixedLength; at < path.size();) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string component = path.substr(at, end - at);
        if (component.empty() || component == "." || component == ".." || exists(found + component)) {
            found += component;
        } else {
            const auto listing = cache().listingOf(found);
            const std::string* entry = listing ? listing->match(component) : nullptr;
            if (!entry)
                return path;
            found += *entry;
        }
        if (end < path.size())
            found += '/';
        at = end + 1;
    }
    return found;
}

size_t folderListingsRead() { return listingsRead; }
