#include "platform/files/DiscImage.h"

#include <algorithm>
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
    explicit ImageFolder(std::vector<ImageEntry> entries) : entries_(byName(std::move(entries))), listing_(namesOf(entries_)) {}

    const std::vector<ImageEntry>& entries() const { return entries_; }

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
        std::stable_sort(entries.begin(), entries.end(), [](const ImageEntry& a, const ImageEntry& b) { return a.name < b.name; });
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

struct DiscImage::Library {
    int fd = -1;
    iso9660_t* iso = nullptr;

    ~Library()
    {
        if (iso)
            iso9660_close(iso);
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

constexpr off_t kVolumeDescriptorAt = 16 * DiscImage::kBlockSize;

// The library reports what it makes of a damaged image on the standard error; the image's errors are ours
// to tell.
void quietLibrary()
{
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

// The names of ISO 9660 and Joliet carry a version (";1"), and one without an extension a dot before it.
std::string withoutVersion(std::string name)
{
    const size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos &&
        name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
        name.erase(semicolon);
    if (name.size() > 1 && name.back() == '.')
        name.pop_back();
    return name;
}

struct Listed {
    std::vector<ImageEntry> entries;
    bool rockRidge = false;
};

// The entries the library reads of the folder at libraryPath; nullopt when it cannot read it. A name that
// cannot be a component of an 8-bit path is left out.
std::optional<Listed> listFolder(iso9660_t* iso, const std::string& libraryPath, bool versioned)
{
    CdioISO9660FileList_t* list = iso9660_ifs_readdir(iso, libraryPath.c_str());
    if (!list)
        return std::nullopt;
    Listed listed;
    CdioListNode_t* node = nullptr;
    _CDIO_LIST_FOREACH (node, list) {
        const auto* stat = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(node));
        listed.rockRidge = listed.rockRidge || stat->rr.b3_rock == yep;
        const std::string recorded = stat->filename;
        if (recorded.empty() || recorded == "." || recorded == "..")
            continue;
        std::string name;
        if (!ansiFromUtf8(versioned ? withoutVersion(recorded) : recorded, name) || name.empty() ||
            name.find('/') != std::string::npos || name == "." || name == "..")
            continue;
        listed.entries.push_back({std::move(name), recorded, stat->type == iso9660_stat_s::_STAT_DIR,
                                  static_cast<uint32_t>(stat->lsn), stat->size});
    }
    iso9660_filelist_free(list);
    return listed;
}

// Whether every directory record of a folder's blocks lies inside its block and its name inside the
// record. The library takes a record's name by the name's own length, wherever the record ends.
bool recordsLieInTheirBlocks(std::string_view folder)
{
    for (size_t at = 0; at < folder.size();) {
        const size_t blockEnd = std::min(folder.size(), (at / DiscImage::kBlockSize + 1) * DiscImage::kBlockSize);
        const auto length = static_cast<unsigned char>(folder[at]);
        if (length == 0) {
            at = blockEnd;
            continue;
        }
        constexpr size_t kNameAt = 33;
        if (length <= kNameAt || at + length > blockEnd || kNameAt + static_cast<unsigned char>(folder[at + kNameAt - 1]) > length)
            return false;
        at += length;
    }
    return true;
}

}  // namespace

bool DiscImage::holdsVolume(int fd)
{
    char id[5] = {};
    return ::pread(fd, id, sizeof id, kVolumeDescriptorAt + 1) == static_cast<ssize_t>(sizeof id) &&
           std::memcmp(id, "CD001", sizeof id) == 0;
}

DiscImage::DiscImage(int fd, std::string path, off_t fileSize)
    : path_(std::move(path)), fileSize_(static_cast<uint64_t>(fileSize)), library_(std::make_unique<Library>())
{
    library_->fd = fd;
    quietLibrary();
    // The library opens a file by its name; this name is the very file open here, whatever is renamed.
    const std::string source = "/proc/self/fd/" + std::to_string(fd);
    // Rock Ridge names lie in the primary tree, which the library reads only without Joliet.
    library_->iso = iso9660_open_ext(source.c_str(), ISO_EXTENSION_ROCK_RIDGE);
    if (!library_->iso)
        damaged();
    root_ = rootFolder();
    std::optional<Listed> primary = recordsAreSound(root_) ? listFolder(library_->iso, "/", false) : std::nullopt;
    if (!primary)
        damaged();
    names_ = Names::rockRidge;
    if (!primary->rockRidge) {
        names_ = Names::plain;
        if (iso9660_t* joliet = iso9660_open_ext(source.c_str(), ISO_EXTENSION_JOLIET)) {
            if (iso9660_ifs_get_joliet_level(joliet) == 0) {
                iso9660_close(joliet);
            } else {
                iso9660_close(library_->iso);
                library_->iso = joliet;
                names_ = Names::joliet;
                root_ = rootFolder();
            }
        }
    }
    // The first look reads the root folder, so that a damaged one is told at once.
    if (names_ == Names::rockRidge) {
        keptEntries_ = primary->entries.size();
        folders_.emplace(root_.extent, std::make_shared<ImageFolder>(std::move(primary->entries)));
    }
    const std::lock_guard lock(mutex_);
    folderOf(Walk{root_, {}, {}});
}

DiscImage::~DiscImage() = default;

ImageEntry DiscImage::rootFolder() const
{
    iso9660_stat_t* root = iso9660_ifs_stat(library_->iso, "/");
    if (!root)
        damaged();
    const ImageEntry entry{"", "", true, static_cast<uint32_t>(root->lsn), root->size};
    iso9660_stat_free(root);
    vet(entry);
    return entry;
}

void DiscImage::damaged() const
{
    throw Error(ansi("Образ диска ") + path_ + ansi(" повреждён"));
}

void DiscImage::vet(const ImageEntry& entry) const
{
    const uint64_t end = uint64_t{entry.extent} * kBlockSize + entry.size;
    if (end > fileSize_ || (entry.folder && entry.size > kMaxFolderBytes))
        damaged();
}

bool DiscImage::recordsAreSound(const ImageEntry& folder) const
{
    std::string blocks((folder.size + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
    ssize_t got = -1;
    do
        got = ::pread(library_->fd, blocks.data(), blocks.size(), static_cast<off_t>(uint64_t{folder.extent} * kBlockSize));
    while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(blocks.size()) && recordsLieInTheirBlocks(blocks);
}

std::shared_ptr<const ImageFolder> DiscImage::readFolder(const ImageEntry& folder, const std::string& libraryPath)
{
    if (!recordsAreSound(folder))
        damaged();
    std::optional<Listed> listed = listFolder(library_->iso, libraryPath, names_ != Names::rockRidge);
    if (!listed)
        damaged();
    return std::make_shared<ImageFolder>(std::move(listed->entries));
}

std::shared_ptr<const ImageFolder> DiscImage::folderOf(const Walk& walk)
{
    const ImageEntry& folder = walk.entry;
    if (std::find(walk.ancestors.begin(), walk.ancestors.end(), folder.extent) != walk.ancestors.end())
        damaged();
    if (const auto kept = folders_.find(folder.extent); kept != folders_.end())
        return kept->second;
    vet(folder);
    std::shared_ptr<const ImageFolder> read = readFolder(folder, walk.libraryPath.empty() ? "/" : walk.libraryPath);
    if (keptEntries_ + read->entries().size() > kMaxKeptEntries) {
        folders_.clear();
        keptEntries_ = 0;
    }
    keptEntries_ += read->entries().size();
    folders_.emplace(folder.extent, read);
    return read;
}

DiscImage::Walk DiscImage::walk(std::string_view inner, size_t exactLength, std::string* spelled)
{
    Walk walk{root_, {}, {}};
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
        const ImageEntry* next = folderOf(walk)->match(component, end <= exactLength);
        if (!next)
            return {};
        walk.ancestors.push_back(walk.entry.extent);
        walk.libraryPath += '/';
        walk.libraryPath += next->recorded;
        walk.entry = *next;
        if (spelled)
            spelled->append(spelled->empty() ? "" : "/").append(next->name);
    }
    if (spelled && inner.ends_with('/'))
        spelled->push_back('/');
    walk.found = true;
    return walk;
}

std::optional<ImageEntry> DiscImage::find(std::string_view inner, size_t exactLength, std::string* spelled)
{
    const std::lock_guard lock(mutex_);
    Walk found = walk(inner, exactLength, spelled);
    return found.found ? std::optional<ImageEntry>(found.entry) : std::nullopt;
}

std::optional<std::vector<ImageEntry>> DiscImage::folderEntries(std::string_view inner)
{
    const std::lock_guard lock(mutex_);
    const Walk found = walk(inner, inner.size(), nullptr);
    if (!found.found || !found.entry.folder)
        return std::nullopt;
    return folderOf(found)->entries();
}

ssize_t DiscImage::read(const ImageEntry& file, uint64_t at, char* into, size_t size) const
{
    if (at >= file.size)
        return 0;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, file.size - at));
    ssize_t got = -1;
    do
        got = ::pread(library_->fd, into, wanted, static_cast<off_t>(uint64_t{file.extent} * kBlockSize + at));
    while (got < 0 && errno == EINTR);
    return got;
}
