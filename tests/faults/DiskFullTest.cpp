// Commands that write the archive folder, run on a disk that is full: the user is told the platform's
// text, every file is left as it was and no temporary file stays behind. One case per command; a command
// is added as one more row of kCases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <functional>
#include <map>

#include "archive/Add.h"
#include "archive/Clearb.h"
#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/PageLines.h"
#include "faults/FullDisk.h"
#include "search/Finder.h"

using namespace std::string_literals;

namespace {

class DiskFullTest;

struct DiskFullCase {
    const char* name;
    size_t freeBytes;  // left free when the command starts
    std::string error;
    // Runs the command with the archive folder on the full disk; gives the error texts the user saw.
    std::function<std::vector<std::string>(DiskFullTest&)> run;
};

void PrintTo(const DiskFullCase& c, std::ostream* out) { *out << c.name; }

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder)
{
    std::map<std::string, std::string> files;
    const QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files[name.toStdString()] = readFile(dir.filePath(name).toStdString());
    return files;
}

// A list page of many issues, large enough that its search page takes several blocks to write.
std::string largeListPage()
{
    std::string page = kPageHeader;
    for (int issue = 1; issue <= 100; ++issue) {
        const std::string n = std::to_string(issue);
        page += "<center><font size=+3 color=\"#008080\">Pelora " + n + "</font></center>\r\n";
        for (int article = 1; article <= 60; ++article)
            page += "<a href=\"/srv/pelora" + n + "/pub/a" + std::to_string(article) +
                    ".htm\" target=\"main\">Article " + std::to_string(article) + "</a> <br>\r\n";
        page += "<br>\r\n<br>\r\n";
    }
    // The disk counts whole pages: a page ending where a page of the disk ends leaves no room in its last
    // one for an append.
    const size_t pageSize = 4096, end = "\r\n"s.size();
    page += std::string((pageSize - (page.size() + end) % pageSize) % pageSize, ' ') + "\r\n";
    return page;
}

class DiskFullTest : public BrowserFixture, public ::testing::WithParamInterface<DiskFullCase> {
protected:
    void SetUp() override
    {
        const std::string why = FullDisk::whyNot();
        if (!why.empty())
            GTEST_SKIP() << "Skipped: " << why;
        disk = std::make_unique<FullDisk>(2 * 1024 * 1024);
        // The archive folder is on the disk; the program starts in its own folder that names it.
        const std::string configuration = disk->file("plrlst.htm") + "\r\n" + disk->path() + "\r\n";
        writeFile(folder.file("plrbrows.ini"), configuration);
        writeFile(disk->file("plrbrows.ini"), configuration);
        writeFile(disk->file("plrlst.htm"), largeListPage());
        writeFile(disk->file("search.htm"), "the former search page\r\n");
        startAndLoad();
    }

public:
    std::unique_ptr<FullDisk> disk;
    std::vector<std::string> errorTexts() const
    {
        std::vector<std::string> texts;
        for (const Report& report : errors)
            texts.push_back(report.text);
        return texts;
    }
};

// The setup program writes to standard error what its error box says, one line each; Qt's own
// diagnostics are turned off so that only those lines remain.
std::vector<std::string> runSetupIn(const std::string& folder)
{
    QProcess setup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_LOGGING_RULES", "*=false");
    setup.setProcessEnvironment(environment);
    setup.setWorkingDirectory(QString::fromStdString(folder));
    setup.start(PELORA_SETUP_PROGRAM, {});
    EXPECT_TRUE(setup.waitForFinished(60000));
    EXPECT_NE(setup.exitCode(), 0) << "a failed setup ends with a failing status";
    std::vector<std::string> lines;
    for (const QByteArray& line : setup.readAllStandardError().split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    return lines;
}

const DiskFullCase kCases[] = {
    {"Clear", 0, "Stream write error.",
     [](DiskFullTest& test) {
         Form3->Show();
         Form3->BitBtn1->click();
         EXPECT_TRUE(Form3->isVisible()) << "the window stays open";
         return test.errorTexts();
     }},
    {"Search", 0, "Stream write error.",
     [](DiskFullTest& test) {
         Form1->N7->Click();
         Form4->Edit1->setText("pelora");
         Form4->BitBtn1->click();
         EXPECT_TRUE(Form4->isVisible()) << "the window stays open";
         return test.errorTexts();
     }},
    // Room for the first blocks of the search page but not for all of it.
    {"SearchPartWay", 320 * 1024, "Stream write error.",
     [](DiskFullTest& test) {
         Form1->N7->Click();
         Form4->Edit1->setText("pelora");
         Form4->BitBtn1->click();
         return test.errorTexts();
     }},
    {"Import", 0, "Disk full.",
     [](DiskFullTest& test) {
         Form1->N2->Click();
         Form2->dl1->setDirectory(PELORA_DEMO_ARCHIVE);
         Form2->nm1->setText("1");
         Form2->nm2->setText("3");
         Form2->BitBtn1->click();
         EXPECT_FALSE(Form2->BitBtn2->isEnabled()) << "the import ended on the error";
         return test.errorTexts();
     }},
    {"Setup", 0, "Stream write error.", [](DiskFullTest& test) { return runSetupIn(test.disk->path()); }},
};

TEST_P(DiskFullTest, TellsThePlatformsTextAndLeavesEveryFileAsItWas)
{
    const DiskFullCase& c = GetParam();
    const std::map<std::string, std::string> before = filesIn(disk->path());
    disk->fill(c.freeBytes);

    EXPECT_THAT(c.run(*this), ::testing::ElementsAre(c.error));

    std::map<std::string, std::string> after = filesIn(disk->path());
    ASSERT_EQ(after.erase(FullDisk::kFiller), 1u);
    std::vector<std::string> namesBefore, namesAfter;
    for (const auto& [name, bytes] : before)
        namesBefore.push_back(name);
    for (const auto& [name, bytes] : after)
        namesAfter.push_back(name);
    EXPECT_EQ(namesAfter, namesBefore) << "no file is added or removed";
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after[name] == bytes) << name << " is no longer what it was";
}

INSTANTIATE_TEST_SUITE_P(Commands, DiskFullTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DiskFullCase>& info) { return info.param.name; });

}  // namespace
