// The full-text index on a disk that fills while it is made: at every fill level the search answers with
// what the index holds, and a failure is told in the platform's words, as the import's are.
#include <gtest/gtest.h>

#include <QDir>

#include "archive/rules/TextSearchFormat.h"
#include "common/PageLines.h"
#include "common/ScopedEnvironment.h"
#include "common/TempFolder.h"
#include "faults/FullDisk.h"
#include "fulltext/TextSearchPage.h"

namespace {

TEST(TextIndexOnAFullDisk, SaysDiskFullAtEveryFillLevel)
{
    const std::string why = FullDisk::whyNot();
    if (!why.empty())
        GTEST_SKIP() << why;
    for (const size_t freeKiB : {0, 4, 8, 16, 32, 64, 96, 128, 192, 256}) {
        FullDisk disk(4 << 20);
        ScopedEnvironment environment;  // no room for the index anywhere else either
        environment.set("XDG_CACHE_HOME", QByteArray::fromStdString(disk.file("cache")));
        QDir().mkpath(QString::fromStdString(disk.file("pelora1/pub")));
        std::string page = kPageHeader + "<center><font size=+3 color=\"#008080\">Pelora 1</font></center>\r\n";
        for (int article = 0; article < 300; ++article) {
            const std::string name = disk.file("pelora1/pub/a" + std::to_string(article) + ".htm");
            writeFile(name, "<html><body>Ocean wave number " + std::to_string(article) + " " + std::string(600, 'w') +
                                std::to_string(article) + "</body></html>");
            page += "<a href=\"" + name + "\" target=\"main\">Article</a> <br>\r\n";
        }
        writeFile(disk.file("plrlst.htm"), page + "<br>\r\n<br>\r\n");
        disk.fill(freeKiB * 1024);
        TextSearch search;
        EXPECT_NO_THROW(
            search = searchArticles(disk.file("plrlst.htm"), disk.file("plrindex"), archiveListPageFormat(), "ocean"));
        EXPECT_TRUE(search.index.failure.empty() || search.index.failure == "Disk full")
            << search.index.failure << " with " << freeKiB << " KiB free";
    }
}

}  // namespace
