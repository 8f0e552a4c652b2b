/*
 * Checks the folder list and the volume list: which rows they show, how opening a row moves the
 * list, and what happens when a folder cannot be entered. The plain functions folderListEntries,
 * pickableVolumes and volumeHolding are tested on made-up input, the list box on real folders in a
 * temporary one. Opening an ordinary folder also moves the process's current folder, which a
 * failed attempt must leave alone. Disc images take part as folders, though the process itself
 * stays outside them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <string>
#include <vector>

#include "common/DiscImages.h"
#include "common/TempFolder.h"
#include "platform/toolkit/FileCtrl.h"
#include "platform/files/Cp1251.h"

namespace {

// The parts of a FolderEntry these tests compare, with the equality that EXPECT_EQ needs for whole
// lists.
struct Row {
    std::string name, path;
    int level;
    bool open;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(const std::vector<FolderEntry>& entries)
{
    std::vector<Row> rows;
    for (const FolderEntry& e : entries)
        rows.push_back({e.name, e.path, e.level, e.open});
    return rows;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of Row.
void PrintTo(const Row& r, std::ostream* out) { *out << r.name << " " << r.path << " " << r.level << " " << r.open; }

TEST(FolderList, AncestorsThenSubfolders)
{
    EXPECT_EQ(rowsOf(folderListEntries("/", {"home", "media"})),
              (std::vector<Row>{{"/", "/", 0, true}, {"home", "/home", 1, false}, {"media", "/media", 1, false}}));
    // The level is the depth below "/". Ancestors and the folder itself are open; the given
    // subfolders come one level deeper and closed: "/home/reader" is at 2, so "archive" is at 3.
    EXPECT_EQ(rowsOf(folderListEntries("/home/reader", {"archive"})),
              (std::vector<Row>{{"/", "/", 0, true},
                                {"home", "/home", 1, true},
                                {"reader", "/home/reader", 2, true},
                                {"archive", "/home/reader/archive", 3, false}}));
    EXPECT_EQ(rowsOf(folderListEntries("/home", {})),
              (std::vector<Row>{{"/", "/", 0, true}, {"home", "/home", 1, true}}));
}

TEST(FolderList, OpeningARowMovesTheListAndTheProcessThere)
{
    TempFolder folder;
    // "c/deeper" creates "c" as well. The hidden folder, and the file written next, are there to
    // be left out of the list.
    for (const char* name : {"b", "A", "c/deeper", ".hidden"})
        QDir().mkpath(QString::fromStdString(folder.file(name)));
    writeFile(folder.file("file.htm"), "not a folder");
    TDirectoryListBox list(nullptr);
    // The list was given no folder, so it has to start in the temporary one by itself.
    ASSERT_EQ(list.Directory(), folder.path());
    list.resize(300, 400);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const std::vector<FolderEntry>& entries = list.entries();
    ASSERT_GE(entries.size(), 3u);
    std::vector<std::string> shown;
    for (const FolderEntry& e : entries)
        if (!e.open)
            shown.push_back(e.name);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(list.count(), static_cast<int>(entries.size()));
    // The last four rows are the folder, "A", "b" and "c", which puts the folder at the size less
    // 4.
    EXPECT_EQ(list.currentRow(), static_cast<int>(entries.size()) - 4);  // the folder itself

    // A double click on "c" opens it.
    const int c = static_cast<int>(entries.size()) - 1;
    // visualItemRect answers in coordinates of the viewport, so the clicks must go to the viewport
    // and not to the list.
    const QPoint onC = list.visualItemRect(list.item(c)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onC);
    EXPECT_EQ(list.Directory(), folder.path());  // a single click only selects
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onC);
    EXPECT_EQ(list.Directory(), folder.file("c"));
    EXPECT_EQ(currentFolder(), folder.file("c"));
    // The last rows are now the folder, "c" and "deeper", so the third from the end is the folder.
    EXPECT_EQ(list.entries().back().name, "deeper");

    // The row of an ancestor goes back up.
    list.openEntry(static_cast<int>(list.entries().size()) - 3);
    EXPECT_EQ(list.Directory(), folder.path());
    EXPECT_EQ(currentFolder(), folder.path());
}

TEST(FolderList, AFolderThatCannotBeEnteredIsAnError)
{
    TempFolder folder;
    TDirectoryListBox list(nullptr);
    // The failure must leave both the list and the process where they were, as the next two checks
    // show.
    EXPECT_THROW(list.setDirectory(folder.file("missing")), std::runtime_error);
    EXPECT_EQ(list.Directory(), folder.path());
    EXPECT_EQ(currentFolder(), folder.path());
}

// Ancestors and the current folder are open rows, so the closed ones are the subfolders.
std::vector<std::string> subfolderNames(const TDirectoryListBox& list)
{
    std::vector<std::string> names;
    for (const FolderEntry& e : list.entries())
        if (!e.open)
            names.push_back(e.name);
    return names;
}

// Gives the first row of that name, or -1 if there is none. Ancestors precede subfolders, so an
// ancestor wins over a subfolder of the same name.
int rowOf(const TDirectoryListBox& list, const std::string& name)
{
    for (size_t row = 0; row < list.entries().size(); ++row)
        if (list.entries()[row].name == name)
            return static_cast<int>(row);
    return -1;
}

TEST(FolderList, ADiscImageIsAFolderEnteredAsAnyOtherAndADamagedOneIsAnError)
{
    TempFolder folder;
    for (const char* name : {"tree/pelora7/frame/left.htm", "tree/pelora7/pub/a.htm", "tree/Archive/a.htm"}) {
        QDir().mkpath(QFileInfo(QString::fromUtf8(folder.file(name).c_str())).path());
        writeFile(folder.file(name), "x");
    }
    makeDiscImage(folder.file("tree"), folder.file("disc.iso"), ImageNames::rockRidgeAndJoliet);
    // Keeps 17 sectors of 2048 bytes: the 16 that ISO 9660 reserves at the start and the first
    // volume descriptor. The folders it refers to are cut off.
    writeFile(folder.file("damaged.iso"), readFile(folder.file("disc.iso")).substr(0, 17 * 2048));
    writeFile(folder.file("file.htm"), "not a folder");
    TDirectoryListBox list(nullptr);
    // The damaged image is listed like the good one; the damage shows only on entering it.
    EXPECT_EQ(subfolderNames(list), (std::vector<std::string>{"damaged.iso", "disc.iso", "tree"}));

    list.openEntry(rowOf(list, "disc.iso"));
    EXPECT_EQ(list.Directory(), folder.file("disc.iso"));
    // The system cannot make a folder inside an image file the process's current one, so that
    // stays at the folder holding the image.
    EXPECT_EQ(currentFolder(), folder.path());
    EXPECT_EQ(subfolderNames(list), (std::vector<std::string>{"Archive", "pelora7"}));
    list.openEntry(rowOf(list, "pelora7"));
    EXPECT_EQ(list.Directory(), folder.file("disc.iso/pelora7"));
    EXPECT_EQ(subfolderNames(list), (std::vector<std::string>{"frame", "pub"}));
    // The image's row among the ancestors goes back to its root.
    list.openEntry(rowOf(list, "disc.iso"));
    EXPECT_EQ(list.Directory(), folder.file("disc.iso"));

    // Caught by hand because the text matters too: the Russian words are expected in windows-1251,
    // with the path between them as it is.
    try {
        list.setDirectory(folder.file("damaged.iso"));
        ADD_FAILURE() << "a damaged image was entered";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), toAnsi(QString::fromUtf8("Образ диска ")) + folder.file("damaged.iso") +
                                toAnsi(QString::fromUtf8(" повреждён")));
    }
    EXPECT_EQ(list.Directory(), folder.file("disc.iso"));
}

TEST(DriveList, ThePickableVolumesAndTheirNames)
{
    // Holds entries that must be dropped: "/proc", "/sys", the bare "/media" and a second "/"
    // under another label. The first "/" stays, so its caption has no label.
    const std::vector<Volume> mounted = {{"/", ""},
                                         {"/proc", ""},
                                         {"/media/reader/DISC", "DISC"},
                                         {"/sys", ""},
                                         {"/run/media/u/Stick", "Stick"},
                                         {"/mnt/backup", ""},
                                         {"/media", ""},
                                         {"/", "root"}};
    const std::vector<Volume> picked = pickableVolumes(mounted);
    std::vector<std::string> captions;
    for (const Volume& v : picked)
        captions.push_back(volumeCaption(v));
    EXPECT_EQ(captions, (std::vector<std::string>{"/", "DISC (/media/reader/DISC)", "Stick (/run/media/u/Stick)",
                                                  "/mnt/backup"}));
    // The deepest mount point above the path wins: a path on the disc also lies under "/" but
    // gives 1. Names must match whole, so ".../DISCO" is not on ".../DISC" and falls back to "/",
    // index 0. With no volumes the answer is -1.
    EXPECT_EQ(volumeHolding(picked, "/home/reader"), 0);
    EXPECT_EQ(volumeHolding(picked, "/media/reader/DISC/pelora"), 1);
    EXPECT_EQ(volumeHolding(picked, "/media/reader/DISC"), 1);
    EXPECT_EQ(volumeHolding(picked, "/media/reader/DISCO"), 0);
    EXPECT_EQ(volumeHolding({}, "/home"), -1);
}

}  // namespace
