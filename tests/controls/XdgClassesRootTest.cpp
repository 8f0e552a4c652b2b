#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>

#include "common/FakeShell.h"
#include "common/Requirements.h"
#include "common/ScopedEnvironment.h"
#include "common/StandInProgram.h"
#include "common/TempFolder.h"
#include "controls/acUtils.h"
#include "platform/files/Cp1251.h"
#include "platform/desktop/XdgClassesRoot.h"

namespace {

// Desktop data in a temporary folder: the user's mimeapps.list and a system one, and one folder of
// desktop entries.
class XdgData : public ::testing::Test {
protected:
    // Only the entries' folder is made here; the two lists stay absent until a test writes them,
    // which the test without any lists relies on.
    XdgData() { QDir(QString::fromStdString(folder.path())).mkpath("applications"); }

    void entry(const std::string& id, const std::string& text) { writeFile(folder.file("applications/" + id), text); }
    // Builds a new tree on each call, so a test that rewrites a list calls root() again. The order
    // of the lists matters: the user's comes before the system's.
    XdgClassesRoot root() const
    {
        return XdgClassesRoot({folder.file("user-mimeapps.list"), folder.file("system-mimeapps.list")},
                              {folder.file("applications")});
    }

    TempFolder folder;
};

// The "\\s" reaches the entry as \s, the format's escape for a space, so the program is "/opt/Web
// Browser/browser". The second action has no Name and must still be listed. The first line is 16
// characters long with its line end; a test below skips it by that number.
const char* const kBrowser = "[Desktop Entry]\n"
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
    // missing.desktop has no file in the folder, so the lookup must go on to the second name in
    // the same list and never reach the system's other.desktop.
    writeFile(folder.file("user-mimeapps.list"),
              "[Default Applications]\ntext/html=missing.desktop;browser.desktop;\n");
    writeFile(folder.file("system-mimeapps.list"), "[Default Applications]\ntext/html=other.desktop\n");
    const XdgClassesRoot tree = root();

    EXPECT_EQ(tree.openKey(".html")->value, "browser.desktop");
    const auto classKey = tree.openKey("\\browser.desktop");
    ASSERT_TRUE(classKey);
    EXPECT_EQ(classKey->value, "Web Browser");
    // A closing backslash is accepted. The entry's own Exec appears as "open", followed by the
    // actions in the order of the Actions line.
    EXPECT_EQ(tree.openKey("\\browser.desktop\\shell\\")->subKeys,
              (std::vector<std::string>{"open", "new-window", "new-private-window"}));
    // The key keeps the field code %u; only GetShellOpenCommand, checked at the end, cuts the
    // command down to the program, even when its path holds a space.
    EXPECT_EQ(tree.openKey("\\browser.desktop\\shell\\open\\command")->value, "/opt/Web Browser/browser %u");
    EXPECT_EQ(tree.openKey("\\browser.desktop\\shell\\new-window\\command")->value,
              "/opt/Web Browser/browser --new-window %u");
    // A verb that the entry doesn't offer and a class without an entry file both give no key at
    // all, not a key with an empty value.
    EXPECT_FALSE(tree.openKey("\\browser.desktop\\shell\\print"));
    EXPECT_FALSE(tree.openKey("\\other.desktop"));
    EXPECT_EQ(GetShellOpenCommand(".html", tree), "/opt/Web Browser/browser");
}

TEST_F(XdgData, WithoutADefaultAnAddedAssociationCountsAndThenTheCacheOfInstalledEntries)
{
    entry("browser.desktop", kBrowser);
    entry("viewer.desktop", "[Desktop Entry]\nName=Viewer\nExec=viewer %f\n");
    writeFile(folder.file("user-mimeapps.list"), "[Added Associations]\ntext/html=viewer.desktop;\n");
    // The user's list only adds viewer.desktop, while the system's names a default: a default in a
    // later list outranks an added association in an earlier one.
    writeFile(folder.file("system-mimeapps.list"), "[Default Applications]\ntext/html=browser.desktop\n");
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "/opt/Web Browser/browser");

    writeFile(folder.file("system-mimeapps.list"), "");
    // With the system's default gone, the added association decides, and "viewer %f" comes back as
    // "viewer".
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "viewer");

    // Without any association, the cache of the installed entries.
    writeFile(folder.file("user-mimeapps.list"), "");
    writeFile(folder.file("applications/mimeinfo.cache"),
              "[MIME Cache]\ntext/html=gone.desktop;browser.desktop;viewer.desktop;\n");
    // gone.desktop isn't installed, so the cache's next name wins; viewer.desktop is installed too
    // but stands later.
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "/opt/Web Browser/browser");
}

TEST_F(XdgData, AnEntryWithoutItsOwnCommandOpensThroughItsFirstAction)
{
    // The main group has no Exec, so the command can only come from the action group.
    entry("browser.desktop",
          "[Desktop Entry]\nName=B\nActions=window;\n[Desktop Action window]\nExec=/usr/bin/b --window %u\n");
    writeFile(folder.file("user-mimeapps.list"), "[Default Applications]\ntext/html=browser.desktop\n");
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "/usr/bin/b");
}

TEST_F(XdgData, NothingIsFoundWithoutAnInstalledDefault)
{
    const XdgClassesRoot tree = root();
    // A known file type has a key even when nothing handles it, with an empty value; an unknown
    // ending or an empty name has no key.
    EXPECT_EQ(tree.openKey(".html")->value, "");  // no lists at all
    EXPECT_FALSE(tree.openKey(".no-such-type-of-file"));
    EXPECT_FALSE(tree.openKey(""));

    // Adding 16 skips the "[Desktop Entry]" line of kBrowser, so that Hidden=true lands inside
    // that group, ahead of the other keys. A hidden entry counts as not installed.
    entry("browser.desktop", std::string("[Desktop Entry]\nHidden=true\n") + (kBrowser + 16));
    writeFile(folder.file("user-mimeapps.list"), "[Default Applications]\ntext/html=browser.desktop;gone.desktop\n");
    // Neither name in the list is usable, one being hidden and the other without a file, so the
    // value is empty as if there were no default.
    EXPECT_EQ(root().openKey(".html")->value, "");
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "");
}

TEST_F(XdgData, TheWebBrowserIsTheHandlerOfHttpBeforeTheProgramForHtmlFiles)
{
    entry("browser.desktop", kBrowser);
    entry("editor.desktop", "[Desktop Entry]\nName=Editor\nExec=html-editor %F\n");
    entry("text-browser.desktop", "[Desktop Entry]\nName=Text\nTerminal=true\nExec=text-browser %u\n");
    writeFile(folder.file("user-mimeapps.list"), "[Default Applications]\ntext/html=editor.desktop\n");
    writeFile(folder.file("system-mimeapps.list"), "[Default Applications]\nx-scheme-handler/http=browser.desktop\n");
    // The handler of http wins although it stands in the system's list and the program for
    // text/html in the user's.
    EXPECT_EQ(root().openKey(".html")->value, "browser.desktop");
    EXPECT_EQ(GetShellOpenCommand(".html", root()), "/opt/Web Browser/browser");
    EXPECT_EQ(root().openKey(".htm")->value, "browser.desktop");

    // An entry that runs in a terminal is passed over, for http and for HTML files alike.
    writeFile(folder.file("system-mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/http=text-browser.desktop\n");
    // The only http handler needs a terminal, so the lookup falls back to the default for
    // text/html.
    EXPECT_EQ(root().openKey(".html")->value, "editor.desktop");
    writeFile(folder.file("system-mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/http=text-browser.desktop;browser.desktop\n");
    // Passing over a terminal entry doesn't end the list: the next http handler is tried before
    // text/html is asked.
    EXPECT_EQ(root().openKey(".html")->value, "browser.desktop");
    writeFile(folder.file("system-mimeapps.list"), "");
    writeFile(folder.file("user-mimeapps.list"),
              "[Default Applications]\ntext/html=text-browser.desktop;editor.desktop\n");
    EXPECT_EQ(root().openKey(".html")->value, "editor.desktop");

    // Other file types keep their own default.
    writeFile(folder.file("user-mimeapps.list"),
              "[Default Applications]\ntext/plain=editor.desktop\nx-scheme-handler/http=browser.desktop\n");
    // The http handler is set here as well, yet it must not take over plain text files.
    EXPECT_EQ(root().openKey(".txt")->value, "editor.desktop");
}

// Desktop entries are UTF-8 and so are the names of the file system: the command keeps every letter, and
// only the address, the label's 8-bit text, is converted.
TEST_F(XdgData, AnExecOutsideTheCodePageStartsAsWritten)
{
    entry("browser.desktop", "[Desktop Entry]\nName=B\nExec=/opt/Bücher/browser --profile=/home/jürgen/浏 %u\n");
    writeFile(folder.file("user-mimeapps.list"), "[Default Applications]\nx-scheme-handler/http=browser.desktop\n");
    ShellRecorder shell;
    // OpenWebAddress takes no tree as an argument, so the tree has to be installed for the whole
    // process, and removed after the call to keep it out of later tests.
    setClassesRoot(std::make_unique<XdgClassesRoot>(root()));
    OpenWebAddress(toAnsi(QString::fromUtf8("http://пример.рф/")), true);
    setClassesRoot(nullptr);
    // The command line is split into program and arguments, and %u is replaced by the address,
    // which is back in UTF-8 after its trip through the 8-bit code page.
    EXPECT_EQ(shell.requests,
              (std::vector<ShellRecorder::Request>{
                  {"start", "/opt/Bücher/browser", {"--profile=/home/jürgen/浏", "http://пример.рф/"}}}));
}

TEST_F(XdgData, TheClassHasTheEntrysIconAndFile)
{
    entry("browser.desktop", "[Desktop Entry]\nName=B\nIcon=web\\sbrowser\nExec=b %u\n");
    entry("plain.desktop", "[Desktop Entry]\nName=Plain\nExec=plain\n");
    const XdgClassesRoot tree = root();
    // DefaultIcon exists only for an entry with an Icon line, as plain.desktop shows below;
    // Location is there for both.
    EXPECT_EQ(tree.openKey("\\browser.desktop")->subKeys,
              (std::vector<std::string>{"shell", "DefaultIcon", "Location"}));
    ASSERT_TRUE(tree.openKey("\\browser.desktop\\DefaultIcon"));
    EXPECT_EQ(tree.openKey("\\browser.desktop\\DefaultIcon")->value, "web browser");
    EXPECT_EQ(tree.openKey("\\browser.desktop\\Location")->value, folder.file("applications/browser.desktop"));
    EXPECT_EQ(tree.openKey("\\plain.desktop")->subKeys, (std::vector<std::string>{"shell", "Location"}));
    EXPECT_FALSE(tree.openKey("\\plain.desktop\\DefaultIcon"));
}

// The desktop's data as the environment names it, with stand-in programs that write each argument they get
// (ended by a NUL) and, for the snap's wrapper, the variable it was given: the web link's whole road, from
// the lookup to a started process.
class PlantedBrowser : public ::testing::Test {
protected:
    // Sets the environment up first and resets the root last, so that lookups follow the planted
    // folders and not a root left from before.
    PlantedBrowser()
    {
        QDir(QString::fromStdString(folder.path())).mkpath("data/applications");
        QDir(QString::fromStdString(folder.path())).mkpath("config");
        QDir(QString::fromStdString(folder.path())).mkpath("bin");
        environment_.set("XDG_DATA_HOME", QByteArray::fromStdString(folder.file("data")));
        // The system's folder keeps the MIME database that tells ".html" is text/html.
        environment_.set("XDG_DATA_DIRS", "/usr/share");
        environment_.set("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.file("config")));
        // This folder is never created, so the machine's own system-wide associations can't decide
        // a test.
        environment_.set("XDG_CONFIG_DIRS", QByteArray::fromStdString(folder.file("none")));
        // The desktop's name can select a list of its own, such as gnome-mimeapps.list, that ranks
        // above mimeapps.list.
        environment_.unset("XDG_CURRENT_DESKTOP");
        environment_.set("PATH", QByteArray::fromStdString(folder.file("bin")) + ":" + qgetenv("PATH"));
        standIn("bin/xdg-open");
        writeFile(folder.file("config/mimeapps.list"),
                  "[Default Applications]\nx-scheme-handler/http=browser.desktop\n");
        setClassesRoot(nullptr);
    }
    void SetUp() override
    {
        if (!mimeTypeKnown("page.html", "text/html"))
            GTEST_SKIP() << "needs the MIME database (shared-mime-info)";
    }
    // The body runs before the members are destroyed, so the root is reset while the folder and
    // the environment are still in place.
    ~PlantedBrowser() override { setClassesRoot(nullptr); }

    void standIn(const std::string& name) const { writeStandInProgram(folder.file(name)); }
    void browserEntry(const std::string& exec) const
    {
        writeFile(folder.file("data/applications/browser.desktop"),
                  "[Desktop Entry]\nType=Application\nName=B\nExec=" + exec + "\n");
    }
    // The arguments the stand-in received.
    std::vector<std::string> received(const std::string& name) const { return standInArguments(folder.file(name)); }

    TempFolder folder;
    // Holds a space, quotes, a semicolon and a command substitution. It must arrive as one
    // unchanged argument; a shell on the way would split it or create the file made-by-address.
    const std::string address = "http://example.com/a b?x=\"1\";$(touch made-by-address)";

private:
    ScopedEnvironment environment_;
};

TEST_F(PlantedBrowser, ASnapThroughEnvGetsTheAddress)
{
    standIn("bin/firefox");
    const std::string hint = "/var/lib/snapd/desktop/applications/firefox_firefox.desktop";
    browserEntry("env BAMF_DESKTOP_FILE_HINT=" + hint + " " + folder.file("bin/firefox") + " %u");
    OpenWebAddress(address, true);
    EXPECT_EQ(received("bin/firefox"), std::vector<std::string>{address});
    EXPECT_EQ(readFile(folder.file("bin/firefox.hint")), hint);
    // The general opener is only a fallback and must not run as well, or the link would open
    // twice.
    EXPECT_FALSE(fileExists(folder.file("bin/xdg-open.args")));
    EXPECT_FALSE(fileExists("made-by-address"));
}

TEST_F(PlantedBrowser, AFlatpakGetsTheAddressBetweenItsForwardingMarks)
{
    standIn("bin/flatpak");
    browserEntry(
        folder.file("bin/flatpak") +
        " run --branch=stable --arch=x86_64 --command=firefox --file-forwarding org.mozilla.firefox @@u %u @@");
    OpenWebAddress(address, true);
    // The marks @@u and @@ are passed on as they stand, and the address takes the place of %u as
    // an argument of its own between them.
    EXPECT_EQ(received("bin/flatpak"),
              (std::vector<std::string>{"run", "--branch=stable", "--arch=x86_64", "--command=firefox",
                                        "--file-forwarding", "org.mozilla.firefox", "@@u", address, "@@"}));
}

TEST_F(PlantedBrowser, ABrowserThatCannotStartLeavesTheAddressToTheOpener)
{
    browserEntry(folder.file("bin/no-such-flatpak") + " run org.mozilla.firefox @@u %u @@");
    // HTML files are given the same entry, so no second browser can step in when the start fails
    // and the address is left to xdg-open.
    writeFile(folder.file("config/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/http=browser.desktop\ntext/html=browser.desktop\n");
    OpenWebAddress(address, true);
    EXPECT_EQ(received("bin/xdg-open"), std::vector<std::string>{address});
}

}  // namespace
