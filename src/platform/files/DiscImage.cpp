/*
 * Opens an ISO 9660 image, settles which tree and which kind of names to use, then resolves paths
 * one folder at a time. The library serves only the opening; folder records and file bytes are
 * read straight from the descriptor. Folders read are kept by their extent, and a mutex guards
 * that store during lookups. Extents and sizes come from the image itself, so they are checked
 * against the file's size before a folder is read.
 */
#include "platform/files/DiscImage.h"

#include <algorithm>
#include <cdio/bytesex.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/files/Cp1251Utf8.h"
#include "platform/files/Error.h"
#include "platform/files/FolderListing.h"

// A folder's entries by name, each name once, and the letter-case rule over them.
class ImageFolder {
public:
    // listing_ is built from the sorted entries_, so entries_ has to stay declared before it.
    explicit ImageFolder(std::vector<ImageEntry> entries)
        : entries_(byName(std::move(entries))), listing_(namesOf(entries_))
    {
    }

    const std::vector<ImageEntry>& entries() const { return entries_; }

    // The letter-case rule only turns the name into one that exists; the binary search then finds
    // its entry. With exactly set the rule is skipped. The pointer lives as long as this folder
    // does.
    const ImageEntry* match(std::string_view name, bool exactly) const
    {
        const std::string* found = exactly ? nullptr : listing_.match(name);
        const std::string_view wanted = found ? std::string_view(*found) : name;
        const auto entry = std::lower_bound(entries_.begin(), entries_.end(), wanted,
                                            [](const ImageEntry& e, std::string_view n) { return e.name < n; });
        return entry != entries_.end() && entry->name == wanted ? &*entry : nullptr;
    }

private:
    // Sorted by name, the first of a name kept: the one the library finds by that name.
    static std::vector<ImageEntry> byName(std::vector<ImageEntry> entries)
    {
        // The sort must be stable: among equal names it keeps the order of the records, and unique
        // then leaves the first.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ImageEntry& a, const ImageEntry& b) { return a.name < b.name; });
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [](const ImageEntry& a, const ImageEntry& b) { return a.name == b.name; }),
                      entries.end());
        return entries;
    }

    static std::vector<std::string> namesOf(const std::vector<ImageEntry>& entries)
    {
        std::vector<std::string> names;
        names.reserve(entries.size());
        for (const ImageEntry& entry : entries)
            names.push_back(entry.name);
        return names;
    }

    std::vector<ImageEntry> entries_;  // by name
    FolderListing listing_;
};

namespace {

constexpr off_t kVolumeDescriptorAt = 16 * DiscImage::kBlockSize;

// The library reports what it makes of a damaged image on the standard error; the image's errors are ours
// to tell.
void quietLibrary()
{
    // A static's initializer runs once even with several threads, and the handler it sets holds
    // for the whole process.
    static const bool quiet = [] {
        cdio_log_set_handler([](cdio_log_level_t, const char*) {});
        return true;
    }();
    (void)quiet;
}

std::string ansi(std::string_view utf8)
{
    std::string text;
    ansiFromUtf8(utf8, text);
    return text;
}

ImageEntry folderAt(const iso9660_dir_t& record) { return {"", true, from_733(record.extent), from_733(record.size)}; }

}  // namespace

// The descriptor begins with a type byte, hence the + 1 before the identifier. A file too short to
// hold it gives false.
bool DiscImage::holdsVolume(int fd)
{
    char id[5] = {};
    return ::pread(fd, id, sizeof id, kVolumeDescriptorAt + 1) == static_cast<ssize_t>(sizeof id) &&
           std::memcmp(id, "CD001", sizeof id) == 0;
}

// Takes over fd. A constructor that throws gets no destructor call, so the descriptor is closed
// here on failure.
DiscImage::DiscImage(int fd, std::string path, off_t fileSize)
    : fd_(fd), path_(std::move(path)), fileSize_(static_cast<uint64_t>(fileSize))
{
    try {
        readVolume();
        // The first look reads the root folder, so that a damaged one is told at once.
        const std::lock_guard lock(mutex_);
        folderOf(Walk{root_, {}});
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

DiscImage::~DiscImage() { ::close(fd_); }

// Rock Ridge names are preferred, then Joliet; with neither, the primary root and the initial
// naming_ stay.
void DiscImage::readVolume()
{
    quietLibrary();
    // The library opens a file by its name; this name is the very file open here, whatever is renamed.
    const std::string source = "/proc/self/fd/" + std::to_string(fd_);
    const std::unique_ptr<iso9660_t, decltype(&iso9660_close)> volume(
        iso9660_open_ext(source.c_str(), ISO_EXTENSION_JOLIET), iso9660_close);
    iso9660_pvd_t primary{};
    if (!volume || !iso9660_ifs_read_pvd(volume.get(), &primary))
        damaged();
    // Rock Ridge names lie in the primary tree, which its root's first record tells of.
    root_ = folderAt(primary.root_directory_record);
    // Checked before folderBlocks, which allocates as many bytes as the record claims.
    vet(root_);
    if (const std::optional<size_t> skip = rockRidgeSkip(folderBlocks(root_))) {
        naming_ = {ImageNaming::Set::rockRidge, *skip};
        return;
    }
    if (iso9660_ifs_get_joliet_level(volume.get()) == 0)
        return;
    // As the volume was opened with the Joliet extension, this gives the root of the Joliet tree.
    // The library allocates the result, so its values are copied before it is freed.
    iso9660_stat_t* joliet = iso9660_ifs_stat(volume.get(), "/");
    if (!joliet)
        damaged();
    root_ = {"", true, static_cast<uint32_t>(joliet->lsn), joliet->size};
    iso9660_stat_free(joliet);
    naming_ = {ImageNaming::Set::joliet, 0};
    vet(root_);
}

void DiscImage::damaged() const { throw Error(ansi("Образ диска ") + path_ + ansi(" повреждён")); }

// The product is taken in 64 bits, since a large extent times the block size would overflow 32.
// Folders have a limit of their own because they are read into memory whole.
void DiscImage::vet(const ImageEntry& entry) const
{
    const uint64_t end = uint64_t{entry.extent} * kBlockSize + entry.size;
    if (end > fileSize_ || (entry.folder && entry.size > kMaxFolderBytes))
        damaged();
}

bool DiscImage::readBytes(uint64_t at, size_t size, std::string& into) const
{
    // Written as a subtraction because at + size could wrap round and pass.
    if (at > fileSize_ || size > fileSize_ - at)
        return false;
    into.assign(size, '\0');
    for (size_t done = 0; done < size;) {
        const ssize_t got = ::pread(fd_, into.data() + done, size - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero here means that the file ended before the size noted at opening; it counts as a
        // failure like any other.
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

std::string DiscImage::folderBlocks(const ImageEntry& folder) const
{
    std::string blocks;
    if (!readBytes(uint64_t{folder.extent} * kBlockSize, folder.size, blocks))
        damaged();
    return blocks;
}

std::shared_ptr<const ImageFolder> DiscImage::readFolder(const ImageEntry& folder) const
{
    const ImageBytesRead read = [this](uint64_t at, size_t size, std::string& into) {
        return readBytes(at, size, into);
    };
    std::optional<std::vector<ImageEntry>> entries = folderRecords(folderBlocks(folder), naming_, read);
    if (!entries)
        damaged();
    return std::make_shared<ImageFolder>(std::move(*entries));
}

// The caller holds mutex_. A folder that is its own ancestor is refused before the kept folders
// are consulted, or a loop would be followed for as long as the path goes on: with extents 20, 30,
// 20 the third step finds 20 among the ancestors and throws.
std::shared_ptr<const ImageFolder> DiscImage::folderOf(const Walk& walk)
{
    const ImageEntry& folder = walk.entry;
    if (std::find(walk.ancestors.begin(), walk.ancestors.end(), folder.extent) != walk.ancestors.end())
        damaged();
    if (const auto kept = folders_.find(folder.extent); kept != folders_.end())
        return kept->second;
    vet(folder);
    std::shared_ptr<const ImageFolder> read = readFolder(folder);
    // When the limit would be passed, all kept folders go at once. A folder larger than the limit
    // by itself is still kept, until the next one is read.
    if (keptEntries_ + read->entries().size() > kMaxKeptEntries) {
        folders_.clear();
        keptEntries_ = 0;
    }
    keptEntries_ += read->entries().size();
    folders_.emplace(folder.extent, read);
    return read;
}

// Components that end within exactLength must match as spelt: in "AB/cd" with 3, "AB" ends at 2
// and is exact, while "cd" ends at 5 and may differ in case. A default Walk, with found false,
// tells of no match; spelled then holds the part matched so far.
DiscImage::Walk DiscImage::walk(std::string_view inner, size_t exactLength, std::string* spelled)
{
    Walk walk{root_, {}};
    if (spelled)
        spelled->clear();
    for (size_t at = 0; at < inner.size();) {
        const size_t end = std::min(inner.find('/', at), inner.size());
        const std::string_view component = inner.substr(at, end - at);
        at = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (!walk.entry.folder)
            return {};
        // The entry belongs to a folder held by folders_, which the next folderOf may clear, so it
        // is copied into the walk in this same round.
        const ImageEntry* next = folderOf(walk)->match(component, end <= exactLength);
        if (!next)
            return {};
        // The extent is noted before the entry is replaced, so ancestors never includes the
        // current folder.
        walk.ancestors.push_back(walk.entry.extent);
        walk.entry = *next;
        if (spelled)
            spelled->append(spelled->empty() ? "" : "/").append(next->name);
    }
    // A final slash makes no component of its own, so it is put back here.
    if (spelled && inner.ends_with('/'))
        spelled->push_back('/');
    walk.found = true;
    return walk;
}
// The entry is returned as a copy and stays usable after the lock is released. An empty path gives
// the root.
std::optional<ImageEntry> DiscImage::find(std::string_view inner, size_t exactLength, std::string* spelled)
{
    const std::lock_guard lock(mutex_);
    Walk found = walk(inner, exactLength, spelled);
    return found.found ? std::optional<ImageEntry>(found.entry) : std::nullopt;
}

// With the whole length as exactLength every component must match as spelt. A path to a file gives
// nullopt, as a missing one does.
std::optional<std::vector<ImageEntry>> DiscImage::folderEntries(std::string_view inner)
{
    const std::lock_guard lock(mutex_);
    const Walk found = walk(inner, inner.size(), nullptr);
    if (!found.found || !found.entry.folder)
        return std::nullopt;
    return folderOf(found)->entries();
}

// Takes no lock: pread carries its own offset and nothing shared is changed. It gives 0 at or past
// the file's end, may give fewer bytes than asked, and returns -1 with errno set on failure.
ssize_t DiscImage::read(const ImageEntry& file, uint64_t at, char* into, size_t size) const
{
    if (at >= file.size)
        return 0;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, file.size - at));
    ssize_t got = -1;
    do
        got = ::pread(fd_, into, wanted, static_cast<off_t>(uint64_t{file.extent} * kBlockSize + at));
    while (got < 0 && errno == EINTR);
    return got;
}
