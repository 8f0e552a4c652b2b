#include <gtest/gtest.h>

#include <QByteArray>

#include "common/ScopedEnvironment.h"
#include "common/StandInProgram.h"
#include "common/TempFolder.h"
#include "platform/desktop/Shell.h"

namespace {

// A stand-in for the desktop's opener, first on PATH: it writes each argument it gets, ended by a NUL.
class StandInOpener : public ::testing::Test {
protected:
    StandInOpener()
    {
        writeStandInProgram(folder.file("xdg-open"));
        environment_.set("PATH", QByteArray::fromStdString(folder.path()) + ":" + qgetenv("PATH"));
    }

    // The arguments the stand-in received.
    std::vector<std::string> received() { return standInArguments(folder.file("xdg-open")); }

    TempFolder folder;

private:
    ScopedEnvironment environment_;
};

// A blank, both kinds of quote, a semicolon, a command substitution, backticks and a pipe: a shell
// reading this would split or expand it, and the received list would differ.
const std::string kHostileAddress =
    "http://example.com/a b?q=\"x\" 'y';$(touch made-by-address)&z=`touch made-too`|cat";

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
