/*
 * Checks how pageSource sorts a file path into a program's page, a page of a root or a refused
 * one, given the lists in ServedFolders. The paths are plain text and the files need not exist.
 * The first test runs a table against one set of folders, the second sets the lists against each
 * other where they overlap.
 */
#include <gtest/gtest.h>

#include "platform/web/ServedPaths.h"

namespace {

// In order: the program's pages, the roots, and what is refused. The lists overlap on purpose:
// bookmarks.htm lies in a refused folder, and one root lies within another.
const ServedFolders kArchive{
    {"/home/u/archive/plrlst.htm", "/home/u/archive/search.htm", "/home/u/.config/pelora-reader/bookmarks.htm"},
    {"/discs/pelora1", "/discs/pelora1/sub", "/home/u/archive/pelora2"},
    {"/home/u/archive/plrbrows.ini", "/home/u/archive/plrindex", "/home/u/.config/pelora-reader"}};

// The root is empty unless the kind is root; it is expected in the spelling of the list, not in
// that of the path.
struct ServedCase {
    const char* path;
    PageSource::Kind kind;
    const char* root;
};

// A root matches whole folder names after ".." is resolved:
// "/discs/pelora1/pub/../../pelora10/x.htm" becomes "/discs/pelora10/x.htm", which merely begins
// with the letters of "/discs/pelora1". Letter case does not count, and a path without a leading
// slash is refused.
TEST(ServedPathsTest, ServesTheProgramsPagesAndTheRootsAndNothingElse)
{
    using Kind = PageSource::Kind;
    const ServedCase cases[] = {
        {"/home/u/archive/plrlst.htm", Kind::program, ""},
        {"/home/u/archive/PLRLST.HTM", Kind::program, ""},
        {"/home/u/archive/search.htm", Kind::program, ""},
        {"/discs/pelora1/pub/a1.htm", Kind::root, "/discs/pelora1"},
        {"/discs/PELORA1/IMG/LOGO.GIF", Kind::root, "/discs/pelora1"},
        // The innermost root.
        {"/discs/pelora1/sub/x.htm", Kind::root, "/discs/pelora1/sub"},
        {"/home/u/archive/pelora2/index.htm", Kind::root, "/home/u/archive/pelora2"},
        {"/discs/pelora1/pub/../../pelora10/x.htm", Kind::refused, ""},
        {"/discs/pelora10/x.htm", Kind::refused, ""},
        {"/discs/pelora1/../secret.txt", Kind::refused, ""},
        {"/home/u/archive/plrbrows.ini", Kind::refused, ""},
        {"/home/u/archive/PLRBROWS.INI", Kind::refused, ""},
        {"/home/u/archive/plrindex/0/records", Kind::refused, ""},
        {"/home/u/.config/pelora-reader/zoom", Kind::refused, ""},
        // The program's own page in the hidden folder, and nothing beside it.
        {"/home/u/.config/pelora-reader/bookmarks.htm", Kind::program, ""},
        {"/home/u/.config/pelora-reader/places", Kind::refused, ""},
        {"/home/u/archive/textsearch.htm", Kind::refused, ""},
        {"/etc/passwd", Kind::refused, ""},
        {"/proc/self/environ", Kind::refused, ""},
        {"discs/pelora1/pub/a1.htm", Kind::refused, ""},
        {"", Kind::refused, ""},
    };
    for (const ServedCase& c : cases) {
        SCOPED_TRACE(c.path);
        const PageSource source = pageSource(QString::fromUtf8(c.path), kArchive);
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.root.toStdString(), c.root);
    }
}

// What is never served stays so under a root, and a program's page in a root is that root's.
TEST(ServedPathsTest, AHiddenFileUnderARootIsRefusedAndAProgramPageThereIsTheRootsButNotAnInnerRoots)
{
    // All three lists claim something in "/a", so the results show the order: refused names win
    // over the root, and the root wins over the program's page.
    const ServedFolders folders{{"/a/plrlst.htm"}, {"/a", "/a/pelora1"}, {"/a/plrbrows.ini"}};
    EXPECT_EQ(pageSource("/a/plrbrows.ini", folders).kind, PageSource::Kind::refused);
    EXPECT_EQ(pageSource("/a/plrlst.htm", folders).kind, PageSource::Kind::root);
    EXPECT_EQ(pageSource("/a/page2.htm", folders).root.toStdString(), "/a");
    // An empty folder names nothing.
    EXPECT_EQ(pageSource("/etc/passwd", {{}, {""}, {}}).kind, PageSource::Kind::refused);
    // An issue's root within the archive folder's keeps it apart from the program's pages.
    EXPECT_EQ(pageSource("/a/pelora1/pub/x.htm", folders).root.toStdString(), "/a/pelora1");
}

}  // namespace
