/*
 * Checks how the Exec value of a desktop entry becomes an argument list for opening an address.
 * The work has two stages whose order matters: desktopEntryString undoes the string escapes of the
 * file, then execArguments splits words, handles quotes and fills in the percent codes. A table of
 * commands runs through both stages, and the smaller tests take one stage alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/DesktopEntryExec.h"

namespace {

using Arguments = std::vector<std::string>;

// The address contains a blank on purpose: it must stay one argument, so codes have to be filled
// in after the words are split.
const ExecFields kFields{"http://example.com/a b?x=1", "web-browser", "Web Browser",
                         "/usr/share/applications/b.desktop"};
// Copied from kFields, so it must stay below it: globals in one source file are initialised in
// order.
const std::string kAddress = kFields.address;

// Exec values as they stand in the desktop entry's file, string escapes and all.
TEST(DesktopEntryExec, ReadsTheCommandLineByTheDesktopEntryRules)
{
    struct Case {
        const char* name;
        std::string exec;
        Arguments arguments;
    };
    // An empty list is the expected answer for a refused command, such as one with an unknown code
    // or an open quote. In the quoted echo case, \\" in the file becomes \" after the first stage
    // and a plain quote after the second. With \s the blank appears before splitting, so
    // /opt/Web\sBrowser breaks into two words.
    const std::vector<Case> cases = {
        {"program and a URL code", "browser %u", {"browser", kAddress}},
        {"snap wrapper through env",
         "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop /snap/bin/firefox %u",
         {"env", "BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop",
          "/snap/bin/firefox", kAddress}},
        {"flatpak keeps its forwarding marks",
         "/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=firefox --file-forwarding org.mozilla.firefox @@u %u @@",
         {"/usr/bin/flatpak", "run", "--branch=stable", "--arch=x86_64", "--command=firefox", "--file-forwarding",
          "org.mozilla.firefox", "@@u", kAddress, "@@"}},
        {"list codes and file codes take the address too", "viewer --new %U", {"viewer", "--new", kAddress}},
        {"file code", "viewer %f", {"viewer", kAddress}},
        {"a code inside a word", "browser --url=%u", {"browser", "--url=" + kAddress}},
        {"no code: the address is appended", "browser --new-window", {"browser", "--new-window", kAddress}},
        {"quoted program path with spaces", "\"/opt/Web Browser/browser\" %u", {"/opt/Web Browser/browser", kAddress}},
        {"escapes inside quotes", R"(sh -c "echo \\"\\`\\$\\\\" %u)", {"sh", "-c", "echo \"`$\\", kAddress}},
        {"escapes inside quotes written with one backslash", R"(sh -c "a\"b\$" %u)", {"sh", "-c", "a\"b$", kAddress}},
        {"a quoted part joins its word", "b --title=\"A B\"x %u", {"b", "--title=A Bx", kAddress}},
        {"empty quotes are an empty argument", "b \"\" %u", {"b", "", kAddress}},
        {"string escapes of the value", "/opt/Web\\sBrowser/b\\t%u", {"/opt/Web", "Browser/b", kAddress}},
        {"a backslash outside quotes stays", "b C:\\x %u", {"b", "C:\\x", kAddress}},
        {"icon code gives two arguments", "b %i %u", {"b", "--icon", "web-browser", kAddress}},
        {"name and location codes",
         "b --class=%c %k %u",
         {"b", "--class=Web Browser", "/usr/share/applications/b.desktop", kAddress}},
        {"deprecated codes are dropped", "b %d %D %n %N %v %m -x%d %u", {"b", "-x", kAddress}},
        {"a percent sign", "b --rate=100%% %u", {"b", "--rate=100%", kAddress}},
        {"a percent sign inside quotes", "b \"100%%\" %u", {"b", "100%", kAddress}},
        {"blanks around and between", "  b \t  %u  ", {"b", kAddress}},
        {"unknown code", "b %1", {}},
        {"a lone percent sign at the end", "b %", {}},
        {"a code inside quotes", "sh -c \"b %u\"", {}},
        {"an open quote", "\"/opt/b %u", {}},
        {"icon code inside a word", "b x%i %u", {}},
        {"nothing but blanks", " \t ", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(execArguments(desktopEntryString(c.exec), kFields), c.arguments) << c.name;
}

TEST(DesktopEntryExec, CodesThatGiveNothingMakeNoArgument)
{
    const ExecFields bare{"http://x", "", "", ""};
    // Codes whose field is empty vanish, unlike a written "", which stays as an empty argument. %i
    // drops its --icon as well.
    EXPECT_EQ(execArguments("b %i %c %k %u", bare), (Arguments{"b", "http://x"}));
}

TEST(DesktopEntryExec, StringEscapes)
{
    EXPECT_EQ(desktopEntryString(R"(a\sb\nc\td\re\\f)"), "a b\nc\td\re\\f");
    // Other escapes are left for the command-line rules.
    EXPECT_EQ(desktopEntryString(R"(\"\$\`\x\)"), R"(\"\$\`\x\)");
    // Four backslashes give two, since a backslash produced by one pair is not read again.
    EXPECT_EQ(desktopEntryString(R"(\\\\)"), R"(\\)");
}

}  // namespace
