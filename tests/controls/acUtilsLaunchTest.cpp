/*
 * Covers the path from a registered command text to the request made to the shell. It starts with
 * the string splitting, goes on to finding the open command for a file type in a class registry
 * built in memory, and ends with web addresses and mail messages being opened. The launch tests
 * install such a registry for their scope and compare what the recorder collected. A new window
 * leads to a "start" request when a usable browser is registered; otherwise the address goes to
 * the opener as "open".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeShell.h"
#include "controls/acUtils.h"

namespace {

using Request = ShellRecorder::Request;

struct SplitCase {
    const char* name;
    std::string command, program, parameters;
};

TEST(SplitCommandLine, FollowsTheQuotingAndOptionRules)
{
    // The splitting rules depend on each other, so a change for one row can break another. In
    // "C:\Tools -x\browser.exe -new %1" the first " -" lies inside a folder name and is passed
    // over; the later " -new" is not tried, so the split falls at " %" and -new stays with the
    // program. Without an extension, as in "/usr/lib/web browser/browser --new-window %u", the
    // first option splits at once.
    const std::vector<SplitCase> cases = {
        {"quoted path with spaces", "\"C:\\Program Files\\Web Browser\\browser.exe\" -nohome",
         "C:\\Program Files\\Web Browser\\browser.exe", "-nohome"},
        {"quoted placeholder loses its two quotes", "\"C:\\Program Files\\Browser\\browser.exe\" -url \"%1\"",
         "C:\\Program Files\\Browser\\browser.exe", "-url %1"},
        {"only the first two quotes of the rest go", "\"C:\\b.exe\" \"a\" \"b\"", "C:\\b.exe", "a \"b\""},
        {"quoted path alone", "\"C:\\Program Files\\b.exe\"", "C:\\Program Files\\b.exe", ""},
        {"quotes after the program", "C:\\Browser\\browser.exe \"%1\"", "C:\\Browser\\browser.exe", "%1"},
        {"unquoted path with spaces before a placeholder", "C:\\Program Files\\Web Browser\\browser.exe %1",
         "C:\\Program Files\\Web Browser\\browser.exe", "%1"},
        {"dash inside a folder name is passed over", "C:\\Program Files\\Web -Browser\\browser.exe %1",
         "C:\\Program Files\\Web -Browser\\browser.exe", "%1"},
        {"a passed-over separator is not looked for again", "C:\\Tools -x\\browser.exe -new %1",
         "C:\\Tools -x\\browser.exe -new", "%1"},
        {"without an extension the first option splits", "/usr/lib/web browser/browser --new-window %u",
         "/usr/lib/web browser/browser", "--new-window %u"},
        {"slash option", "C:\\Browser\\browser.exe /new %1", "C:\\Browser\\browser.exe", "/new %1"},
        {"backslash argument", "C:\\Browser\\browser.exe \\\\server\\page", "C:\\Browser\\browser.exe",
         "\\\\server\\page"},
        {"comma is dropped", "C:\\Tools\\viewer.exe,1", "C:\\Tools\\viewer.exe", "1"},
        {"rundll form, any letter case",
         "C:\\WINDOWS\\system32\\rundll32.exe C:\\WINDOWS\\system32\\url.DlL,FileProtocolHandler %1",
         "C:\\WINDOWS\\system32\\rundll32.exe C:\\WINDOWS\\system32\\url.DlL,FileProtocolHandler", "%1"},
        {"rundll form without an argument", "C:\\WINDOWS\\RUNDLL.EXE C:\\WINDOWS\\url.dll,Open",
         "C:\\WINDOWS\\RUNDLL.EXE C:\\WINDOWS\\url.dll,Open", ""},
        {"desktop entry command", "browser-esr %u", "browser-esr", "%u"},
        {"lone quote is dropped", "\"C:\\Browser\\browser.exe %1", "C:\\Browser\\browser.exe", "%1"},
        {"blanks and control characters around", " \t browser %1 \r\n", "browser", "%1"},
        {"program alone", "browser", "browser", ""},
        {"empty", "", "", ""},
        {"blanks only", " \t\r\n", "", ""},
    };
    for (const SplitCase& c : cases) {
        // Both parts are checked for each row, since text lost from one side would go unnoticed if
        // only the program were compared.
        const CommandLine line = SplitCommandLine(c.command);
        EXPECT_EQ(line.program, c.program) << c.name;
        EXPECT_EQ(line.parameters, c.parameters) << c.name;
    }
}

TEST(SplitAtSeparator, SplitsAtTheFirstOccurrence)
{
    struct Case {
        std::string separator, text;
        bool keep;
        std::string left, right;
    };
    // With keep set, the separator stays at the head of the right part: "a -b -c" gives "a" and "
    // -b -c"; without it the right part is "b -c". A separator that is empty or does not occur
    // leaves the whole text on the left.
    const std::vector<Case> cases = {
        {" -", "a -b -c", true, "a", " -b -c"},
        {" -", "a -b -c", false, "a", "b -c"},
        {",", "lib.dll,Entry", false, "lib.dll", "Entry"},
        {" %", "no placeholder", true, "no placeholder", ""},
        {" -", " -x", true, "", " -x"},
        {"", "text", true, "text", ""},
    };
    for (const Case& c : cases) {
        const SplitText split = SplitAtSeparator(c.separator, c.text, c.keep);
        EXPECT_EQ(split.left, c.left) << c.separator << "|" << c.text;
        EXPECT_EQ(split.right, c.right) << c.separator << "|" << c.text;
    }
}

// A class "htmlfile" for ".html", with the given shell verbs; each verb's command key has its command, and
// a verb without a command has no command key.
MemoryClassesRoot htmlClass(const std::vector<std::pair<std::string, const char*>>& verbs)
{
    // The file type points to the class by its default value, and the class holds the verbs below
    // its shell key. "Web page" is the default value of the class, which the %c row of the desktop
    // entry test relies on.
    MemoryClassesRoot root;
    root.key(".html", "htmlfile").key("htmlfile", "Web page");
    std::vector<std::string> names;
    for (const auto& [verb, command] : verbs) {
        names.push_back(verb);
        root.key("htmlfile\\shell\\" + verb);
        // A null command means no command key at all, while "" makes a key with an empty command.
        // The lookup cases need both forms.
        if (command)
            root.key("htmlfile\\shell\\" + verb + "\\command", command);
    }
    // Written after the loop because it lists the verb names gathered there, in the order given,
    // and that order decides which verb is found first.
    root.key("htmlfile\\shell", "", names);
    return root;
}

TEST(GetShellOpenCommand, WalksTheClassOfTheFileType)
{
    struct Case {
        const char* name;
        MemoryClassesRoot root;
        std::string fileType, program;
    };
    // A verb named open, or one containing it in any letter case such as "OpenNew", is picked and
    // then settles the result: if its command is empty or absent, the answer is empty even though
    // "view" has one. Only when no verb matches is the list walked, so print without a command and
    // edit with an empty one are skipped and viewer.exe is returned. The result is the program
    // alone, without its parameters.
    const std::vector<Case> cases = {
        {"open verb",
         htmlClass({{"print", "printer.exe %1"}, {"open", "\"C:\\Program Files\\B\\b.exe\" -nohome \"%1\""}}), ".html",
         "C:\\Program Files\\B\\b.exe"},
        {"open verb with an empty command", htmlClass({{"open", ""}, {"view", "viewer.exe %1"}}), ".html", ""},
        {"a verb holding open in capitals", htmlClass({{"print", "printer.exe %1"}, {"OpenNew", "newbrowser.exe %1"}}),
         ".html", "newbrowser.exe"},
        {"only the picked verb is tried", htmlClass({{"OpenNew", nullptr}, {"view", "viewer.exe %1"}}), ".html", ""},
        {"no open verb: the first with a command",
         htmlClass({{"print", nullptr}, {"edit", ""}, {"view", "viewer.exe %1"}, {"play", "player.exe"}}), ".html",
         "viewer.exe"},
        {"no verbs", htmlClass({}), ".html", ""},
        {"no shell key", MemoryClassesRoot().key(".html", "htmlfile").key("htmlfile"), ".html", ""},
        {"no class key", MemoryClassesRoot().key(".html", "htmlfile"), ".html", ""},
        {"empty class name", MemoryClassesRoot().key(".html", ""), ".html", ""},
        {"unknown file type", htmlClass({{"open", "b.exe %1"}}), ".htm", ""},
        {"empty file type", htmlClass({{"open", "b.exe %1"}}), "", ""},
        {"a dot alone", MemoryClassesRoot().key(".", "htmlfile").key("htmlfile\\shell\\open\\command", "b.exe"), ".",
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetShellOpenCommand(c.fileType, c.root), c.program) << c.name;
}

// Records launches without starting a program. GoogleTest makes a new fixture object for each
// test, so the list of requests starts empty.
class Launching : public ::testing::Test {
protected:
    ShellRecorder shell;
};

TEST_F(Launching, WebAddressGetsTheSchemeWhenItHasNone)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"www.example.com", "http://www.example.com"},
        {"example.com/page.htm", "http://example.com/page.htm"},
        {"", "http://"},
        {"https://example.org/", "https://example.org/"},
        {"ftp://files.example.org", "ftp://files.example.org"},
        {"see://anything", "see://anything"},
        {"mailto:a@example.com", "http://mailto:a@example.com"},
    };
    for (const auto& [address, opened] : cases)
        OpenWebAddress(address, false);
    // ASSERT stops the test on a wrong count, because the loop below indexes shell.requests by the
    // number of cases.
    ASSERT_EQ(shell.requests.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(shell.requests[i], (Request{"open", cases[i].second, {}}));
}

TEST_F(Launching, NewWindowStartsTheRegisteredBrowserWithTheAddressAsItsOneArgument)
{
    ScopedClassesRoot classes(htmlClass({{"open", "\"/opt/Web Browser/browser\" -nohome %u"}}));
    // Blanks, quotes and shell characters in the address must arrive unchanged in one list
    // element. The command's own words are split, so -nohome is an element by itself, and the
    // quoted program path keeps its blank but loses its quotes.
    const std::string address = "http://example.com/a b?x=\"1\";$(touch gone)&y=`id`";
    OpenWebAddress(address, true);
    OpenWebAddress("example.org", true);
    EXPECT_EQ(shell.requests,
              (std::vector<Request>{{"start", "/opt/Web Browser/browser", {"-nohome", address}},
                                    {"start", "/opt/Web Browser/browser", {"-nohome", "http://example.org"}}}));
}

TEST_F(Launching, TheBrowsersCommandIsReadByTheDesktopEntryRules)
{
    struct Case {
        const char* name;
        std::string command;
        Request started;
    };
    const std::string address = "http://example.com/";
    // Field codes expand one by one: %i becomes the two arguments "--icon" and the icon name, %c
    // the class's default value inside its own word, and %k the location. Without a code for the
    // address, it is added as the last argument. An unclosed quote or an empty program means
    // nothing is started and the address goes to the opener.
    const std::vector<Case> cases = {
        {"a snap through env",
         "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop /snap/bin/firefox %u",
         {"start",
          "env",
          {"BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop", "/snap/bin/firefox",
           address}}},
        {"a flatpak",
         "/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=firefox --file-forwarding org.mozilla.firefox @@u %u @@",
         {"start",
          "/usr/bin/flatpak",
          {"run", "--branch=stable", "--arch=x86_64", "--command=firefox", "--file-forwarding", "org.mozilla.firefox",
           "@@u", address, "@@"}}},
        {"no field code", "browser --new-window", {"start", "browser", {"--new-window", address}}},
        {"the entry's icon, name and file",
         "browser %i --class=%c %k %U",
         {"start", "browser", {"--icon", "web-browser", "--class=Web page", "/apps/browser.desktop", address}}},
        {"not a command line: the opener", "browser \"%u", {"open", address, {}}},
        {"no program by the command-line rules: the opener", "\"\" %u", {"open", address, {}}},
    };
    for (const Case& c : cases) {
        MemoryClassesRoot root = htmlClass({{"open", c.command.c_str()}});
        // Adds the icon and location keys that %i and %k read. The scoped object lives for one
        // pass of the loop, so each case sees only its own registry.
        ScopedClassesRoot classes(
            root.key("htmlfile\\DefaultIcon", "web-browser").key("htmlfile\\Location", "/apps/browser.desktop"));
        shell.requests.clear();
        OpenWebAddress(address, true);
        EXPECT_EQ(shell.requests, std::vector<Request>{c.started}) << c.name;
    }
}

TEST_F(Launching, ABrowserThatDoesNotStartHandsTheAddressToTheOpener)
{
    ScopedClassesRoot classes(htmlClass({{"open", "/usr/bin/flatpak run org.example.Browser %u"}}));
    // The recorder still notes the "start" request but reports failure, so both requests appear,
    // in the order tried. The opener gets the address with its scheme already added.
    shell.programsStart = false;
    OpenWebAddress("example.org", true);
    EXPECT_EQ(shell.requests,
              (std::vector<Request>{{"start", "/usr/bin/flatpak", {"run", "org.example.Browser", "http://example.org"}},
                                    {"open", "http://example.org", {}}}));
}

TEST_F(Launching, NewWindowWithoutARegisteredBrowserOpensTheAddress)
{
    // The file type names a class that has no shell key, so the lookup yields no command and no
    // "start" request is expected.
    ScopedClassesRoot classes(MemoryClassesRoot().key(".html", "htmlfile"));
    OpenWebAddress("example.com", true);
    EXPECT_EQ(shell.requests, (std::vector<Request>{{"open", "http://example.com", {}}}));
}

TEST_F(Launching, AnAddressThatReadsAsAnOptionIsNeverHandedToTheBrowser)
{
    ScopedClassesRoot classes(htmlClass({{"open", "browser %1"}}));
    // The text contains "://", so no scheme is put in front and it still begins with dashes. As a
    // browser argument it would read as an option, hence the single "open" request despite a
    // registered command.
    OpenWebAddress("--run-this=x://example.com", true);
    EXPECT_EQ(shell.requests, (std::vector<Request>{{"open", "--run-this=x://example.com", {}}}));
}

TEST_F(Launching, MailMessageTextWithAndWithoutAName)
{
    // An empty name leaves the bare address, while a given one puts the address in angle brackets
    // after it. The four fields after the question mark are written even when they are empty.
    OpenMailMessage("team@example.org", "", "", "", "", "");
    OpenMailMessage("ann@example.com", "Ann Example", "Hi there", "A & B?", "cc@example.com", "bcc@example.com");
    EXPECT_EQ(
        shell.requests,
        (std::vector<Request>{
            {"open", "mailto:team@example.org?Subject=&Body=&CC=&BCC=", {}},
            {"open",
             "mailto:Ann Example <ann@example.com>?Subject=Hi there&Body=A & B?&CC=cc@example.com&BCC=bcc@example.com",
             {}}}));
}

}  // namespace
