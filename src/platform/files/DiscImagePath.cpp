/*
 * Finds where a path crosses from the disk's folders into a disc image, and hands back that image
 * with the rest of the path. The lookups share one process-wide cache of images: placeInImage asks
 * it first, and otherwise stats the path component by component until it meets something that is
 * no folder. pathExists and folderInImage build on that and look the rest up inside the image,
 * while holdsDiscImage does without the cache.
 */
#include "platform/files/DiscImagePath.h"

#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

namespace {

bool sameState(const struct stat& a, const struct stat& b)
{
    // The nanoseconds tell apart two writes within one second that leave the size the same.
    return sameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The images looked at last, and the regular files that hold none, so that a path through an image costs
// a stat of its file rather than a reading of its folders.
class ImageCache {
public:
    std::shared_ptr<DiscImage> imageAt(const std::string& path, const struct stat& state)
    {
        {
            const std::lock_guard lock(mutex_);
            if (const auto found = find(path); found != kept_.end() && sameState(found->state, state))
                return found->image;
        }
        // The mutex is free while the file is read, so a slow image does not hold up other
        // lookups. Two threads may then read the same image, and the later one replaces the
        // earlier one's entry.
        const int fd = openRegularFile(fileSystemName(path), O_RDONLY);
        if (fd < 0)
            return nullptr;
        struct stat opened{};
        std::shared_ptr<DiscImage> image;
        if (::fstat(fd, &opened) != 0 || !DiscImage::holdsVolume(fd))
            ::close(fd);
        else
            image = std::make_shared<DiscImage>(fd, path, opened.st_size);
        const std::lock_guard lock(mutex_);
        if (const auto found = find(path); found != kept_.end())
            kept_.erase(found);
        // The state kept is that of the opened descriptor, not the caller's earlier stat, so it
        // belongs to the bytes that were read. A damaged image throws before this and is not kept.
        kept_.push_back({path, opened, image});
        // The entry read longest ago goes first, since a hit does not move an entry. Callers still
        // holding its image keep it alive.
        if (kept_.size() > kKept)
            kept_.erase(kept_.begin());
        return image;
    }

    // The kept image whose path path begins with, while its file is unchanged.
    std::optional<PlaceInImage> keptPlace(const std::string& path)
    {
        const std::lock_guard lock(mutex_);
        for (const Kept& kept : kept_) {
            // The separator must follow the kept path: "/a/x.iso" matches "/a/x.iso/b" but not
            // "/a/x.iso2/b". The size test comes first and keeps that index inside path.
            if (!kept.image || path.size() <= kept.path.size() || !path.starts_with(kept.path) ||
                path[kept.path.size()] != '/')
                continue;
            struct stat state{};
            if (::stat(fileSystemName(kept.path).c_str(), &state) == 0 && sameState(state, kept.state))
                return PlaceInImage{kept.image, kept.path, path.substr(kept.path.size() + 1)};
        }
        return std::nullopt;
    }

private:
    static constexpr size_t kKept = 8;

    struct Kept {
        std::string path;
        struct stat state;
        std::shared_ptr<DiscImage> image;  // nullptr for a file that holds none
    };

    // Call with mutex_ held; the iterator is good only until kept_ changes.
    std::vector<Kept>::iterator find(const std::string& path)
    {
        return std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == path; });
    }

    std::mutex mutex_;
    std::vector<Kept> kept_;
};

ImageCache& cache()
{
    static ImageCache images;
    return images;
}

}  // namespace

std::shared_ptr<DiscImage> discImageAt(const std::string& path)
{
    struct stat state{};
    if (::stat(fileSystemName(path).c_str(), &state) != 0 || !S_ISREG(state.st_mode))
        return nullptr;
    return cache().imageAt(path, state);
}

std::optional<PlaceInImage> placeInImage(const std::string& path)
{
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    if (std::optional<PlaceInImage> kept = cache().keptPlace(path))
        return kept;
    // Starting at 1 skips a leading slash. For "/a/b.iso/c/d" the prefixes are "/a", a folder,
    // then "/a/b.iso", which leaves "c/d". A last component without a slash after it is not tried.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        struct stat state{};
        if (::stat(fileSystemName(prefix).c_str(), &state) != 0)
            return std::nullopt;
        if (S_ISDIR(state.st_mode))
            continue;
        if (!S_ISREG(state.st_mode))
            return std::nullopt;
        std::shared_ptr<DiscImage> image = cache().imageAt(prefix, state);
        if (!image)
            return std::nullopt;
        return PlaceInImage{std::move(image), prefix, path.substr(slash + 1)};
    }
    return std::nullopt;
}

bool pathExists(const std::string& path)
{
    // fileSystemName would raise Error for a NUL, and the call below is outside the try.
    if (path.find('\0') != std::string::npos)
        return false;
    struct stat state{};
    if (::stat(fileSystemName(path).c_str(), &state) == 0)
        return true;
    // The system gives ENOTDIR when a path goes on past a file, the only case in which an image
    // can hold the rest.
    if (errno != ENOTDIR)
        return false;
    try {
        const std::optional<PlaceInImage> place = placeInImage(path);
        const std::optional<ImageEntry> entry = place ? place->image->find(place->inner, place->inner.size())
                                                      : std::nullopt;
        if (entry)
            place->image->vet(*entry);
        return entry.has_value();
    } catch (const Error&) {
        return false;
    }
}

bool holdsDiscImage(const std::string& path)
{
    const int fd = openRegularFile(fileSystemName(path), O_RDONLY);
    if (fd < 0)
        return false;
    const bool holds = DiscImage::holdsVolume(fd);
    ::close(fd);
    return holds;
}

std::optional<PlaceInImage> folderInImage(const std::string& path)
{
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    // placeInImage needs more path after the image, so a path naming the image itself is tried
    // here.
    if (std::shared_ptr<DiscImage> image = discImageAt(bare))
        return PlaceInImage{std::move(image), bare, ""};
    std::optional<PlaceInImage> place = placeInImage(bare);
    if (!place)
        return std::nullopt;
    const std::optional<ImageEntry> entry = place->image->find(place->inner, place->inner.size());
    if (!entry || !entry->folder)
        return std::nullopt;
    return place;
}
