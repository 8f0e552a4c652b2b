/*
 * Builds disc images from small folder trees and reads files inside them by paths that go on past
 * the image's own name, such as disc.iso/pelora7/frame/left.htm. The fixture writes the tree and
 * image() packs it with the wanted name sets; pathIgnoringCase then finds a name's stored spelling
 * and ReadableFile reads its bytes. Other tests look at the error texts, at an image replaced
 * under the same path, and at images damaged by cutting them or by rewriting a folder's record.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/DiscImages.h"
#include "common/TempFolder.h"
#include "platform/files/CaselessPath.h"
#include "platform/files/Cp1251.h"
#include "platform/files/DiscImagePath.h"
#include "platform/files/Error.h"
#include "platform/files/FileReplacer.h"
#include "platform/files/ReadableFile.h"

namespace {

namespace fs = std::filesystem;

std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

// Catches nothing: readError relies on getting whatever opening or reading throws.
std::string readThrough(const std::string& path)
{
    ReadableFile file(path);
    std::string bytes;
    char block[7];  // small, so that reads go on from where the last one ended
    for (ssize_t got; (got = file.read(block, sizeof block)) > 0;)
        bytes.append(block, static_cast<size_t>(got));
    return bytes;
}

// The error that reading path raises; empty when it reads.
std::string readError(const std::string& path)
{
    try {
        readThrough(path);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

uint32_t le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Goes from the last byte down, so that the first ends up lowest: the bytes 14 00 00 00 give
    // 0x14, which is 20.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Sets the extent of a directory record in both its byte orders.
void setExtent(std::string& bytes, size_t record, uint32_t extent)
{
    // Byte i goes to offsets 2 + i and 9 - i, which fills 2 to 5 with the lowest byte first and 6
    // to 9 with the highest first. Extent 20 puts 0x14 at offsets 2 and 9.
    for (int i = 0; i < 4; ++i) {
        bytes[record + 2 + static_cast<size_t>(i)] = static_cast<char>(extent >> (8 * i));
        bytes[record + 9 - static_cast<size_t>(i)] = static_cast<char>(extent >> (8 * i));
    }
}

class DiscImageTest : public ::testing::Test {
protected:
    DiscImageTest() { writeTree("tree", "frame 7\r\n"); }

    void writeTree(const std::string& tree, const std::string& frame) const
    {
        const std::vector<std::pair<std::string, std::string>> files = {
            {"pelora7/frame/left.htm", frame},
            {"pelora7/pub/news1.htm", "news"},
            {"pelora7/pub/img/logo.gif", "GIF89a"},
            {"архив/статья.htm", "текст"},
            {"pelora7/pub/" + std::string(200, 'l') + ".htm", "long"}};
        for (const auto& [name, bytes] : files) {
            fs::create_directories(fs::path(folder.file(tree + "/" + name)).parent_path());
            writeFile(folder.file(tree + "/" + name), bytes);
        }
    }

    // Returns the path of the image file; a test appends a slash and a path inside the image to
    // it.
    std::string image(ImageNames names, const std::string& name = "disc.iso", const std::string& tree = "tree") const
    {
        const std::string path = folder.file(name);
        makeDiscImage(folder.file(tree), path, names);
        return path;
    }

    TempFolder folder;
};

TEST_F(DiscImageTest, ReadsFilesInsideEachNameSetInAnyLetterCase)
{
    struct Case {
        ImageNames names;
        std::string wanted, spelled, bytes;
    };
    const std::vector<Case> cases = {
        {ImageNames::rockRidgeAndJoliet, "pelora7/frame/left.htm", "pelora7/frame/left.htm", "frame 7\r\n"},
        {ImageNames::rockRidgeAndJoliet, "PELORA7/Frame/LEFT.HTM", "pelora7/frame/left.htm", "frame 7\r\n"},
        {ImageNames::rockRidgeAndJoliet, ansi("АРХИВ/Статья.htm"), ansi("архив/статья.htm"), "текст"},
        // A name longer than its record holds goes on in a continuation area.
        {ImageNames::rockRidgeAndJoliet, "pelora7/pub/" + std::string(200, 'L') + ".htm",
         "pelora7/pub/" + std::string(200, 'l') + ".htm", "long"},
        {ImageNames::plainLevel1, "PELORA7/FRAME/LEFT.HTM", "PELORA7/FRAME/LEFT.HTM", "frame 7\r\n"},
        {ImageNames::plainLevel1, "pelora7/pub/img/logo.gif", "PELORA7/PUB/IMG/LOGO.GIF", "GIF89a"},
        {ImageNames::joliet, "pelora7/pub/News1.htm", "pelora7/pub/news1.htm", "news"},
        {ImageNames::joliet, ansi("архив/СТАТЬЯ.HTM"), ansi("архив/статья.htm"), "текст"},
        // A DVD's image in UDF is read through the ISO 9660 trees that the tools write beside it.
        {ImageNames::udfBridge, ansi("Архив/статья.htm"), ansi("архив/статья.htm"), "текст"},
    };
    for (const Case& c : cases) {
        const std::string disc = image(c.names, "disc" + std::to_string(static_cast<int>(c.names)) + ".iso");
        // The fixed part covers the image's path and the slash after it, so only the names inside
        // the image are matched without regard to case.
        const std::string found = pathIgnoringCase(disc + "/" + c.wanted, disc.size() + 1);
        EXPECT_EQ(found, disc + "/" + c.spelled) << c.wanted;
        EXPECT_EQ(readThrough(found), c.bytes) << c.wanted;
    }
}

TEST_F(DiscImageTest, MissingNamesAndFoldersGiveThePlatformsTexts)
{
    const std::string disc = image(ImageNames::rockRidgeAndJoliet);
    // Three different failures: a missing file in a folder that exists, a missing folder on the
    // way, and a folder read as if it were a file.
    EXPECT_EQ(readError(disc + "/pelora7/frame/none.htm"), "File not found");
    EXPECT_EQ(readError(disc + "/pelora8/frame/left.htm"), "Invalid filename");
    EXPECT_EQ(readError(disc + "/pelora7/frame"), "File access denied");
    EXPECT_TRUE(pathExists(disc + "/pelora7/pub/img"));
    EXPECT_TRUE(pathExists(disc + "/pelora7/pub/img/logo.gif"));
    EXPECT_FALSE(pathExists(disc + "/pelora7/pub/img/logo.png"));
    // Nothing is written inside an image: to the system it is a file, no folder.
    EXPECT_THROW(FileReplacer(disc + "/pelora7/new.htm").commit(), Error);
}

TEST_F(DiscImageTest, TheImageIsKeptWhileItsFileIsUnchangedAndReadAnewAfter)
{
    const std::string disc = image(ImageNames::rockRidgeAndJoliet);
    const std::string frame = disc + "/pelora7/frame/left.htm";
    EXPECT_EQ(readThrough(frame), "frame 7\r\n");
    EXPECT_EQ(discImageAt(disc), discImageAt(disc));

    writeTree("other", "another frame 7\r\n");
    // The rename puts a different file under the path already read, so an image kept by its path
    // alone would still give the old "frame 7".
    fs::rename(image(ImageNames::rockRidgeAndJoliet, "other.iso", "other"), disc);
    EXPECT_EQ(readThrough(frame), "another frame 7\r\n");
}

TEST_F(DiscImageTest, ADamagedImageIsToldInTheProgramsWordsAndNeverRead)
{
    const std::string disc = image(ImageNames::plainLevel1);
    const std::string whole = readFile(disc);
    // An ISO 9660 image has its primary volume descriptor in sector 16, and the root folder's
    // record lies 156 bytes into it, here at byte 32924.
    const size_t rootRecord = 16 * 2048 + 156;
    const uint32_t root = le32(whole, rootRecord + 2);
    // A record's name starts 33 bytes into it, so stepping back from the name gives the record's
    // start. The search begins at the root folder's own block, so that the same name earlier in
    // the image is not taken for it.
    const size_t issueRecord = whole.find("PELORA7", size_t{root} * 2048) - 33;
    const auto logo = discImageAt(disc)->find("PELORA7/PUB/IMG/LOGO.GIF", 0);
    ASSERT_TRUE(logo);

    struct Case {
        const char* name;
        std::string bytes;
        std::string read;
    };
    std::string loop = whole;
    // The folder's record now leads back to the root, which holds that record: going down from it
    // never reaches new ground.
    setExtent(loop, issueRecord, root);
    std::string outside = whole;
    // Block 0x00FFFFFF would start some 34 GB into the file, far past the end of this small image.
    setExtent(outside, issueRecord, 0x00FFFFFF);
    // Cutting at 17 * 2048 keeps sectors 0 to 16, so the descriptor is there but the root folder
    // it points to is not. The last case keeps all folders up to the logo and only two of its six
    // bytes, so the lookup can succeed and the file's extent has to be checked against the image's
    // size.
    const std::vector<Case> cases = {
        {"cut before its root folder", whole.substr(0, 17 * 2048), "PELORA7/FRAME/LEFT.HTM"},
        {"a folder that holds itself", loop, "PELORA7/FRAME/LEFT.HTM"},
        {"a folder outside the image", outside, "PELORA7/FRAME/LEFT.HTM"},
        {"a file beyond the image's end", whole.substr(0, size_t{logo->extent} * 2048 + 2), "PELORA7/PUB/IMG/LOGO.GIF"},
    };
    for (const Case& c : cases) {
        const std::string damaged = folder.file("damaged.iso");
        // Every case is written to the same path, so its result must not come from the image that
        // the case before left there.
        writeFile(damaged, c.bytes);
        const std::string path = damaged + "/" + c.read;
        // Reading raises the error, while pathIgnoringCase gives the path back as it was and
        // pathExists answers false; neither of them may throw.
        EXPECT_EQ(readError(path), ansi("Образ диска ") + damaged + ansi(" повреждён")) << c.name;
        EXPECT_EQ(pathIgnoringCase(path), path) << c.name;
        EXPECT_FALSE(pathExists(path)) << c.name;
    }
}

}  // namespace
