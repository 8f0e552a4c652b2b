#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/files/ImageRecords.h"

// An ISO 9660 disc image read as a folder tree: libiso9660 reads its volume descriptors, and its folders
// are read one at a time, each from its own blocks when a path first goes through it, and kept; a file's
// bytes are read straight from its extent.
//
// What a damaged image cannot do, whatever its bytes say:
// 1. make a folder be read whose extent lies outside the image or is larger than kMaxFolderBytes;
// 2. make a walk go round: a folder whose extent is one of its own ancestors' is damage;
// 3. make a file be read beyond the image's end: such a file is damage when it is opened;
// 4. keep more than kMaxKeptEntries entries in memory: past that the kept folders are read anew;
// 5. make a record be read beyond its block, a name beyond its record, or Rock Ridge's continuation areas
//    beyond the image or round in a loop.
// Damage raises Error with the program's words and the image's path.

class ImageFolder;

class DiscImage {
public:
    static constexpr uint32_t kBlockSize = 2048;
    static constexpr uint32_t kMaxFolderBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxKeptEntries = 1 << 18;

    // Whether the bytes at the image's volume descriptor say ISO 9660.
    static bool holdsVolume(int fd);
    // Reads the volume descriptors and the root folder of the image open as fd, which it keeps and closes.
    // path is the image's 8-bit path, for the errors' texts. Error when the image is damaged.
    DiscImage(int fd, std::string path, off_t fileSize);
    ~DiscImage();
    DiscImage(const DiscImage&) = delete;
    DiscImage& operator=(const DiscImage&) = delete;

    // The entry that inner names ("a/b/c", "" for the root folder): each component that ends within its
    // first exactLength bytes as spelt, the others by the letter-case rule of FolderListing. nullopt when a
    // component matches nothing; spelled, when given, gets inner as the image spells it.
    std::optional<ImageEntry> find(std::string_view inner, size_t exactLength, std::string* spelled = nullptr);
    // The entries of the folder that inner names exactly, by name; nullopt when it names no folder.
    std::optional<std::vector<ImageEntry>> folderEntries(std::string_view inner);
    // Raises the image's damage when the entry's extent does not lie inside the image, or a folder's is
    // larger than kMaxFolderBytes.
    void vet(const ImageEntry& entry) const;
    // Reads up to size bytes of the file at offset at of its content; -1 with errno set on a failure.
    ssize_t read(const ImageEntry& file, uint64_t at, char* into, size_t size) const;

    const std::string& path() const { return path_; }

private:
    // Where a walk from the root has come: the entry, the extents of the folders on the way.
    struct Walk {
        ImageEntry entry;
        std::vector<uint32_t> ancestors;
        bool found = false;
    };

    [[noreturn]] void damaged() const;
    // The root folder of the best name set, and which set that is, by the volume descriptors.
    void readVolume();
    // The bytes of the image at at; false when they lie beyond its end or cannot be read.
    bool readBytes(uint64_t at, size_t size, std::string& into) const;
    std::string folderBlocks(const ImageEntry& folder) const;
    Walk walk(std::string_view inner, size_t exactLength, std::string* spelled);
    std::shared_ptr<const ImageFolder> folderOf(const Walk& walk);
    std::shared_ptr<const ImageFolder> readFolder(const ImageEntry& folder) const;

    int fd_;
    std::string path_;
    uint64_t fileSize_;
    ImageNaming naming_;
    ImageEntry root_;
    std::mutex mutex_;                                                // the kept folders
    std::map<uint32_t, std::shared_ptr<const ImageFolder>> folders_;  // by extent
    size_t keptEntries_ = 0;
};
