/*
 * Checks a registry-like view of the desktop's file associations. A key such as ".html" gives the
 * desktop entry that opens the type, and the keys below that entry give its name, its actions and
 * their commands. GetShellOpenCommand() follows this path and reduces the command to the program.
 * Each test writes the association lists and entries it needs into a temporary folder, and builds
 * a new root after changing them.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/TempFolder.h"
#include "controls/acUtils.h"
#include "platform/XdgClassesRoot.h"

namespace {

// Desktop data in a temporary folder: the user's mimeapps.list and a system one, and one folder of
// desktop entries.
class XdgData : public ::testing::Test {
protected:
    XdgData() { QDir(QString::fromStdString(folder.path())).mkpath("applications"); }

    void entry(const std::string& id, const std::string& text) { writeFile(folder.file("applications/" + id), text); }
    // The order of the lists is their priority: the user's comes before the system's.
    XdgClassesRoot root() const
    {
        return XdgClassesRoot({folder.file("user-mimeapps.list"), folder.file("system-mimeapps.list")},
                              {folder.file("applications")});
    }

    TempFolder folder;
};

// The C++ "\\s" is \s in the file, the desktop entry escape for a space. The second action has no
// Name.
const char* const kBrowser =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Web Browser\n"
    "Name[ru]=Browser ru\n"
    "Exec=/opt/Web\\sBrowser/browser %u\n"
    "Actions=new-window;new-private-window;\n"
    "\n"
    "[Desktop Action new-window]\n"
    "Name=New Window\n"
    "Exec=/opt/Web\\sBrowser/browser --new-window %u\n"
    "\n"
    "[Desktop Action new-private-window]\n"
    "Exec=/opt/Web\\sBrowser/browser --private %u\n";

TEST_F(XdgData, TheDefaultApplicationIsTheClassAndItsExecTheOpenCommand)
{
    entry("browser.desktop", kBrowser);
    // missing.desktop has no entry file, so the next name in the same list is taken. The system's
    // list is not needed then.
    writeFile(folder.file("user-mimeapps.list"), "[Default Applications]\ntext/html=missing.desktop;browser.desktop;\n");
    writeFile(folder.file("system-mimeapps.list"), "[Default Applications]\ntext/html=other.desktop\n");
    const XdgClassesRoot tree = root();

    EXPECT_EQ(tree.openKey(".html")->value, "browser.desktop");
    const auto classKey = tree.openKey("\\browser.desktop");
    ASSERT_TRUE(classKey);
    EXPECT_EQ(classKey->value, "Web Browser");
    // A leading and a trailing backslash are both accepted. "open" stands for the entry's own
    // command and comes before the actions, which keep the order of the Actions line.
    EXPECT_EQ(tree.openKey("\\browser.desktop\\shell\\")->subKeys,
              (std::vector<std::string>{"open", "new-window", "new-private-window"}));
    // The escape has become a space, while %u stays for the caller to fill.
    EXPECT_EQ(tree.openKey("\\browser.desktop\\shell\\open\\command")->value, "/opt/Web Browser/browser %u");
    EXPECT_EQ(tree.openKey("\\browser.desktop\\shell\\new-window\\command")->value,
              "/opt/Web Browser/browser --new-window %u");
    EXPECT_FALSE(tree.openKey("\\browser.desktop\\shell\\print"));
    EXPECT_FALSE(tree.openKey("\\other.desktop"));
    // Only the arguments are cut off: "/opt/Web Browser/browser %u" loses " %u" but keeps the
    // space inside its path.
    EXPECT_EQ(GetShellOpenCommand(".html", tree), "/opt/Web Browser/browser");
}

TEST_F(XdgData, WithoutADefaultAnAddedAssociationCountsAndThenTheCacheOfInstalledEntries)
{
    entry("browser.desktop", kBrowser);
    entry("viewer.desktop", "[Desktop Entry]\nName=Viewer\nExec=viewer %f\n");
    writeFile(folder.file("user-mimeapps.list"), "[Added Associations]\ntext/html=viewer.desktop;\n");
    writeFile(folder.file("system-mimeapps.list"), "[Default Applications]\ntext/html=browser.desktop\n");
    // A default in the system's list outranks an association the user's list merely adds.
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "/opt/Web Browser/browser");

    // With no default left in either list, the added association decides.
    writeFile(folder.file("system-mimeapps.list"), "");
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "viewer");

    // Without any association, the cache of the installed entries.
    writeFile(folder.file("user-mimeapps.list"), "");
    writeFile(folder.file("applications/mimeinfo.cache"), "[MIME Cache]\ntext/html=gone.desktop;browser.desktop;viewer.desktop;\n");
    // gone.desktop is not installed, so the second name in the cache is used.
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "/opt/Web Browser/browser");
}

TEST_F(XdgData, AnEntryWithoutItsOwnCommandOpensThroughItsFirstAction)
{
    entry("browser.desktop", "[Desktop Entry]\nName=B\nActions=window;\n[Desktop Action window]\nExec=/usr/bin/b --window %u\n");
    writeFile(folder.file("user-mimeapps.list"), "[Default Applications]\ntext/html=browser.desktop\n");
    // The entry has no Exec in its main group, so the command of its action "window" is used,
    // again without its arguments.
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "/usr/bin/b");
}

TEST_F(XdgData, NothingIsFoundWithoutAnInstalledDefault)
{
    const XdgClassesRoot tree = root();
    // A known file type has a key even when nothing opens it; its value is then empty. An unknown
    // type has no key at all.
    EXPECT_EQ(tree.openKey(".html")->value, "");  // no lists at all
    EXPECT_FALSE(tree.openKey(".no-such-type-of-file"));
    EXPECT_FALSE(tree.openKey(""));

    // Skips the 16 characters of "[Desktop Entry]" and its line break, so that Hidden=true lands
    // in the main group of the same entry.
    entry("browser.desktop", std::string("[Desktop Entry]\nHidden=true\n") + (kBrowser + 16));
    writeFile(folder.file("user-mimeapps.list"), "[Default Applications]\ntext/html=browser.desktop;gone.desktop\n");
    // A hidden entry counts as little as one that is not installed.
    EXPECT_EQ(root().openKey(".html")->value, "");
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "");
}

}  // namespace
