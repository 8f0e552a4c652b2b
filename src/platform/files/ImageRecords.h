#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The directory records of an ISO 9660 folder, read from its blocks into entries once, so that a path
// is looked up among kept folders rather than walked by the image's reader from the root each time.

// One entry of a folder of the image.
struct ImageEntry {
    std::string name;  // 8-bit, in the image's best name set
    bool folder = false;
    uint32_t extent = 0;  // its first block
    uint32_t size = 0;
};

// Which of an image's names a folder's records give.
struct ImageNaming {
    enum class Set { rockRidge, joliet, plain };
    Set set = Set::plain;
    size_t systemUseSkip = 0;  // Rock Ridge: bytes before each record's system use entries
};

// Reads size bytes of the image at offset at into into; false when they lie beyond the image or cannot
// be read.
using ImageBytesRead = std::function<bool(uint64_t at, size_t size, std::string& into)>;

// The bytes skipped before the Rock Ridge entries of each record when the root folder's first record
// says that the image holds them; nullopt when it holds none.
std::optional<size_t> rockRidgeSkip(std::string_view rootBlocks);

// The entries of a folder from its blocks, in their order: those whose names cannot be a component of an
// 8-bit path are left out, and so are files recorded in several extents (larger than 4 GiB). nullopt
// when a record overruns its block, a name its record, or a continuation of Rock Ridge entries lies
// outside the image or goes round.
std::optional<std::vector<ImageEntry>> folderRecords(std::string_view blocks, const ImageNaming& naming,
                                                     const ImageBytesRead& read);
