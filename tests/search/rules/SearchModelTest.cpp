// The search against a plain model of its rules, on random pages made of the pieces that are hard to get
// right: lone CRs, LF-only line ends, CR LF and headings across the read block's edge, NUL bytes, Cyrillic
// capitals and very long lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "common/SearchPageModel.h"
#include "search/rules/SearchFilter.h"

namespace {

constexpr size_t kReadBlock = 256 * 1024;
const std::string kHeadingStart = "<center><font size=+3 color=\"#008080\">Pelora";

const std::vector<std::string> kPieces = {
    "\r",
    "\n",
    "\r\n",
    "\r\n",
    "\r\n",
    "\r\r\n",
    std::string(1, '\0'),
    kHeadingStart,
    kHeadingStart + " 12</font></center>",
    "<center><font size=+3 color=\"#008080\">Pel",
    "ora",
    "<center>",
    "</center>",
    "size=+3",
    "<br>",
    "</a>",
    "<",
    "P",
    "\xCA\xC2\xC0\xC7\xC0\xD0",  // КВАЗАР
    "\xCA\xE2\xE0\xE7\xE0\xF0",  // Квазар
    "\xA8\xEB\xEA\xE0",          // Ёлка
    "\xB8",
    "\xC0",
    "\xE0",
    "a",
    "A",
    "b",
    "x",
    " ",
    "-",
};

const std::vector<std::string> kEdgePieces = {"\r\n", "\r\r\n", "\r", kHeadingStart};

const std::vector<std::string> kQueries = {
    "",
    "a",
    "<",
    "br",
    "<br>",
    "pelora",
    "Pelora",
    "\xEA\xE2\xE0\xE7\xE0\xF0",
    "\xB8\xEB\xEA",
    "\xE0",
    std::string(1, '\0'),
    "x\r",
    "a\nb",
    "ora 12<",
    "size=+3 color",
};

class PageMaker {
public:
    explicit PageMaker(uint32_t seed) : random_(seed) {}

    size_t below(size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random_); }

    std::string page()
    {
        std::string bytes;
        if (below(25) == 0) {  // a piece across the reader's first block edge
            const std::string& piece = kEdgePieces[below(kEdgePieces.size())];
            bytes = filler(kReadBlock - 1 - below(piece.size())) + piece;
        }
        for (size_t count = below(60); count > 0; --count) {
            if (below(1000) == 0)
                bytes += std::string(kReadBlock + below(1000), 'x');
            else
                bytes += kPieces[below(kPieces.size())];
        }
        return bytes;
    }

    std::string query(const std::string& page)
    {
        if (below(3) > 0 || page.empty())
            return kQueries[below(kQueries.size())];
        // A piece of the page itself, so that it is found at least once.
        const size_t at = below(page.size());
        return modelLower(page.substr(at, 1 + below(12)));
    }

private:
    // Ordinary list page lines up to exactly size bytes.
    static std::string filler(size_t size)
    {
        const std::string line = "<a href=\"/a/pelora7/pub/x.htm\">\xF1\xF2\xE0\xF2\xFC\xFF</a> <br>\r\n";
        std::string bytes;
        while (bytes.size() + line.size() <= size)
            bytes += line;
        return bytes + std::string(size - bytes.size(), 'y');
    }

    std::mt19937 random_;
};

std::string printable(const std::string& bytes)
{
    std::string shown;
    for (const char c : bytes.substr(0, 400)) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
            shown += c;
        else
            shown += "\\x" + std::string(1, "0123456789ABCDEF"[b >> 4]) + "0123456789ABCDEF"[b & 15];
    }
    return bytes.size() > 400 ? shown + "... (" + std::to_string(bytes.size()) + " bytes)" : shown;
}

struct PageCollector {
    void writeLine(std::string_view line)
    {
        page.append(line);
        page.append("\r\n");
    }
    std::string page = kPageHeader;
};

std::vector<MarkInstructions> instructionsHere()
{
    std::vector<MarkInstructions> here = {MarkInstructions::scalar};
    if (bestMarkInstructions() != MarkInstructions::scalar)
        here.push_back(MarkInstructions::sse2);
    if (bestMarkInstructions() == MarkInstructions::avx2)
        here.push_back(MarkInstructions::avx2);
    return here;
}

void writeBytes(const QString& file, const std::string& bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string readBytes(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll().toStdString();
}

TEST(SearchModel, SearchPageIsTheModelsOnRandomPages)
{
    const QTemporaryDir folder;
    const QString listPage = folder.path() + "/plrlst.htm", searchPage = folder.path() + "/search.htm";
    PageMaker maker(1251);
    for (int round = 0; round < 3000; ++round) {
        const std::string page = maker.page();
        const std::string query = maker.query(page);
        const std::string expected = modelSearchPage(page, query);
        SCOPED_TRACE("round " + std::to_string(round) + ", query '" + printable(query) + "' in '" + printable(page) +
                     "'");

        // New files each round: replacing one makes the file system flush it to the disk first.
        QFile::remove(listPage);
        QFile::remove(searchPage);
        writeBytes(listPage, page);
        writeSearchPage(listPage.toStdString(), searchPage.toStdString(), query);
        ASSERT_EQ(readBytes(searchPage), expected);

        // The page as one run of lines, marked with every instruction set this processor has.
        for (const MarkInstructions instructions : instructionsHere()) {
            SearchFilter filter(query, instructions);
            PageCollector collected;
            filter.filterLines(page, collected);
            ASSERT_EQ(collected.page, expected) << "instructions " << static_cast<int>(instructions);
        }
    }
}

}  // namespace
