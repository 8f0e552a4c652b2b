/*
 * Holds the conversions between windows-1251 paths and file system names to what Qt does. qtName
 * and qtPath give Qt's answer, and pathOf turns a refusal into nullopt so that the two can be
 * compared directly. One test goes through the code page, the other through well-formed, malformed
 * and cut UTF-8.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

namespace {

// The names the way Qt makes and reads them, which the conversions without Qt must match byte for byte.
std::string qtName(const std::string& path) { return QFile::encodeName(fromAnsi(path)).toStdString(); }

// Malformed UTF-8 decodes to U+FFFD, which windows-1251 lacks, so such a name gives nullopt just
// like a well-formed one with a foreign character.
std::optional<std::string> qtPath(const std::string& name)
{
    const QString text = QFile::decodeName(QByteArray::fromStdString(name));
    if (!isAnsiRepresentable(text))
        return std::nullopt;
    return toAnsi(text);
}

std::optional<std::string> pathOf(const std::string& name)
{
    try {
        return pathFromFileSystemName(name);
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Invalid filename");
        return std::nullopt;
    }
}

TEST(FileSystemName, EveryByteOfTheCodePageIsNamedAsQtNamesItAndComesBack)
{
    // Starts at 1, since a file name cannot hold a NUL.
    for (int b = 1; b < 256; ++b) {
        const std::string path = "a" + std::string(1, static_cast<char>(b)) + "z";
        EXPECT_EQ(fileSystemName(path), qtName(path)) << b;
        EXPECT_EQ(pathOf(fileSystemName(path)), path) << b;
    }
}

TEST(FileSystemName, ANameIsTakenExactlyWhenQtTakesIt)
{
    std::vector<std::string> names = {
        "\xEF\xBB\xBF"
        "bom",
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xED\xBF\xBF",
        "\xF0\x9F\x98\x80",
        "\xF4\x90\x80\x80",
        "\xE4\xB8\xAD",
        "\xEF\xBF\xBD",
        "\xC3\xA9",
        "\x80",
        "\xD0",
        "\xE2\x84",
        "\xD0\x41",
        "\xFF",
        "\xF8\x88\x80\x80\x80",
    };
    // Every sequence of two bytes after a high byte, and every three-byte form.
    for (int lead = 0x80; lead < 0x100; ++lead)
        for (int next = 1; next < 0x100; ++next)
            names.push_back({static_cast<char>(lead), static_cast<char>(next)});
    // The third byte runs from 0x7F to 0xC0, one step past each end of the continuation bytes 0x80
    // to 0xBF, so both limits are tested.
    for (int lead = 0xE0; lead < 0xF0; ++lead)
        for (int second = 0x80; second < 0xC0; ++second)
            for (int third = 0x7F; third < 0xC1; ++third)
                names.push_back({static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)});
    for (const std::string& name : names) {
        // The slash right after the name shows whether a cut sequence such as E2 84 swallows the
        // byte behind it.
        const std::string path = "/x/" + name + "/y";
        ASSERT_EQ(pathOf(path), qtPath(path)) << QByteArray::fromStdString(name).toHex().toStdString();
    }
}

}  // namespace
