#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <unistd.h>

#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "common/BrowserFixture.h"
#include "common/ScopedEnvironment.h"
#include "common/TempFolder.h"
#include "common/Wait.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/StdCtrls.h"

namespace {

QString real(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

void makeProgram(const QString& path, const std::string& script)
{
    writeFile(QFile::encodeName(path).toStdString(), script);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The desktop menu's launcher in an installed layout of its own: the launcher and the demo's preparation as
// shipped, the real setup program and import tools, the shipped demo issues, and a stand-in reader that
// notes the folder it was started in. The user has a home, configuration and data folder of the test's.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        const QDir root(root_.path());
        for (const char* folder :
             {"usr/bin", "usr/libexec/pelora-reader", "usr/share/pelora-reader", "home", "config", "data"})
            ASSERT_TRUE(root.mkpath(folder));
        prefix_ = real(root.filePath("usr"));
        home_ = real(root.filePath("home"));
        config_ = real(root.filePath("config"));
        data_ = real(root.filePath("data"));
        ASSERT_TRUE(QFile::copy(PELORA_SOURCE_DIR "/packaging/pelora-reader", prefix_ + "/bin/pelora-reader"));
        const struct {
            QString target, link;
        } links[] = {
            {PELORA_SETUP_PROGRAM, "bin/pelora-setup"},
            {PELORA_SOURCE_DIR "/tools/prepare-demo", "libexec/pelora-reader/prepare-demo"},
            {PELORA_TOOLS_DIR "/make_list_page", "libexec/pelora-reader/make_list_page"},
            {PELORA_TOOLS_DIR "/import_issues", "libexec/pelora-reader/import_issues"},
            {PELORA_SOURCE_DIR "/resources/demo", "share/pelora-reader/demo"},
        };
        for (const auto& l : links)
            ASSERT_TRUE(QFile::link(l.target, prefix_ + "/" + l.link)) << l.link.toStdString();
        makeProgram(prefix_ + "/bin/PeloraBr", "#!/bin/sh\npwd -P >> '" + startedLog().toStdString() + "'\n");
    }

    // Starts the launcher as the menu does, in the home folder, in a process group of its own; programs in
    // the folder programsFirst, when one is given, are found before the system's.
    void start(QProcess& launcher, const QString& programsFirst = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!programsFirst.isEmpty())
            environment.insert("PATH", programsFirst + ":" + environment.value("PATH"));
        environment.insert("HOME", home_);
        environment.insert("XDG_CONFIG_HOME", config_);
        environment.insert("XDG_DATA_HOME", data_);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        launcher.setProcessEnvironment(environment);
        launcher.setWorkingDirectory(home_);
        launcher.setChildProcessModifier([] { setpgid(0, 0); });
        launcher.start(prefix_ + "/bin/pelora-reader", {});
    }

    static void finish(QProcess& launcher)
    {
        ASSERT_TRUE(launcher.waitForFinished(60000));
        EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    }

    void launch()
    {
        QProcess launcher;
        start(launcher);
        finish(launcher);
    }

    // One of the installed demo tools, replaced by a script or put back.
    void replaceTool(const QString& name, const std::string& script)
    {
        const QString path = prefix_ + "/libexec/pelora-reader/" + name;
        QFile::remove(path);
        makeProgram(path, script);
    }
    void restoreTool(const QString& name)
    {
        const QString path = prefix_ + "/libexec/pelora-reader/" + name;
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(PELORA_TOOLS_DIR "/" + name, path));
    }
    QString scratch(const QString& name) const { return root_.path() + "/" + name; }

    // The folders the reader was started in, one a start.
    QStringList started() const
    {
        QFile log(startedLog());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void record(const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(config_ + "/pelora-reader"));
        writeFile(QFile::encodeName(recordPath()).toStdString(), bytes.toStdString());
    }

    // The user's data folder, and so the demo archive, under a folder of the given name.
    void dataUnder(const QString& name) { data_ = folder(name); }

    QString recordPath() const { return config_ + "/pelora-reader/archive"; }
    QString demoArchive() const { return data_ + "/pelora-demo"; }
    QString folder(const QString& name) const
    {
        QDir(root_.path()).mkpath(name);
        return real(QDir(root_.path()).filePath(name));
    }

private:
    QString startedLog() const { return scratch("started"); }

    QTemporaryDir root_;
    QString prefix_, home_, config_, data_;
};

TEST_F(Launcher, StartsTheReaderWhereTheSetupProgramRanLast)
{
    const QString archive = folder(QString::fromUtf8("Мой архив"));
    record(QFile::encodeName(archive) + "\n");
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(started(), QStringList{archive});
    EXPECT_FALSE(QFileInfo::exists(demoArchive())) << "no demo is prepared";
}

// The demo archive as the import makes it from the shipped issues.
std::string importedDemo(const QString& archive)
{
    TempFolder scratch;
    const std::string listPage = scratch.file("plrlst.htm");
    writeEmptyListPage(listPage);
    TStrings staging;
    for (int issue : {1, 2, 3, 5})
        importIssues({listPage, toAnsi(archive), issue, issue}, staging, [](int) {});
    return readFile(listPage);
}

TEST_F(Launcher, WithoutANoteOfAnArchiveItPreparesTheDemoArchiveOnceAndStartsTheReaderThere)
{
    // No note, a note of a folder that is gone, a note that is no absolute path.
    for (const QByteArray& note : {QByteArray(), QByteArray("/no/such/folder\n"), QByteArray("relative\n")}) {
        SCOPED_TRACE(note.toStdString());
        if (!note.isEmpty())
            record(note);
        ASSERT_NO_FATAL_FAILURE(launch());
        const QString demo = real(demoArchive());
        ASSERT_FALSE(demo.isEmpty()) << "the demo archive is prepared";
        EXPECT_EQ(started().last(), demo);
        EXPECT_EQ(readFile(QFile::encodeName(demo + "/plrbrows.ini").toStdString()),
                  (demo + "/plrlst.htm\r\n" + demo + "\r\n").toStdString());
        EXPECT_EQ(readFile(QFile::encodeName(demo + "/plrlst.htm").toStdString()), importedDemo(demo));
        for (const char* issue : {"pelora1", "pelora2", "pelora3", "pelora5"})
            EXPECT_TRUE(QFileInfo(demo + "/" + issue + "/frame/left.htm").isFile()) << issue;
        // The setup program ran there, so the next start opens the demo as the user's archive.
        EXPECT_EQ(readFile(QFile::encodeName(recordPath()).toStdString()), (demo + "\n").toStdString());
        QFile::remove(recordPath());
    }
    EXPECT_EQ(started().size(), 3);
}

// The demo archive as it must be: its issues, its configuration, its list page and the preparation's lock,
// and nothing left over.
void expectWholeDemo(const QString& demo)
{
    EXPECT_EQ(readFile(QFile::encodeName(demo + "/plrbrows.ini").toStdString()),
              (demo + "/plrlst.htm\r\n" + demo + "\r\n").toStdString());
    EXPECT_EQ(readFile(QFile::encodeName(demo + "/plrlst.htm").toStdString()), importedDemo(demo));
    QStringList expected{".prepare-demo.lock", "plrbrows.ini", "plrlst.htm"};
    for (const QString& issue : QDir(PELORA_SOURCE_DIR "/resources/demo").entryList({"pelora*"}, QDir::Dirs)) {
        expected << issue;
        EXPECT_EQ(QDir(demo + "/" + issue + "/pub").entryList(QDir::Files),
                  QDir(PELORA_SOURCE_DIR "/resources/demo/" + issue + "/pub").entryList(QDir::Files))
            << issue.toStdString();
    }
    expected.sort();
    EXPECT_EQ(QDir(demo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);
}

// Two menu starts at once in a fresh home (a double click on a slow first start): one prepares the demo,
// the other waits for it; both open the one whole demo.
TEST_F(Launcher, TwoFirstStartsAtOncePrepareTheDemoOnce)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        dataUnder("data" + QString::number(round));
        QProcess first, second;
        start(first);
        start(second);
        ASSERT_NO_FATAL_FAILURE(finish(first));
        ASSERT_NO_FATAL_FAILURE(finish(second));
        const QString demo = real(demoArchive());
        EXPECT_EQ(started().mid(2 * round), (QStringList{demo, demo}));
        expectWholeDemo(demo);
        QFile::remove(recordPath());
    }
}

// A first start killed while it imports leaves nothing that the next start takes for a prepared archive:
// the next one prepares the demo whole.
TEST_F(Launcher, AFirstStartKilledMidwayLeavesNoHalfArchive)
{
    const std::string importing = scratch("importing").toStdString();
    replaceTool("import_issues", "#!/bin/sh\n" PELORA_TOOLS_DIR "/import_issues \"$@\" || exit 1\n: > '" + importing +
                                     "'\nexec sleep 600\n");
    QProcess killed;
    start(killed);
    ASSERT_TRUE(waitFor([&] { return fileExists(importing); }, 60000)) << "the first issue was imported";
    ::kill(-static_cast<pid_t>(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(10000));
    EXPECT_TRUE(started().isEmpty());

    ASSERT_NO_FATAL_FAILURE(restoreTool("import_issues"));
    ASSERT_NO_FATAL_FAILURE(launch());
    const QString demo = real(demoArchive());
    EXPECT_EQ(started(), QStringList{demo});
    expectWholeDemo(demo);
}

// A first start killed while it copies an issue leaves no half issue that the next start would keep.
TEST_F(Launcher, AFirstStartKilledWhileItCopiesAnIssueLeavesNoHalfIssue)
{
    const std::string copying = scratch("copying").toStdString();
    const QString programs = folder("programs");
    // A copy that has got as far as all but one article of the issue when it is killed.
    makeProgram(programs + "/cp", "#!/bin/sh\nfor last; do :; done\n/bin/cp \"$@\" || exit 1\n"
                                  "rm -f \"$last/pub/$(ls \"$last/pub\" | head -n 1)\"\n: > '" +
                                      copying + "'\nexec sleep 600\n");
    QProcess killed;
    start(killed, programs);
    ASSERT_TRUE(waitFor([&] { return fileExists(copying); }, 60000)) << "the first issue was copied";
    ::kill(-static_cast<pid_t>(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(10000));
    EXPECT_TRUE(started().isEmpty());

    ASSERT_NO_FATAL_FAILURE(launch());
    const QString demo = real(demoArchive());
    EXPECT_EQ(started(), QStringList{demo});
    expectWholeDemo(demo);
}

// A home folder named in Cyrillic, as many of the program's users have.
TEST_F(Launcher, PreparesTheDemoArchiveUnderAFolderNamedInCyrillic)
{
    dataUnder(QString::fromUtf8("Данные"));
    ASSERT_NO_FATAL_FAILURE(launch());
    const QString demo = real(demoArchive());
    ASSERT_FALSE(demo.isEmpty()) << "the demo archive is prepared";
    EXPECT_EQ(started(), QStringList{demo});
    EXPECT_EQ(readFile(QFile::encodeName(demo + "/plrbrows.ini").toStdString()),
              toAnsi(demo + "/plrlst.htm\r\n" + demo + "\r\n"));
    EXPECT_EQ(readFile(QFile::encodeName(demo + "/plrlst.htm").toStdString()), importedDemo(demo));
}

class TerminalStart : public BrowserFixture {};

// Started from a terminal the reader reads the configuration of its current folder, whatever the note says.
TEST_F(TerminalStart, TheReaderReadsItsCurrentFoldersConfigurationNotTheNote)
{
    QTemporaryDir elsewhere;
    const std::string other = QFile::encodeName(elsewhere.path()).toStdString();
    writeConfiguration(other);
    QDir().mkpath(elsewhere.path() + "/config/pelora-reader");
    writeFile(other + "/config/pelora-reader/archive", other + "\n");
    ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", QByteArray::fromStdString(other + "/config"));
    writeConfiguration();
    startAndLoad();
    EXPECT_EQ(view().requests, std::vector<std::string>{"open " + folder.file("plrlst.htm")});
}

}  // namespace
