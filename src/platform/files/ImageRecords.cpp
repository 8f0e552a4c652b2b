#include "platform/files/ImageRecords.h"

#include <algorithm>
#include <cdio/bytesex.h>
#include <cdio/iso9660.h>
#include <cstring>

#include "platform/files/Cp1251Utf8.h"

namespace {

// Where a directory record keeps its fields: its extent and size (both byte orders), flags, and its name
// after the name's length.
constexpr size_t kExtentAt = 2;
constexpr size_t kSizeAt = 10;
constexpr size_t kFlagsAt = 25;
constexpr size_t kNameLengthAt = 32;
constexpr size_t kNameAt = 33;
// A continuation area lies inside one block; a chain of them longer than this goes round.
constexpr int kMaxContinuations = 8;
// Rock Ridge's name flags for an entry that names the folder itself or its parent.
constexpr unsigned char kNamesCurrent = 0x02;
constexpr unsigned char kNamesParent = 0x04;

unsigned char byteAt(std::string_view bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }

uint32_t both733At(std::string_view bytes, size_t at)
{
    uint64_t field = 0;
    std::memcpy(&field, bytes.data() + at, sizeof field);
    return from_733(field);
}

// The names of ISO 9660 and Joliet carry a version (";1"), and one without an extension a dot before it.
std::string withoutVersion(std::string name)
{
    const size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos && name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
        name.erase(semicolon);
    if (name.size() > 1 && name.back() == '.')
        name.pop_back();
    return name;
}

// Joliet's UCS-2, big-endian, as UTF-8; a character outside UCS-2 becomes one that no 8-bit name holds.
std::string utf8FromUcs2(std::string_view recorded)
{
    std::string name;
    for (size_t at = 0; at + 1 < recorded.size(); at += 2)
        appendUtf8(name, uint32_t{byteAt(recorded, at)} << 8 | byteAt(recorded, at + 1));
    if (recorded.size() % 2 != 0)
        appendUtf8(name, 0);
    return name;
}

// The Rock Ridge name that a record's system use entries give, following the continuation areas they
// lead to; empty when they give none. False when a continuation lies outside the image or goes round.
bool rockRidgeName(std::string_view area, const ImageBytesRead& read, std::string& name)
{
    std::string continuation;
    for (int continuations = 0;; ++continuations) {
        std::optional<std::pair<uint64_t, size_t>> next;
        for (size_t at = 0; at + 4 <= area.size();) {
            const size_t length = byteAt(area, at + 2);
            if (length < 4 || at + length > area.size())
                break;  // the area's padding
            const std::string_view entry = area.substr(at, length);
            at += length;
            if (entry.starts_with("NM") && length >= 5) {
                const unsigned char flags = byteAt(entry, 4);
                if (flags & (kNamesCurrent | kNamesParent))
                    name = flags & kNamesCurrent ? "." : "..";
                else
                    name.append(entry.substr(5));  // a long name's parts follow in order
            } else if (entry.starts_with("CE") && length >= 28) {
                const uint32_t offset = both733At(entry, 12);
                const uint32_t size = both733At(entry, 20);
                if (uint64_t{offset} + size > ISO_BLOCKSIZE)
                    return false;
                next.emplace(uint64_t{both733At(entry, 4)} * ISO_BLOCKSIZE + offset, size);
            } else if (entry.starts_with("ST")) {
                break;
            }
        }
        if (!next)
            return true;
        std::string nextArea;
        if (continuations == kMaxContinuations || !read(next->first, next->second, nextArea))
            return false;
        continuation = std::move(nextArea);
        area = continuation;
    }
}

// The name of a record in the naming's set, as UTF-8; false when its system use entries are damaged.
bool nameOf(std::string_view record, const ImageNaming& naming, const ImageBytesRead& read, std::string& name)
{
    const size_t nameLength = byteAt(record, kNameLengthAt);
    const std::string_view recorded = record.substr(kNameAt, nameLength);
    if (naming.set == ImageNaming::Set::rockRidge) {
        // The system use area starts on an even byte after the name.
        const size_t systemUseAt = kNameAt + nameLength + (nameLength % 2 == 0 ? 1 : 0) + naming.systemUseSkip;
        name.clear();
        if (systemUseAt < record.size() && !rockRidgeName(record.substr(systemUseAt), read, name))
            return false;
        if (!name.empty())
            return true;
    }
    name = withoutVersion(naming.set == ImageNaming::Set::joliet ? utf8FromUcs2(recorded) : std::string(recorded));
    return true;
}

}  // namespace

std::optional<size_t> rockRidgeSkip(std::string_view rootBlocks)
{
    // The root's first record names the folder itself with one byte; its system use area starts at 34.
    constexpr size_t kSystemUseAt = kNameAt + 1;
    if (rootBlocks.size() < kSystemUseAt + 7 || byteAt(rootBlocks, 0) < kSystemUseAt + 7)
        return std::nullopt;
    const std::string_view entry = rootBlocks.substr(kSystemUseAt, 7);
    if (!entry.starts_with("SP") || byteAt(entry, 2) < 7 || byteAt(entry, 4) != 0xBE || byteAt(entry, 5) != 0xEF)
        return std::nullopt;
    return byteAt(entry, 6);
}

std::optional<std::vector<ImageEntry>> folderRecords(std::string_view blocks, const ImageNaming& naming,
                                                     const ImageBytesRead& read)
{
    std::vector<ImageEntry> entries;
    bool inSeveralExtents = false;
    std::string name;
    for (size_t at = 0; at < blocks.size();) {
        const size_t blockEnd = std::min(blocks.size(), (at / ISO_BLOCKSIZE + 1) * ISO_BLOCKSIZE);
        const size_t length = byteAt(blocks, at);
        if (length == 0) {
            at = blockEnd;
            continue;
        }
        if (length <= kNameAt || at + length > blockEnd || kNameAt + byteAt(blocks, at + kNameLengthAt) > length)
            return std::nullopt;
        const std::string_view record = blocks.substr(at, length);
        at += length;
        const unsigned char flags = byteAt(record, kFlagsAt);
        // Every extent of such a file but the last says that more follow.
        if ((flags & ISO_MULTIEXTENT) || inSeveralExtents) {
            inSeveralExtents = (flags & ISO_MULTIEXTENT) != 0;
            continue;
        }
        // The folder itself and its parent; a file's associated file (its other fork) under its name.
        if ((flags & ISO_ASSOCIATED) || (byteAt(record, kNameLengthAt) == 1 && byteAt(record, kNameAt) <= 1))
            continue;
        if (!nameOf(record, naming, read, name))
            return std::nullopt;
        std::string component;
        if (!ansiFromUtf8(name, component) || component.empty() ||
            component.find_first_of(std::string_view("/\0", 2)) != std::string::npos || component == "." ||
            component == "..")
            continue;
        entries.push_back({std::move(component), (flags & ISO_DIRECTORY) != 0, both733At(record, kExtentAt),
                           both733At(record, kSizeAt)});
    }
    return entries;
}
