/*
 * Builds ISO 9660 folder blocks byte by byte and checks what folderRecords and rockRidgeSkip make
 * of them. record() lays out one directory record, whose system use area is filled by entry(),
 * nameEntry() and continuationEntry(); folder() joins records into whole blocks. Areas stands for
 * the rest of the image and serves the bytes that continuation entries point to. A damaged folder
 * must give nullopt, while names that no path can hold are merely left out.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/Cp1251.h"
#include "platform/files/ImageRecords.h"

namespace {

constexpr size_t kBlock = 2048;
// Bits of a record's flags byte, which record() stores at offset 25.
constexpr unsigned char kFolder = 0x02, kAssociated = 0x04, kMoreExtents = 0x80;

std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

// Writes the number twice in eight bytes, lowest byte first and then highest first: 40 puts 0x28
// at the first and the last of them.
void put733(std::string& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i));
        bytes[at + 7 - i] = static_cast<char>(value >> (8 * i));
    }
}

// A directory record as the tools write it: the name padded to an even offset, then the system use area.
std::string record(const std::string& name, unsigned char flags = 0, const std::string& systemUse = "",
                   uint32_t extent = 40, uint32_t size = 100)
{
    std::string bytes(33, '\0');
    bytes += name;
    // The fixed part has 33 bytes, so an odd name length already ends on an even offset: "PUB"
    // gives 36, while an eight-letter name gives 41 and needs the zero.
    if (name.size() % 2 == 0)
        bytes += '\0';
    bytes += systemUse;
    // Set once the name, padding and system use area are in, as it counts them all. It is a single
    // byte, so a record can have at most 255.
    bytes[0] = static_cast<char>(bytes.size());
    put733(bytes, 2, extent);
    put733(bytes, 10, size);
    bytes[25] = static_cast<char>(flags);
    bytes[32] = static_cast<char>(name.size());
    return bytes;
}

// The length byte counts the four header bytes too: an NM entry with its flags byte and "long" has
// 4 + 5 = 9. The '\1' is the entry's version.
std::string entry(const char* signature, const std::string& data)
{
    return std::string(signature, 2) + static_cast<char>(4 + data.size()) + '\1' + data;
}

// The flags byte comes before the text: 1 says that the name goes on in the next NM entry, 2 that
// it stands for the folder itself.
std::string nameEntry(const std::string& part, unsigned char flags = 0)
{
    return entry("NM", static_cast<char>(flags) + part);
}

// A continuation entry: the area's block, offset and length.
std::string continuationEntry(uint32_t block, uint32_t offset, uint32_t length)
{
    std::string data(24, '\0');
    put733(data, 0, block);
    put733(data, 8, offset);
    put733(data, 16, length);
    return entry("CE", data);
}

// Joliet stores the high byte first, so U+0421 becomes 04 21.
std::string ucs2(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text)
        bytes.append({static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)});
    return bytes;
}

// The records of a folder, its own and its parent's first; the rest of its block zeros.
std::string folder(const std::vector<std::string>& records)
{
    std::string blocks = record(std::string(1, '\0'), kFolder) + record(std::string(1, '\1'), kFolder);
    for (const std::string& r : records)
        blocks += r;
    // Rounds up to whole blocks: the two leading records take 34 bytes each, and those 68 bytes
    // alone grow to 2048.
    blocks.resize((blocks.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return blocks;
}

// An image of the areas that continuation entries lead to, by their offset in it.
class Areas {
public:
    void put(uint64_t at, const std::string& bytes) { areas_[at] = bytes; }

    ImageBytesRead reader() const
    {
        // The function refers to this object, which must outlive its use. It finds an area only by
        // the exact offset it was put at, and refuses to read more than the area holds, as if the
        // image ended there.
        return [this](uint64_t at, size_t size, std::string& into) {
            const auto area = areas_.find(at);
            if (area == areas_.end() || size > area->second.size())
                return false;
            into = area->second.substr(0, size);
            return true;
        };
    }

private:
    std::map<uint64_t, std::string> areas_;
};

// A nullopt becomes an empty list here, so the test of damaged folders compares the result itself.
std::vector<std::string> namesOf(const std::optional<std::vector<ImageEntry>>& entries)
{
    std::vector<std::string> names;
    for (const ImageEntry& e : entries.value_or(std::vector<ImageEntry>{}))
        names.push_back(e.name);
    return names;
}

const ImageNaming kPlain{ImageNaming::Set::plain, 0};
const ImageNaming kJoliet{ImageNaming::Set::joliet, 0};
const ImageNaming kRockRidge{ImageNaming::Set::rockRidge, 0};

TEST(ImageRecordsTest, NamesFollowTheirSetAndWhatNoPathCanHoldIsLeftOut)
{
    Areas areas;
    const std::string rest = nameEntry("ation.htm");
    // Byte 102500, where the continuation entry with block 50 and offset 100 leads.
    areas.put(50 * kBlock + 100, rest);
    struct Case {
        const char* what;
        ImageNaming naming;
        std::vector<std::string> records;
        std::vector<std::string> names;
    };
    // In the case of several extents, all three BIG.AVI records go, also the last, which lacks the
    // flag but ends the same file. Of the two FORK.HTM records only the associated one goes. In
    // the last case the folder ends before the flagged file does, which is no damage: A.HTM stays.
    const std::vector<Case> cases = {
        {"ISO 9660 names lose their version and a bare dot",
         kPlain,
         {record("LEFT.HTM;1"), record("README.;1"), record("PUB", kFolder)},
         {"LEFT.HTM", "README", "PUB"}},
        {"Joliet names are UCS-2", kJoliet, {record(ucs2(u"Статья.htm;1"))}, {ansi("Статья.htm")}},
        {"a Joliet name outside windows-1251", kJoliet, {record(ucs2(u"\u4e2d.htm")), record(ucs2(u"a"))}, {"a"}},
        {"Rock Ridge names as written, in parts, else the ISO 9660 name",
         kRockRidge,
         {record("LEFT.HTM;1", 0, nameEntry("left.htm;1")),
          record("LONGNA~1.HTM;1", 0,
                 entry("PX", std::string(32, '\0')) + nameEntry("long", 1) + nameEntry("name.htm")),
          record("NEWS.HTM;1")},
         {"left.htm;1", "longname.htm", "NEWS.HTM"}},
        {"a Rock Ridge name goes on in its continuation area",
         kRockRidge,
         {record("CONTINU.HTM;1", 0,
                 nameEntry("continu", 1) + continuationEntry(50, 100, static_cast<uint32_t>(rest.size())))},
         {"continuation.htm"}},
        {"the folder itself, its parent and names no component can be",
         kRockRidge,
         {record("A;1", 0, nameEntry("", 0x02)), record("B;1", 0, nameEntry("a/b")), record("C;1", 0, nameEntry("..")),
          record("D;1", 0, nameEntry(std::string("d\0e", 3)))},
         {}},
        {"a file in several extents and an associated file",
         kPlain,
         {record("BIG.AVI;1", kMoreExtents), record("BIG.AVI;1", kMoreExtents), record("BIG.AVI;1"),
          record("FORK.HTM;1", kAssociated), record("FORK.HTM;1")},
         {"FORK.HTM"}},
        {"a folder that ends while a file's extents go on",
         kPlain,
         {record("A.HTM;1"), record("", kMoreExtents)},
         {"A.HTM"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(folderRecords(folder(c.records), c.naming, areas.reader())), c.names) << c.what;
}

TEST(ImageRecordsTest, EntriesTellTheirKindExtentAndSize)
{
    const auto entries = folderRecords(folder({record("PUB", kFolder, "", 77, 4096), record("A.HTM;1", 0, "", 78, 5)}),
                                       kPlain, Areas().reader());
    ASSERT_EQ(namesOf(entries), (std::vector<std::string>{"PUB", "A.HTM"}));
    EXPECT_TRUE((*entries)[0].folder);
    EXPECT_EQ((*entries)[0].extent, 77u);
    EXPECT_EQ((*entries)[0].size, 4096u);
    EXPECT_FALSE((*entries)[1].folder);
    EXPECT_EQ((*entries)[1].extent, 78u);
    EXPECT_EQ((*entries)[1].size, 5u);
}

TEST(ImageRecordsTest, DamagedRecordsMakeTheFolderDamaged)
{
    Areas areas;
    const std::string loop = continuationEntry(60, 0, 28);
    // The entry is 28 bytes long and describes 28 bytes at the start of block 60, which is where
    // it lies itself, so following it leads back to it without end.
    areas.put(60 * kBlock, loop);
    std::string overrun = folder({record("A.HTM;1")});
    // The folder's own and its parent's record take 68 bytes, so this is offset 32 of the third
    // record. It claims a name of 127 bytes in a record of 40.
    overrun[68 + 32] = '\x7F';  // the name's length past the record's end
    // Records up to 10 bytes before the block's end, then one from that block into the next.
    std::string across = folder({}).substr(0, 68);
    // Each filler takes 33 + 213 = 246 bytes. Seven bring the 68 bytes to 1790, which leaves 248,
    // few enough for one last record.
    while (kBlock - 10 - across.size() > 255)
        across += record(std::string(213, 'F'));
    // Here the name gets 215 letters; being odd, that adds no padding, and the record ends exactly
    // at 2038.
    across += record(std::string(kBlock - 10 - across.size() - 33, 'G'));
    ASSERT_EQ(across.size(), kBlock - 10);
    // This record has 46 bytes, 10 in the first block and 36 in the second, while ISO 9660 lets no
    // record cross a block's end.
    across += record("ACROSS.HTM;1");
    across.resize(2 * kBlock, '\0');
    struct Case {
        const char* what;
        std::string blocks;
    };
    // Block 99 has no area, so the reader fails there. Offset 2040 with 28 bytes would end at
    // 2068, past the block's 2048.
    const std::vector<Case> cases = {
        {"a name beyond its record", overrun},
        {"a record across its block's end", across},
        {"a continuation outside the image", folder({record("A;1", 0, continuationEntry(99, 0, 10))})},
        {"a continuation beyond its block", folder({record("A;1", 0, continuationEntry(60, 2040, 28))})},
        {"continuations that go round", folder({record("A;1", 0, loop)})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderRecords(c.blocks, kRockRidge, areas.reader()), std::nullopt) << c.what;
}

TEST(ImageRecordsTest, TheRootsFirstRecordTellsOfRockRidge)
{
    const std::string sharing = entry("SP", "\xBE\xEF\x02");
    // The skip is the byte after the two check bytes BE EF. With BE EE in their place, or with no
    // SP entry at all, the image does not count as Rock Ridge.
    EXPECT_EQ(rockRidgeSkip(record(std::string(1, '\0'), kFolder, sharing)), std::optional<size_t>(2));
    EXPECT_EQ(rockRidgeSkip(record(std::string(1, '\0'), kFolder, entry("SP", std::string("\xBE\xEE\x00", 3)))),
              std::nullopt);
    EXPECT_EQ(rockRidgeSkip(record(std::string(1, '\0'), kFolder)), std::nullopt);
    // Each record's entries then start past the skipped bytes.
    const auto entries = folderRecords(folder({record("A;1", 0, "xx" + nameEntry("after.htm"))}),
                                       {ImageNaming::Set::rockRidge, 2}, Areas().reader());
    // Without the skip of 2, the "xx" would be taken for an entry's signature.
    EXPECT_EQ(namesOf(entries), std::vector<std::string>{"after.htm"});
}

}  // namespace
