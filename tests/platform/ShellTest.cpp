/*
 * Checks that addresses and program arguments reach the started program byte for byte, without a
 * shell interpreting them. A small script takes the place of xdg-open and records its arguments in
 * a file beside itself. The program runs on its own, so a test starts it and then waits in
 * received() for that file.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <sys/stat.h>

#include "common/TempFolder.h"
#include "common/Wait.h"
#include "platform/Shell.h"

namespace {

// A stand-in for the desktop's opener, first on PATH: it writes each argument it gets, ended by a NUL.
class StandInOpener : public ::testing::Test {
protected:
    StandInOpener() : previousPath_(qgetenv("PATH"))
    {
        const std::string script = folder.file("xdg-open");
        // The arguments go to a temporary name first and are then renamed, so the waiting test
        // cannot read a half-written file.
        writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
        chmod(script.c_str(), 0755);
        // The old PATH stays at the end because the script itself needs mv.
        qputenv("PATH", QByteArray::fromStdString(folder.path()) + ":" + previousPath_);
    }
    ~StandInOpener() override { qputenv("PATH", previousPath_); }

    // The arguments the stand-in received.
    std::vector<std::string> received()
    {
        const std::string file = folder.file("xdg-open.args");
        if (!waitFor([&] { return fileExists(file); })) return {"(not started)"};
        std::vector<std::string> arguments;
        const std::string bytes = readFile(file);
        // Each NUL ends an argument, so empty ones survive: "a\0\0" gives "a" and "".
        for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(bytes.substr(start, end - start));
        return arguments;
    }

    TempFolder folder;

private:
    QByteArray previousPath_;
};

// Holds a space, quotes and shell operators. A shell would split it and run the two touch
// commands, whose files the tests look for.
const std::string kHostileAddress = "http://example.com/a b?q=\"x\" 'y';$(touch made-by-address)&z=`touch made-too`|cat";

TEST_F(StandInOpener, AnAddressReachesTheOpenerAsOneUnchangedArgument)
{
    Shell().openAddress(kHostileAddress);
    EXPECT_EQ(received(), std::vector<std::string>{kHostileAddress});
    EXPECT_FALSE(fileExists(folder.file("made-by-address")));
    EXPECT_FALSE(fileExists(folder.file("made-too")));
}

TEST_F(StandInOpener, AProgramGetsItsArgumentsAsGiven)
{
    Shell().startProgram(folder.file("xdg-open"), {kHostileAddress, "second one"});
    EXPECT_EQ(received(), (std::vector<std::string>{kHostileAddress, "second one"}));
    EXPECT_FALSE(fileExists(folder.file("made-by-address")));
}

}  // namespace
