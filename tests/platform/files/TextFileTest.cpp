/*
 * Exercises reading, appending to and replacing text files in a real temporary folder, checking
 * the exact bytes, error texts, permissions and folder entries left behind. The fixture's
 * writeBytes and readBytes go through Qt, so the expected bytes do not depend on the classes under
 * test. errorTextOf turns failures into plain text; actions that could hang or must drop
 * privileges go through errorTextInChild, which runs them in a forked process and sends that text
 * back over a pipe. The syncing tests read a process-wide list filled by the fsync recorder, so
 * they clear it just before the step they judge.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ChildEnd.h"
#include "common/FileSizeLimit.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/SyncRecorder.h"
#include "platform/files/TextFile.h"

namespace {

// Gives each test a fresh temporary folder, and helpers to fill it and look into it.
class TextFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_.path().toStdString() + "/" + name; }

    // A failed ASSERT returns from this helper only, so the calling test goes on after it with the
    // failure recorded.
    static void writeBytes(const std::string& file, const std::string& bytes)
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }

    static std::string readBytes(const std::string& file)
    {
        QFile in(QString::fromStdString(file));
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void.
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
        return in.readAll().toStdString();
    }

    QStringList entries() const
    {
        // Hidden brings in the dot names that temporary files have, and System the pipes and
        // dangling links, so a leftover of any such kind shows up in the comparison. QDir sorts by
        // name unless told otherwise, which lets tests compare with a literal list.
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static std::vector<std::string> readAll(const std::string& file)
    {
        TextReader reader(file);
        std::vector<std::string> lines;
        std::string line;
        while (reader.readLine(line))
            lines.push_back(line);
        return lines;
    }

    // Removed with everything in it when the test ends, so a test that takes away the folder's
    // write permission has to give it back first.
    QTemporaryDir folder_;
};

// Only Error is caught; an exception of another type passes through and fails the test. "no error"
// stands for an action that returned normally.
template <typename Action>
std::string errorTextOf(Action action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

// What a child is given before it counts as hanging.
constexpr int kChildMilliseconds = 30'000;

// Runs the action in a child process that first prepares itself; gives the action's error text, or how the
// child ended when it did not get as far as giving one.
template <typename Prepare, typename Action>
std::string errorTextInChild(Prepare prepare, Action action)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        // The action works on the child's copy of memory: what it does to files is seen by the
        // parent, what it does to variables is not.
        const std::string text = prepare() ? errorTextOf(action) : "not prepared";
        [[maybe_unused]] const ssize_t sent = write(channel[1], text.data(), text.size());
        // _exit runs no destructors, so the child's copy of the fixture does not delete the
        // temporary folder that the parent still uses, and the child never goes on to run the
        // remaining tests.
        _exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char chunk[256];
    pollfd sent{channel[0], POLLIN, 0};
    int ready = 0;
    // The loop ends when read gives 0, which happens once the child's end of the pipe is closed as
    // well as the parent's own writing end, or when poll times out and leaves ready at 0. The time
    // allowed starts anew with each chunk received.
    for (ssize_t got;
         (ready = ::poll(&sent, 1, kChildMilliseconds)) == 1 && (got = read(channel[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(got));
    ::close(channel[0]);
    // A child silent for that long is not waited for again.
    const std::optional<int> status = waitForEnd(child, ready == 1 ? kChildMilliseconds : 0);
    if (!status)
        return "still running after " + std::to_string(kChildMilliseconds) + " ms, having sent \"" + text + "\"";
    // A signal outranks any text already sent: an action stopped by alarm gives "ended by signal
    // 14" on Linux, which no expected error text matches.
    if (WIFSIGNALED(*status))
        return "ended by signal " + std::to_string(WTERMSIG(*status));
    return text;
}

// Permissions do not bind the super-user, so as the super-user the action runs in a child as nobody.
template <typename Action>
std::string errorTextWithoutPrivileges(Action action)
{
    if (geteuid() != 0)
        return errorTextOf(action);
    const uid_t nobody = 65534;
    // The group goes first, because after setuid the process no longer has the right to change it.
    return errorTextInChild([] { return setgid(nobody) == 0 && setuid(nobody) == 0; }, action);
}

// An action that could wait or grow for ever runs in a child that a few seconds or 256 MiB more memory end.
template <typename Action>
std::string errorTextWithinLimits(Action action)
{
    return errorTextInChild(
        [] {
            // SIGALRM ends the process by default, and after 5 seconds it comes well before the
            // parent's limit of 30.
            alarm(5);
            unsigned long pages = 0;
            FILE* statm = std::fopen("/proc/self/statm", "r");
            const bool measured = statm && std::fscanf(statm, "%lu", &pages) == 1;
            if (statm)
                std::fclose(statm);
            // The first number in statm is the size of the address space in pages, which is also
            // what RLIMIT_AS bounds. The limit therefore grows with what the child already maps:
            // 10,000 pages of 4096 bytes give 40,960,000 + 268,435,456 = 309,395,456 bytes. A
            // fixed limit could lie below the size the child starts with.
            const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
            const rlimit memory{limit, limit};
            return measured && setrlimit(RLIMIT_AS, &memory) == 0;
        },
        action);
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, ReadsLinesByTheLineEndRules)
{
    // An LF ends a line, and each CR is dropped wherever it stands. Text after the last LF counts
    // as a line only if something remains without its CRs: "o\rne\r\ntwo\r" gives "one" and "two",
    // while "one\r\n\r" gives just "one".
    const std::vector<LineCase> cases = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"lone lf", "one\ntwo\n", {"one", "two"}},
        {"lone cr dropped", "o\rne\r\ntwo\r", {"one", "two"}},
        {"cr before crlf", "one\r\r\ntwo", {"one", "two"}},
        {"no final newline", "one\r\ntwo", {"one", "two"}},
        {"empty lines", "\r\n\n\r\n", {"", "", ""}},
        {"only a cr", "\r", {}},
        {"lone cr after the last line end", "one\r\n\r", {"one"}},
        {"lone crs after an lf", "one\n\r\r", {"one"}},
        {"empty file", "", {}},
        {"8-bit text kept", "\xC0\xE1\xA8\xB8\x98\r\n", {"\xC0\xE1\xA8\xB8\x98"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("lines.txt"), c.bytes);
        EXPECT_EQ(readAll(path("lines.txt")), c.lines);
    }
}

TEST_F(TextFileTest, ReadingPastTheEndGivesEmptyText)
{
    writeBytes(path("one.txt"), "only\r\n");
    TextReader reader(path("one.txt"));
    EXPECT_FALSE(reader.atEnd());
    std::string line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "only");
    // The end is known as soon as the last line has been taken, without a failing read first.
    EXPECT_TRUE(reader.atEnd());
    for (int i = 0; i < 2; ++i) {
        // A read past the end must clear the caller's string, not leave the former line in it; the
        // second round shows that this repeats.
        line = "stale";
        EXPECT_FALSE(reader.readLine(line));
        EXPECT_EQ(line, "");
    }
    reader.close();
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readLine(line));
}

TEST_F(TextFileTest, LinesLongerThanTheReadBlockStayWhole)
{
    // The first line's CR LF straddles the 256 KiB block boundary; the second spans three blocks.
    const std::string first(256 * 1024 - 1, 'a');
    // The first line and its CR LF take 262,145 bytes, so this one runs from offset 262,145 to
    // 862,144 and touches the second, third and fourth blocks.
    const std::string second(600'000, '\xE9');
    writeBytes(path("long.txt"), first + "\r\n" + second + "\r\nend");
    EXPECT_EQ(readAll(path("long.txt")), (std::vector<std::string>{first, second, "end"}));
}

TEST_F(TextFileTest, BlocksOfWholeLinesGiveTheFileAsItIs)
{
    // The lone CR before "c" and the one after "last" tell raw blocks from lines: readLine would
    // drop both, readLineBlock has to hand them on.
    const std::string bytes = std::string(300'000, 'a') + "\r\n" + std::string(200'000, 'b') + "\rc\n" +
                              std::string(100'000, 'd') + "\r\nlast\r";
    writeBytes(path("blocks.txt"), bytes);
    TextReader reader(path("blocks.txt"));
    std::string first;
    ASSERT_TRUE(reader.readLine(first));
    EXPECT_EQ(first, std::string(300'000, 'a'));

    std::string rest;
    std::string_view lines;
    while (reader.readLineBlock(lines)) {
        rest += lines;
        // Skips the readLine part, 300,000 bytes and its CR LF. Until the remaining 300,010 bytes
        // are all collected, the run just read was not the last and must end with an LF; the last
        // one here ends in a CR.
        if (rest.size() < bytes.size() - first.size() - 2) {
            EXPECT_EQ(lines.back(), '\n') << "a run ends with a whole line";
        }
    }
    // The call that returns false also empties the view.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(rest, bytes.substr(first.size() + 2));
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(TextFileTest, OpenFailuresCarryThePlatformTexts)
{
    writeBytes(path("file.txt"), "x\r\n");
    QDir(folder_.path()).mkdir("folder");
    // open reports ENOENT for a missing file and for a missing folder alike, yet the two are to
    // have different texts, so the errno value alone does not decide the message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {path("missing.txt"), "File not found"},
        {path("no-folder/missing.txt"), "Invalid filename"},
        {path("file.txt/below.txt"), "Invalid filename"},
        {path("folder"), "File access denied"},
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file);
        // A plain name: clang 14 lets no lambda capture a structured binding.
        const std::string& opened = file;
        EXPECT_EQ(errorTextOf([&] { TextReader reader(opened); }), text);
        EXPECT_EQ(errorTextOf([&] { TextAppender appender(opened); }), text);
    }
    // Appending does not create a file that is not there.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("missing.txt"))));
}

TEST_F(TextFileTest, RunningOutOfFileHandlesIsReported)
{
    writeBytes(path("file.txt"), "x\r\n");
    rlimit previous{};
    getrlimit(RLIMIT_NOFILE, &previous);
    // dup gives the lowest free descriptor, and RLIMIT_NOFILE is one more than the highest number
    // allowed. If 5 is free, a limit of 5 permits 0 to 4, so the next open fails while those
    // already open keep working.
    const int lowestFree = dup(0);
    ::close(lowestFree);
    rlimit limited = previous;
    limited.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limited);
    const std::string text = errorTextOf([&] { TextReader reader(path("file.txt")); });
    // Put back before the check, so that later code can open files again whatever the outcome.
    setrlimit(RLIMIT_NOFILE, &previous);
    EXPECT_EQ(text, "Too many open files");
}

TEST(IoErrorText, NamesEachKindOfFailure)
{
    // A value without a text of its own falls back to its number, here the Linux values 5 for EIO
    // and 27 for EFBIG. The append tests below expect that last text when a file hits its size
    // limit.
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOENT, "File not found"},      {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},  {EPERM, "File access denied"},
        {EROFS, "File access denied"},   {EISDIR, "File access denied"},
        {ENOSPC, "Disk full"},           {EIO, "I/O error 5"},
        {EFBIG, "I/O error 27"},
    };
    for (const auto& [errnoValue, text] : cases)
        EXPECT_EQ(ioErrorText(errnoValue), text) << errnoValue;
}

TEST_F(TextFileTest, AppenderAddsCrLfLinesToTheEnd)
{
    writeBytes(path("list.htm"), "old\r\n");
    TextAppender appender(path("list.htm"));
    appender.writeLine("first");
    appender.writeLine("");
    appender.writeLine("\xC0\xE1");
    appender.close();
    EXPECT_EQ(readBytes(path("list.htm")), "old\r\nfirst\r\n\r\n\xC0\xE1\r\n");
    EXPECT_EQ(entries(), QStringList{"list.htm"}) << "no journal is left";
}

TEST_F(TextFileTest, OnlyRegularFilesAreOpenedAndNothingWaits)
{
    // Opening a pipe normally waits for its other end, and /dev/zero can be read for ever without
    // giving a line end, so a reader or appender that took either would hang or grow. That is why
    // these actions run within limits. /dev/full accepts an open and fails at the write with
    // ENOSPC, so "File access denied" shows that it was refused earlier, for its kind.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", path("zero-link").c_str()), 0);
    ASSERT_EQ(symlink("pipe", path("pipe-link").c_str()), 0);
    for (const std::string& file :
         {path("pipe"), path("pipe-link"), path("zero-link"), std::string("/dev/null"), std::string("/dev/full")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(errorTextWithinLimits([&] {
                      TextReader reader(file);
                      std::string line;
                      reader.readLine(line);
                  }),
                  "File access denied");
        EXPECT_EQ(errorTextWithinLimits([&] {
                      TextAppender appender(file);
                      appender.writeLine("line");
                      appender.close();
                  }),
                  "File access denied");
    }
}

TEST_F(TextFileTest, APathHoldingANulByteIsAnInvalidFilename)
{
    writeBytes(path("page.htm"), "old\r\n");
    // System calls stop at the NUL and would see the name of the existing page, so the whole
    // string has to be examined before it is passed on. The byte is added by itself because a
    // literal "\0junk" would convert to an empty string.
    const std::string withNul = path("page.htm") + std::string(1, '\0') + "junk";
    EXPECT_EQ(errorTextOf([&] { TextReader reader(withNul); }), "Invalid filename");
    EXPECT_EQ(errorTextOf([&] { TextAppender appender(withNul); }), "Invalid filename");
    EXPECT_EQ(errorTextOf([&] { saveLines(withNul, {"new"}); }), "Invalid filename");
    EXPECT_EQ(readBytes(path("page.htm")), "old\r\n");
    EXPECT_EQ(entries(), QStringList{"page.htm"});
}

TEST_F(TextFileTest, ReplacedFileIsSyncedThenItsFolderAfterTheRename)
{
    writeBytes(path("page.htm"), "old\r\n");
    syncedFiles().clear();
    saveLines(path("page.htm"), {"new"});
    // Taken after the save: a rename keeps the inode, so the page's inode now is that of the
    // temporary file, and finding it in the record shows that the new content was synced.
    struct stat page{}, folder{};
    ASSERT_EQ(stat(path("page.htm").c_str(), &page), 0);
    ASSERT_EQ(stat(folder_.path().toLocal8Bit().constData(), &folder), 0);
    const std::vector<SyncedFile>& synced = syncedFiles();
    const auto named = [&synced](const struct stat& info, bool isFolder) {
        return std::find_if(synced.begin(), synced.end(), [&](const SyncedFile& f) {
            return f.device == info.st_dev && f.inode == info.st_ino && f.folder == isFolder;
        });
    };
    const auto pageSynced = named(page, false);
    const auto folderSynced = named(folder, true);
    ASSERT_NE(pageSynced, synced.end()) << "the new page";
    ASSERT_NE(folderSynced, synced.end()) << "its folder";
    // Both iterators point into the one list, in the order of the calls, so the smaller one is the
    // earlier sync.
    EXPECT_LT(pageSynced, folderSynced);
}

TEST_F(TextFileTest, FailedAppendTakesTheFileBackToItsLengthBeforeTheBlock)
{
    writeBytes(path("list.htm"), "old\r\n");
    TextAppender appender(path("list.htm"));
    appender.writeLine("kept");
    appender.flush();
    // The file holds 11 bytes by now, and the ten lines of 39 bytes each would bring it to 401, so
    // the block runs into the limit in its second line.
    const FileSizeLimit limit(64);  // the next block gets part way, then fails
    for (int i = 0; i < 10; ++i)
        appender.writeLine("a line of the block that does not fit");
    EXPECT_EQ(errorTextOf([&] { appender.flush(); }), "I/O error 27");
    // Closing after the failure must neither throw nor write the lost block again.
    appender.close();
    EXPECT_EQ(readBytes(path("list.htm")), "old\r\nkept\r\n");
}

TEST_F(TextFileTest, ABlockOfSeveralWritesIsTakenBackWhole)
{
    writeBytes(path("list.htm"), "old\r\n");
    TextAppender appender(path("list.htm"));
    appender.writeLine("kept");
    appender.flush();
    const std::string line(1000, 'x');
    std::string failure;
    {
        // The first writes of the block fit; a later one runs into the limit.
        const FileSizeLimit limit(700 * 1000);
        // The loop stands inside the guarded action because the failure may come from a writeLine
        // that passes a full buffer on, not only from flush. The block is 1000 lines of 1002
        // bytes, far over the 700,000 allowed.
        failure = errorTextOf([&] {
            for (int i = 0; i < 1000; ++i)
                appender.writeLine(line);
            appender.flush();
        });
    }
    EXPECT_EQ(failure, "I/O error 27");
    // With the limit gone the appender is still usable, and its next block follows "kept"
    // directly, with nothing of the failed block between them.
    appender.writeLine("next");
    appender.close();
    EXPECT_EQ(readBytes(path("list.htm")), "old\r\nkept\r\nnext\r\n");
}

TEST_F(TextFileTest, ReplacerWritesExactBytesOverTheOldFile)
{
    // The old content is longer than the new, so a write over it without truncation would leave a
    // tail to be seen.
    writeBytes(path("page.htm"), "a much longer former content\r\n");
    saveLines(path("page.htm"), {"<html>", "", "\xC0\xE1\xE2"});
    EXPECT_EQ(readBytes(path("page.htm")), "<html>\r\n\r\n\xC0\xE1\xE2\r\n");
    EXPECT_EQ(entries(), QStringList{"page.htm"});
}

TEST_F(TextFileTest, ReplacerWithoutCommitLeavesTheOldFileWhole)
{
    writeBytes(path("page.htm"), "old\r\n");
    {
        FileReplacer replacer(path("page.htm"));
        for (int i = 0; i < 20'000; ++i)  // more than one output block reaches the temporary file
            replacer.writeLine("new line of the page");
    }
    // The destructor without a commit drops the 440,000 bytes written and removes the temporary
    // file.
    EXPECT_EQ(readBytes(path("page.htm")), "old\r\n");
    EXPECT_EQ(entries(), QStringList{"page.htm"});
}

// Every append to a file, and a process's first replacement of it, clear away the temporary files that
// killed replacements of that file left, and no one else's.
class StaleTemporaries : public TextFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StaleTemporaries, AWriteRemovesTheStaleTemporaryFilesOfItsOwnFileOnly)
{
    const bool appending = GetParam();
    writeBytes(path("search.htm"), "old\r\n");
    // Each of these misses the pattern in one way: another file's name, seven characters at the
    // end in place of six, characters other than letters and digits, and no leading dot.
    QStringList others = {".other.htm.a1B2c3", ".search.htm.toolong", ".search.htm.a-b_c1", "search.htm.a1B2c3"};
    for (const QString& name : others + QStringList{".search.htm.a1B2c3", ".search.htm.Z9y8X7", ".search.htm.Live01"})
        writeBytes(path(name.toStdString()), "left by a search that was killed\r\n");
    // In a shared folder another user's file of that name is not ours to remove.
    if (geteuid() == 0) {
        // The name fits the pattern exactly, so only its owner can keep it from being removed.
        writeBytes(path(".search.htm.N0body"), "another user's\r\n");
        ASSERT_EQ(chown(path(".search.htm.N0body").c_str(), 65534, 65534), 0);
        others << ".search.htm.N0body";
    }
    // Another file of the folder replaced first leaves this one's first replacement to come.
    saveLines(path("third.htm"), {"x"});
    others << "third.htm";
    // A search still writing its temporary file holds it locked.
    const int live = ::open(path(".search.htm.Live01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // flock locks belong to the open file description, so this one also holds against a second
    // open of the file in the same process.
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    if (appending) {
        TextAppender file(path("search.htm"));
        file.writeLine("new");
        file.close();
    } else {
        saveLines(path("search.htm"), {"new"});
    }
    ::close(live);
    QStringList expected = others + QStringList{".search.htm.Live01", "search.htm"};
    QStringList found = entries();
    // QDir orders names without regard to case and QStringList::sort with it, so both lists are
    // sorted the same way before they are compared.
    expected.sort();
    found.sort();
    EXPECT_EQ(found.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(readBytes(path("search.htm")), appending ? "old\r\nnew\r\n" : "new\r\n");
}

INSTANTIATE_TEST_SUITE_P(ReplaceOrAppend, StaleTemporaries, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Append" : "Replace"; });

// A page that can always be made again takes its name whatever lies there: a link is replaced, not
// written through; only what cannot be replaced by a file is an error.
TEST_F(TextFileTest, APageMadeAnewTakesTheNameItselfAndNeverWritesThroughALink)
{
    struct NameCase {
        const char* name;
        std::function<void()> prepare;
        // When false, the save must fail and what lay at the name must stay.
        bool replaced;
    };
    const std::vector<NameCase> cases = {
        {"nothing there", [] {}, true},
        {"a link to a file", [&] { ASSERT_EQ(symlink("kept.htm", path("page.htm").c_str()), 0); }, true},
        {"a link to nowhere", [&] { ASSERT_EQ(symlink("nowhere/page.htm", path("page.htm").c_str()), 0); }, true},
        {"a folder", [&] { ASSERT_TRUE(QDir(folder_.path()).mkdir("page.htm")); }, false},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(path("page.htm").c_str(), 0666), 0); }, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One call clears a folder and the next whatever else the last case left at the name,
        // since unlink does not remove folders.
        QDir(folder_.path() + "/page.htm").removeRecursively();
        ::unlink(path("page.htm").c_str());
        writeBytes(path("kept.htm"), "the link's target\r\n");
        c.prepare();
        const std::string text = errorTextOf([&] {
            FileReplacer page(path("page.htm"), FileReplacer::Sync::unsynced);
            page.write("made\r\n");
            page.commit();
        });
        EXPECT_EQ(text, c.replaced ? "no error" : "Cannot create file " + path("page.htm"));
        EXPECT_EQ(readBytes(path("kept.htm")), "the link's target\r\n");
        struct stat info{};
        // lstat looks at the name itself; stat would follow a link that was left in place and
        // report its target as a regular file.
        ASSERT_EQ(lstat(path("page.htm").c_str(), &info), 0);
        EXPECT_EQ(S_ISREG(info.st_mode), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(readBytes(path("page.htm")), "made\r\n");
        }
        EXPECT_EQ(entries(), (QStringList{"kept.htm", "page.htm"}));
    }
}

// In a shared folder (sticky, writable by all) a neighbour's link or writable file at the page's name is
// never written through: the page takes the name as the owner's own file where the folder lets the owner
// replace it, and is an error where it does not.
TEST_F(TextFileTest, APageMadeAnewInASharedFolderIsTheOwnersOwnOrAnError)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a neighbour's files are made by the super-user";
    constexpr uid_t kOwner = 65534, kNeighbour = 65533;
    // A QTemporaryDir is open to its owner alone, so the child could not reach the shared folders
    // inside it after changing its user.
    ASSERT_EQ(chmod(folder_.path().toLocal8Bit().constData(), 0755), 0);
    struct SharedCase {
        const char* name;
        bool linked;        // the neighbour's link to the owner's notes, else the neighbour's file open to all
        bool ownersFolder;  // the owner's sticky folder, else the super-user's, as /tmp is
    };
    for (const SharedCase& c :
         {SharedCase{"link in the owner's folder", true, true}, SharedCase{"file in the owner's folder", false, true},
          SharedCase{"link in a common folder", true, false}, SharedCase{"file in a common folder", false, false}}) {
        SCOPED_TRACE(c.name);
        const std::string shared = path(std::string("shared-") + (c.linked ? "l" : "f") + (c.ownersFolder ? "o" : "c"));
        ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
        // The mode given to mkdir is cut by the umask; chmod sets all of it, with the sticky bit.
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        // In a sticky folder a name may be replaced by the file's owner, the folder's owner or the
        // super-user. The neighbour's entry can therefore be replaced by kOwner in a folder of its
        // own, but not in one of the super-user's.
        ASSERT_EQ(chown(shared.c_str(), c.ownersFolder ? kOwner : 0, 0), 0);
        const std::string notes = shared + "/notes.htm", page = shared + "/search.htm";
        writeBytes(notes, "the owner's notes\r\n");
        ASSERT_EQ(chown(notes.c_str(), kOwner, kOwner), 0);
        if (c.linked) {
            ASSERT_EQ(symlink("notes.htm", page.c_str()), 0);
            // lchown changes the link itself, where chown would give away the notes it points to.
            ASSERT_EQ(lchown(page.c_str(), kNeighbour, kNeighbour), 0);
        } else {
            writeBytes(page, "the neighbour's\r\n");
            ASSERT_EQ(chown(page.c_str(), kNeighbour, kNeighbour), 0);
            ASSERT_EQ(chmod(page.c_str(), 0666), 0);
        }
        // The comma drops umask's result, so only the two identity changes decide whether the
        // child is prepared. The umask of 022 is what makes the new page 0644 below.
        const std::string text = errorTextInChild([] { return umask(022), setgid(kOwner) == 0 && setuid(kOwner) == 0; },
                                                  [&] {
                                                      FileReplacer out(page, FileReplacer::Sync::unsynced);
                                                      out.write("made\r\n");
                                                      out.commit();
                                                  });
        EXPECT_EQ(readBytes(notes), "the owner's notes\r\n");
        struct stat info{};
        ASSERT_EQ(lstat(page.c_str(), &info), 0);
        if (c.ownersFolder) {
            EXPECT_EQ(text, "no error");
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_uid, kOwner);
            EXPECT_EQ(info.st_mode & 0777, 0644u);
            EXPECT_EQ(readBytes(page), "made\r\n");
        } else {
            EXPECT_EQ(text, "Cannot create file " + page);
            EXPECT_EQ(info.st_uid, kNeighbour);
            if (!c.linked) {
                // The file is writable by all, so this also shows that the replacer does not fall
                // back to writing into it.
                EXPECT_EQ(readBytes(page), "the neighbour's\r\n");
            }
        }
        EXPECT_EQ(QDir(QString::fromStdString(shared))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"notes.htm", "search.htm"}));
    }
}

TEST_F(TextFileTest, UnsyncedReplacerStillReplacesThroughItsTemporaryFile)
{
    writeBytes(path("search.htm"), "old\r\n");
    syncedFiles().clear();
    FileReplacer replacer(path("search.htm"), FileReplacer::Sync::unsynced);
    replacer.writeLine("new");
    EXPECT_EQ(readBytes(path("search.htm")), "old\r\n");
    replacer.commit();
    EXPECT_EQ(readBytes(path("search.htm")), "new\r\n");
    EXPECT_EQ(entries(), QStringList{"search.htm"});
    EXPECT_TRUE(syncedFiles().empty()) << "neither the page nor its folder";
}

TEST_F(TextFileTest, AppendedLinesAreSyncedWhenTheFileCloses)
{
    writeBytes(path("page.htm"), "old\r\n");
    TextAppender appender(path("page.htm"));
    appender.writeLine("new");
    // Cleared after the line is written, so the one sync counted below comes from close.
    syncedFiles().clear();
    appender.close();
    struct stat page{};
    ASSERT_EQ(stat(path("page.htm").c_str(), &page), 0);
    ASSERT_EQ(syncedFiles().size(), 1u);
    EXPECT_EQ(syncedFiles()[0].inode, page.st_ino);
    EXPECT_EQ(readBytes(path("page.htm")), "old\r\nnew\r\n");
}

TEST_F(TextFileTest, FailedWriteIsAStreamWriteErrorAndKeepsTheOldFile)
{
    writeBytes(path("page.htm"), "old\r\n");
    const std::string text = errorTextOf([&] {
        // The 100 lines need 3100 bytes. The limit lives inside the action, so it is already gone
        // when the results are checked.
        const FileSizeLimit limit(1000);
        saveLines(path("page.htm"), std::vector<std::string>(100, "a line too many for the limit"));
    });
    EXPECT_EQ(text, "Stream write error");
    EXPECT_EQ(readBytes(path("page.htm")), "old\r\n");
    EXPECT_EQ(entries(), QStringList{"page.htm"});
}

TEST_F(TextFileTest, ReplacerThatCannotCreateNamesThePathAsGiven)
{
    QDir(folder_.path()).mkdir("folder");
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0666), 0);
    for (const std::string& target : {path("no-folder/page.htm"), path("folder"), path("pipe")}) {
        // Here the text names the target whatever the cause, unlike the texts for reading and
        // appending.
        EXPECT_EQ(errorTextOf([&] { saveLines(target, {"x"}); }), "Cannot create file " + target);
    }
    EXPECT_EQ(entries(), (QStringList{"folder", "pipe"}));
}

TEST_F(TextFileTest, FilesWeMayNotUseStayErrors)
{
    ASSERT_EQ(chmod(folder_.path().toLocal8Bit().constData(), 0777), 0);  // the folder itself is open to all
    writeBytes(path("page.htm"), "old\r\n");
    // The folder would allow a rename over this page, so the refusal has to come from the page's
    // own permissions.
    chmod(path("page.htm").c_str(), 0444);
    writeBytes(path("secret.htm"), "x\r\n");
    chmod(path("secret.htm").c_str(), 0);

    EXPECT_EQ(errorTextWithoutPrivileges([&] { saveLines(path("page.htm"), {"x"}); }),
              "Cannot create file " + path("page.htm"));
    EXPECT_EQ(errorTextWithoutPrivileges([&] { TextAppender appender(path("page.htm")); }), "File access denied");
    EXPECT_EQ(errorTextWithoutPrivileges([&] { TextReader reader(path("secret.htm")); }), "File access denied");
    EXPECT_EQ(readBytes(path("page.htm")), "old\r\n");
    EXPECT_EQ(entries(), (QStringList{"page.htm", "secret.htm"}));
}

TEST_F(TextFileTest, AWritableFileInAFolderThatTakesNoNewFileIsRewrittenInPlace)
{
    writeBytes(path("page.htm"), "old page\r\n");
    ASSERT_EQ(chmod(path("page.htm").c_str(), 0666), 0);
    // No temporary file can be made here, which leaves writing into the existing page. That serves
    // page.htm, open to all, but not other.htm, which would have to be created.
    ASSERT_EQ(chmod(folder_.path().toLocal8Bit().constData(), 0555), 0);
    EXPECT_EQ(errorTextWithoutPrivileges([&] { saveLines(path("page.htm"), {"<html>", "new"}); }), "no error");
    EXPECT_EQ(errorTextWithoutPrivileges([&] { saveLines(path("other.htm"), {"x"}); }),
              "Cannot create file " + path("other.htm"));
    ASSERT_EQ(chmod(folder_.path().toLocal8Bit().constData(), 0755), 0);
    EXPECT_EQ(readBytes(path("page.htm")), "<html>\r\nnew\r\n");
    EXPECT_EQ(entries(), QStringList{"page.htm"});
}

TEST_F(TextFileTest, NewFileGetsNormalPermissionsAndAReplacedOneKeepsItsOwn)
{
    // Fixed for the test because it decides the mode of a new file: 0666 without 022 is 0644. The
    // replaced file must keep its 0640 instead.
    const mode_t previousMask = umask(022);
    saveLines(path("new.htm"), {"x"});
    writeBytes(path("kept.htm"), "old\r\n");
    chmod(path("kept.htm").c_str(), 0640);
    saveLines(path("kept.htm"), {"x"});
    umask(previousMask);

    struct stat info{};
    ASSERT_EQ(stat(path("new.htm").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ASSERT_EQ(stat(path("kept.htm").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(TextFileTest, ReplacedFileKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the super-user can replace a file of someone else's";
    writeBytes(path("page.htm"), "old\r\n");
    // The new content arrives in a file made by the super-user, so the former owner and group have
    // to be carried over to it.
    ASSERT_EQ(chown(path("page.htm").c_str(), 65534, 65534), 0);
    saveLines(path("page.htm"), {"new"});
    struct stat info{};
    ASSERT_EQ(stat(path("page.htm").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST_F(TextFileTest, BareNameLiesInTheCurrentFolder)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    saveLines("page.htm", {"here"});
    const std::vector<std::string> lines = readAll("page.htm");
    // Restored before the checks, so that the process has left the temporary folder before it is
    // removed.
    QDir::setCurrent(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"here"});
    EXPECT_EQ(readBytes(path("page.htm")), "here\r\n");
}

TEST_F(TextFileTest, ReplacingThroughALinkWritesItsTarget)
{
    writeBytes(path("real.htm"), "old\r\n");
    ASSERT_EQ(symlink("real.htm", path("link.htm").c_str()), 0);
    // saveLines follows the link, unlike the unsynced FileReplacer above, which takes the link's
    // own name.
    saveLines(path("link.htm"), {"new"});
    EXPECT_EQ(readBytes(path("real.htm")), "new\r\n");
    EXPECT_EQ(QFileInfo(QString::fromStdString(path("link.htm"))).isSymLink(), true);
}

TEST_F(TextFileTest, EightBitPathsNameTheFilesInTheFileSystemsEncoding)
{
    const std::string name = toAnsi(QString::fromUtf8("Поиск.htm"));
    saveLines(path(name), {"x"});
    // Qt looks the file up by its Unicode name, so it is found only if saveLines converted the
    // 8-bit name and did not use its bytes as they were.
    EXPECT_TRUE(QFile::exists(folder_.path() + QString::fromUtf8("/Поиск.htm")));
    EXPECT_EQ(readAll(path(name)), std::vector<std::string>{"x"});
}

}  // namespace
