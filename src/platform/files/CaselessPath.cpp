#include "platform/files/CaselessPath.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "platform/files/DiscImagePath.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FolderListing.h"

namespace {

bool exists(const std::string& path)
{
    struct stat info{};
    return ::stat(fileSystemName(path).c_str(), &info) == 0;
}

// The entries of a folder as 8-bit names; a name the code page cannot hold can match no 8-bit name.
std::optional<std::vector<std::string>> readEntries(const std::string& folderName)
{
    DIR* folder = ::opendir(folderName.c_str());
    if (!folder)
        return std::nullopt;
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

// Listings of the folders looked in last. A name that a kept listing matches is used while that entry is
// still there, so that a folder whose other entries change (the list page's helper files beside the issue
// folders) is not read again for every issue. A name that it does not match is sought in the folder again
// only when the folder has changed since: a new entry gives it a new modification time. A listing read
// while that time was recent would not show a change within the same tick of the file system's clock (two
// seconds on some discs' systems), so such a folder is read again.
class ListingCache {
public:
    std::optional<std::string> entryFor(const std::string& folder, std::string_view name)
    {
        const std::string folderName = fileSystemName(folder.empty() ? "." : folder);
        struct stat state{};
        if (::stat(folderName.c_str(), &state) != 0)
            return std::nullopt;
        const std::lock_guard lock(mutex_);
        if (const Kept* kept = find(folderName)) {
            const std::string* entry = kept->listing.match(name);
            if (entry && exists(folder + *entry))
                return *entry;
            if (kept->settled && sameState(kept->state, state))
                return std::nullopt;
        }
        std::optional<std::vector<std::string>> names = readEntries(folderName);
        if (!names)
            return std::nullopt;
        const Kept& kept = keep({folderName, state, settled(state), FolderListing(std::move(*names))});
        const std::string* entry = kept.listing.match(name);
        return entry ? std::optional<std::string>(*entry) : std::nullopt;
    }

private:
    static constexpr size_t kKept = 16;
    static constexpr time_t kClockTick = 2;

    struct Kept {
        std::string folderName;
        struct stat state;
        bool settled;  // whether the folder's last change was well before it was read
        FolderListing listing;
    };

    static bool sameState(const struct stat& a, const struct stat& b)
    {
        return sameFile(a, b) && sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim);
    }

    static bool settled(const struct stat& state)
    {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return state.st_mtim.tv_sec + kClockTick < now.tv_sec;
    }

    // The kept listing of the folder, now the one used last.
    Kept* find(const std::string& folderName)
    {
        const auto kept = std::find_if(kept_.begin(), kept_.end(),
                                       [&](const Kept& k) { return k.folderName == folderName; });
        if (kept == kept_.end())
            return nullptr;
        std::rotate(kept, kept + 1, kept_.end());
        return &kept_.back();
    }

    const Kept& keep(Kept listing)
    {
        if (Kept* old = find(listing.folderName)) {
            *old = std::move(listing);
            return *old;
        }
        kept_.push_back(std::move(listing));
        if (kept_.size() > kKept)
            kept_.erase(kept_.begin());
        return kept_.back();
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

namespace {

// The rest of a path matched inside the disc image it goes through; the first exactLength bytes of the
// rest as spelt. nullopt when a component matches nothing.
std::optional<std::string> spelledInImage(DiscImage& image, const std::string& imagePath, std::string_view inner,
                                          size_t exactLength)
{
    std::string spelled;
    if (!image.find(inner, exactLength, &spelled))
        return std::nullopt;
    return imagePath + "/" + spelled;
}

std::string pathOnDiskIgnoringCase(const std::string& path, size_t fixedLength)
{
    if (const std::optional<PlaceInImage> place = placeInImage(path)) {
        const size_t innerStart = place->imagePath.size() + 1;
        return spelledInImage(*place->image, place->imagePath, place->inner,
                              fixedLength > innerStart ? fixedLength - innerStart : 0)
            .value_or(path);
    }
    std::string found = path.substr(0, fixedLength);
    for (size_t at = fixedLength; at < path.size();) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string component = path.substr(at, end - at);
        if (component.empty() || component == "." || component == ".." || exists(found + component)) {
            found += component;
        } else {
            const std::optional<std::string> entry = cache().entryFor(found, component);
            if (!entry)
                return path;
            found += *entry;
        }
        if (end < path.size()) {
            // A disc image on the way stands for its folder: the rest lies inside it.
            if (const std::shared_ptr<DiscImage> image = discImageAt(found))
                return spelledInImage(*image, found, std::string_view(path).substr(end + 1), 0).value_or(path);
            found += '/';
        }
        at = end + 1;
    }
    return found;
}

}  // namespace

// A damaged image on the way leaves the path as it is: opening it then tells the damage.
std::string pathIgnoringCase(const std::string& path, size_t fixedLength)
{
    if (path.find('\0') != std::string::npos || pathExists(path))
        return path;
    try {
        return pathOnDiskIgnoringCase(path, fixedLength);
    } catch (const Error&) {
        return path;
    }
}
