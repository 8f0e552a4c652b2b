/*
 * Runs the setup program as a separate process in temporary folders and checks what it leaves
 * behind: the exit status, standard error, plrbrows.ini in the folder where it ran, and the note
 * of that folder under the user's configuration folder. runSetup starts it with a chosen
 * environment, makeFolder provides the folders, and configurationIn and recordIn read the two
 * files back for an exact comparison. SetUp must redirect XDG_CONFIG_HOME before a run, or the
 * note would land in the real user's configuration. The last test starts no program: it moves this
 * process between folders and asks TDirectoryListBox for its directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

#include "common/ScopedEnvironment.h"
#include "common/TempFolder.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/FileCtrl.h"

namespace {

struct SetupRun {
    int exitCode;
    std::string standardError;
};

// Runs the setup program in folder with the display settings given (the others removed).
SetupRun runSetup(const QString& folder, const QStringList& display = {"QT_QPA_PLATFORM=offscreen"})
{
    const QString program = QStringLiteral(PELORA_SETUP_PROGRAM);
    // Copied afresh at each call, so the XDG_CONFIG_HOME that SetUp put into this process reaches
    // the program too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    // Only the first '=' divides name from value, and a later setting replaces an inherited one.
    // "XDG_CONFIG_HOME=" therefore gives a variable that is set but empty, which is not the same
    // as a removed one.
    for (const QString& setting : display)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QProcess setup;
    setup.setProcessEnvironment(environment);
    setup.setWorkingDirectory(folder);
    setup.start(program, {});
    // False both when the program cannot be started and when it runs longer than 60 seconds.
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_TRUE(setup.waitForFinished(60000)) << program.toStdString();
    // After a crash the exit code means nothing, so a failing status counts only together with a
    // normal exit.
    EXPECT_EQ(setup.exitStatus(), QProcess::NormalExit);
    return {setup.exitCode(), setup.readAllStandardError().toStdString()};
}

std::string configurationIn(const QString& folder)
{
    return readFile(QDir(folder).filePath("plrbrows.ini").toStdString());
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_TRUE(root_.isValid());
        // The program notes its folder in the user's configuration folder: here, one of the test's own.
        environment_.set("XDG_CONFIG_HOME", QFile::encodeName(makeFolder("config")));
    }

    // A new folder under the temporary one, by its real path as the system reports it.
    QString makeFolder(const QString& name)
    {
        EXPECT_TRUE(QDir(root_.path()).mkpath(name));
        // The folder must exist by now, since canonicalFilePath gives an empty string for a
        // missing one. Resolving symbolic links matters because the tests compare this path with
        // the one the program writes.
        return QFileInfo(QDir(root_.path()).filePath(name)).canonicalFilePath();
    }

private:
    QTemporaryDir root_;
    ScopedEnvironment environment_;  // after the folder, so that it is put back before the folder goes
};

TEST_F(SetupTest, WritesTheListPageAndTheFolderTwiceTheSame)
{
    for (const QString& name : {QString("archive"), QString::fromUtf8("Архив Пелоры")}) {
        const QString folder = makeFolder(name);
        const std::string ansiFolder = toAnsi(folder);
        // The second run finds the file of the first: if the program appended instead of
        // replacing, four lines would come back instead of two.
        for (int run = 0; run < 2; ++run) {
            const SetupRun result = runSetup(folder);
            EXPECT_EQ(result.exitCode, 0) << result.standardError;
            EXPECT_EQ(configurationIn(folder), ansiFolder + "/plrlst.htm\r\n" + ansiFolder + "\r\n") << "run " << run;
        }
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("plrlst.htm"))) << "the setup makes no list page";
    }
}

// Run by the demo's preparation at a first start, it works without a screen and prints nothing.
TEST_F(SetupTest, WithoutAnyDisplayItStillWritesTheFileAndPrintsNothing)
{
    // The session's own runtime folder, as a login gives one.
    const QString runtime = makeFolder("runtime");
    // Qt can warn on standard error when the runtime folder is missing or open to others, and that
    // would spoil the check for empty output below.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QStringList& display : {QStringList{}, QStringList{"QT_QPA_PLATFORM=offscreen"}}) {
        // The number of settings keeps the two folders apart: headless0 without a display,
        // headless1 with the offscreen one.
        const QString folder = makeFolder("headless" + QString::number(display.size()));
        const SetupRun result = runSetup(folder, display + QStringList{"XDG_RUNTIME_DIR=" + runtime});
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError, "");
        EXPECT_EQ(configurationIn(folder), toAnsi(folder) + "/plrlst.htm\r\n" + toAnsi(folder) + "\r\n");
    }
}

TEST_F(SetupTest, AFileThatCannotBeCreatedGivesTheErrorAndAFailingStatus)
{
    // The name is taken by a folder: creating the file fails even for root, whom no rights stop.
    for (const QStringList& display : {QStringList{"QT_QPA_PLATFORM=offscreen"}, QStringList{}}) {
        const QString folder = makeFolder("blocked" + QString::number(display.size()));
        ASSERT_TRUE(QDir(folder).mkdir("plrbrows.ini"));
        const SetupRun result = runSetup(folder, display);
        EXPECT_NE(result.exitCode, 0);
        // The added line break lets the message match as a whole line even when it is the first
        // one printed.
        EXPECT_NE(("\n" + result.standardError).find("\nCannot create file plrbrows.ini.\n"), std::string::npos)
            << result.standardError;
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath("plrbrows.ini")).isDir());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"plrbrows.ini"})
            << "no other file is left";
    }
}

TEST_F(SetupTest, AFolderNameOutsideTheCodePageIsAnErrorNotAWrongFile)
{
    // Neither the accented letter nor the Chinese one exists in code page 1251.
    const QString folder = makeFolder(QString::fromUtf8("jos\u00E9 \u4E2D"));
    const SetupRun result = runSetup(folder);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.standardError.find("The current folder's name cannot be written in the system code page."),
              std::string::npos)
        << result.standardError;
    // The folder stays empty, hidden files included: the error must leave not even a partial
    // plrbrows.ini.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(SetupTest, AFolderNameWithALineBreakIsAnErrorNotAWrongFile)
{
    // The configuration file holds one path per line, so either character inside the name would
    // split a path in two.
    for (const QString& name : {QString("line\nbreak"), QString("carriage\rreturn")}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = makeFolder(name);
        const SetupRun result = runSetup(folder);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.standardError.find("The current folder's name holds a line break and cannot be written in "
                                            "the configuration file."),
                  std::string::npos)
            << result.standardError;
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

std::string recordIn(const QString& configurationFolder)
{
    return readFile(QFile::encodeName(configurationFolder + "/pelora-reader/archive").toStdString());
}

TEST_F(SetupTest, NotesTheFolderWhereItRanLastInTheUsersConfigurationFolder)
{
    // $XDG_CONFIG_HOME when it is an absolute path, otherwise .config in the home folder.
    const QString home = makeFolder("home");
    const QString config = makeFolder("own config");
    // The settings are applied over the inherited environment, so they override the folder from
    // SetUp, and HOME keeps the fallback cases out of the real home.
    const struct {
        QStringList settings;
        QString configurationFolder;
    } cases[] = {
        {{"XDG_CONFIG_HOME=" + config, "HOME=" + home}, config},
        {{"XDG_CONFIG_HOME=relative/config", "HOME=" + home}, home + "/.config"},
        {{"XDG_CONFIG_HOME=", "HOME=" + home}, home + "/.config"},
    };
    int run = 0;
    for (const auto& c : cases) {
        // The second and third cases share home/.config. The run number in the names, "archive 1"
        // and then "archive 2", keeps a note left by the earlier case from passing for a new one.
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        // The folder where it ran last is the one noted, in the file system's encoding.
        for (const QString& name : {QString::fromUtf8("Архив %1").arg(run), QString("archive %1").arg(run)}) {
            const QString folder = makeFolder(name);
            const SetupRun result = runSetup(folder, QStringList{"QT_QPA_PLATFORM=offscreen"} + c.settings);
            EXPECT_EQ(result.exitCode, 0) << result.standardError;
            // An exact match also shows that the second folder's note replaced the first. Unlike
            // plrbrows.ini, it ends in a bare line feed.
            EXPECT_EQ(recordIn(c.configurationFolder), QFile::encodeName(folder).toStdString() + "\n");
        }
        ++run;
    }
}

TEST_F(SetupTest, ANoteThatCannotBeWrittenIsAnErrorAfterTheConfigurationFile)
{
    const QString folder = makeFolder("archive");
    // Only the parent is created; "config" itself becomes a plain file on the next line, so no
    // folder can be made beneath it.
    const QString blocked = QDir(makeFolder("blocked")).filePath("config");
    writeFile(QFile::encodeName(blocked).toStdString(), "a file where the folder would be");
    const SetupRun result = runSetup(folder, {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + blocked});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.standardError.find("Cannot create file " + toAnsi(blocked) + "/pelora-reader/archive"),
              std::string::npos)
        << result.standardError;
    // The configuration file is complete although the run failed, so a failing status does not
    // mean that nothing was written.
    EXPECT_EQ(configurationIn(folder), toAnsi(folder) + "/plrlst.htm\r\n" + toAnsi(folder) + "\r\n");
}

// The folder list takes the current folder as the system reports it, in 8-bit text.
TEST(DirectoryListBox, TakesTheCurrentFolderWithoutATrailingSeparatorButForTheRoot)
{
    TempFolder temporary;
    const QString cyrillic = QString::fromUtf8("Номер 7");
    ASSERT_TRUE(QDir().mkdir(cyrillic));
    // Worked out before the first chdir, because the relative name would lead elsewhere once the
    // loop has moved to "/".
    const std::string expected = toAnsi(QFileInfo(cyrillic).canonicalFilePath());
    const struct {
        // The first goes to chdir in the file system's encoding, the second is the 8-bit text
        // expected back.
        std::string folder, directory;
    } cases[] = {{"/", "/"}, {QFile::encodeName(QFileInfo(cyrillic).absoluteFilePath()).toStdString(), expected}};
    for (const auto& c : cases) {
        ASSERT_EQ(chdir(c.folder.c_str()), 0);
        // Made anew after each chdir, so its directory can only come from the folder just entered.
        TDirectoryListBox list(nullptr);
        EXPECT_EQ(list.Directory(), c.directory);
    }
    // The working folder belongs to the whole process and the loop ends inside the Cyrillic one,
    // so step back out before the temporary folder goes.
    ASSERT_EQ(chdir(temporary.path().c_str()), 0);
}

}  // namespace
