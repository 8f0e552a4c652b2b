#include <gtest/gtest.h>

#include <QUrl>
#include <filesystem>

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

// Each root's pages are served under a host of their own, the program's pages under another, and a path
// that may not be served under one that serves nothing; a missing file that may be served keeps its file
// address, where the engine shows its own page.
TEST(LocalPagesTest, AServedAddressNamesTheOriginOfItsFile)
{
    TempFolder folder;
    for (const char* name : {"plrlst.htm", "one/a.htm", "two/b.htm", "secret.txt"}) {
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        writeFile(folder.file(name), "page");
    }
    auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
    const ServedFolders folders{{path("plrlst.htm")}, {path("one"), path("two")}, {}};
    setServedFolders([&]() -> const ServedFolders& { return folders; });
    const QUrl list = servedUrl(fileAddress(folder.file("plrlst.htm")));
    const QUrl one = servedUrl(fileAddress(folder.file("one/a.htm")));
    const QUrl two = servedUrl(fileAddress(folder.file("two/b.htm")));
    const QUrl secret = servedUrl(fileAddress(folder.file("secret.txt")));
    EXPECT_EQ(list.host().toStdString(), "program");
    EXPECT_TRUE(one.host().startsWith("root-")) << one.toString().toStdString();
    EXPECT_NE(one.host(), two.host());
    EXPECT_EQ(secret.host().toStdString(), "refused");
    EXPECT_EQ(servedUrl(fileAddress(folder.file("one/missing.htm"))), fileAddress(folder.file("one/missing.htm")));
    for (const QUrl& url : {list, one, two, secret}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(url.scheme().toStdString(), "pelora-file");
        EXPECT_TRUE(hasItsOrigin(url));
        EXPECT_EQ(servedUrl(fileUrl(url)), url);
    }
    // A root's page asked for under another root's host, as a link of that root writes it.
    QUrl borrowed = two;
    borrowed.setHost(one.host());
    EXPECT_FALSE(hasItsOrigin(borrowed));
    EXPECT_EQ(servedUrl(fileUrl(borrowed)), two);
    setServedFolders({});
}

}  // namespace
