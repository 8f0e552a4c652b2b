#include <gtest/gtest.h>

#include <QUrl>

#include "common/TempFolder.h"
#include "platform/web/LocalPages.h"

namespace {

QUrl fileAddress(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

// The view opens a local page through the served address, and its history and links give that address
// back: what follows the path must survive both ways.
TEST(LocalPagesTest, AServedAddressKeepsTheQueryAndTheFragmentOfTheFile)
{
    TempFolder folder;
    writeFile(folder.file("page.htm"), "page");
    for (const char* tail : {"?issue=7", "#part2", "?issue=7&a=%23#part2"}) {
        SCOPED_TRACE(tail);
        const QUrl file(fileAddress(folder.file("page.htm")).toString() + tail);
        const QUrl served = servedUrl(file);
        EXPECT_EQ(served.scheme().toStdString(), "pelora-file");
        EXPECT_EQ(fileUrl(served), file);
        EXPECT_FALSE(servesMissingFile(served));
    }
}

// A file on another host keeps the engine's own way there, even where its path names a local file too:
// "//tmp/x" is "/tmp/x" on this system.
TEST(LocalPagesTest, AFileOnAnotherHostIsNotServedAsLocal)
{
    TempFolder folder;
    writeFile(folder.file("page.htm"), "page");
    const std::string path = folder.file("page.htm");
    const size_t hostEnd = path.find('/', 1);
    ASSERT_NE(hostEnd, std::string::npos);
    const QUrl remote(QString::fromStdString("file://" + path.substr(1, hostEnd - 1) + path.substr(hostEnd)));
    ASSERT_FALSE(remote.host().isEmpty());
    EXPECT_EQ(servedUrl(remote), remote);
}

}  // namespace
