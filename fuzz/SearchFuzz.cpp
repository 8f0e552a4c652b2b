// The search page against a plain model of its rules. The input is the query, a line end, then the list
// page (with optional filler, see readerFile).
#include <array>

#include "FuzzInput.h"
#include "search/SearchFilter.h"

namespace {

const std::string kHeader =
    "<html>\r\n<body bgcolor=\"#ECECEC\" link=\"#000000\" vlink=\"#000000\" alink=\"#FF0000\">\r\n";
const std::string kHeadingStart = "<center><font size=+3 color=\"#008080\">Pelora";

// Lower-casing of windows-1251 text: Latin and Cyrillic capitals, each to its small letter.
const std::array<unsigned char, 256> kLower = [] {
    std::array<unsigned char, 256> lower{};
    for (int b = 0; b < 256; ++b)
        lower[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        lower[b] = static_cast<unsigned char>(b - 'A' + 'a');
    for (int b = 0xC0; b <= 0xDF; ++b)  // А..Я
        lower[b] = static_cast<unsigned char>(b + 0x20);
    // Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ
    const std::pair<int, int> others[] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                                          {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                                          {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& [capital, small] : others)
        lower[capital] = static_cast<unsigned char>(small);
    return lower;
}();

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    return text;
}

void replaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
}

std::string modelSearchPage(const std::string& query, const std::string& listPage)
{
    std::string page = kHeader;
    for (const std::string& line : modelLines(listPage)) {
        if (!query.empty() && lowered(line).find(query) != std::string::npos)
            page += line + "\r\n</a><br>\r\n";
        if (line.find(kHeadingStart) != std::string::npos) {
            std::string reduced = line;
            replaceFirst(reduced, "size=+3", "size=+1");
            replaceFirst(reduced, "<center>", "");
            replaceFirst(reduced, "</center>", "");
            page += reduced + "\r\n<br>\r\n";
        }
    }
    return page;
}

std::string readAll(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string listPath = scratchFile("plrlst.htm");
    static const std::string searchPath = scratchFile("search.htm");
    const std::string input = inputText(data, size);
    const size_t end = input.find('\n');
    if (end == std::string::npos)
        return -1;  // not worth keeping: no list page
    const std::string query = input.substr(0, end);
    const std::string listPage = readerFile(std::string_view(input).substr(end + 1));
    writeScratch(listPath, listPage);

    writeSearchPage(listPath, searchPath, query);
    const std::string expected = modelSearchPage(query, listPage);
    const std::string actual = readAll(searchPath);
    if (actual != expected)
        reportMismatch("search page", expected, actual);
    return 0;
}
