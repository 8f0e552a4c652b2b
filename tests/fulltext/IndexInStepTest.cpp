// The index follows the list page: imports, clears, an index deleted, killed while it was made, or damaged.
#include <gtest/gtest.h>

#include <xapian.h>  // before Qt, whose keywords it would meet

#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/rules/ClearList.h"
#include "archive/rules/TextSearchFormat.h"
#include "common/ChildEnd.h"
#include "fulltext/ArticleRecords.h"
#include "fulltext/IndexParts.h"
#include "fulltext/IndexRuns.h"
#include "fulltext/TextArchive.h"

namespace {

// Each article's text is its sentence said sentences times.
std::vector<TextArchive::Article> articles(const std::string& prefix, int count, const std::string& word,
                                           int sentences = 1)
{
    std::vector<TextArchive::Article> made;
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int s = 0; s < sentences; ++s)
            text += "Общий текст, " + word + " и номер " + prefix + std::to_string(i) + ". ";
        made.push_back({prefix + std::to_string(i) + ".htm", "Статья " + std::to_string(i), plainArticle(text)});
    }
    return made;
}

// Every file of the index overwritten with bytes that are no index.
void damageIndexFiles(const std::string& folder, const QString& nameFilter)
{
    QDirIterator files(QString::fromStdString(folder), {nameFilter}, QDir::Files, QDirIterator::Subdirectories);
    int damaged = 0;
    while (files.hasNext()) {
        const std::string path = files.next().toStdString();
        // The file keeps its length and only its bytes change, so its size does not give the
        // damage away.
        writeFile(path, std::string(readFile(path).size(), '\x5A'));
        ++damaged;
    }
    // A filter that matches no file would leave the index whole and the test would prove nothing.
    // The assertion ends only this helper, not the test that called it.
    ASSERT_GT(damaged, 0);
}

// An archive whose issue 1 is imported and found once, so its index is built: what most cases then change.
class IndexedIssue : public ::testing::Test {
protected:
    static constexpr unsigned kArticles = 40;  // enough for every part of the index to hold some
    static inline const std::string kWord = "альфа";

    void SetUp() override
    {
        archive.addIssue(1, articles("a", kArticles, kWord));
        archive.import(1, 1);
        ASSERT_EQ(archive.search(kWord).result.found, kArticles);
    }

    TextArchive archive;
};

TEST(IndexInStep, ImportedArticlesAreFoundAndEachFileOnce)
{
    TextArchive archive;
    archive.addIssue(4, {{"a.htm", "Первое письмо", plainArticle("Андрей из Самары пишет о книгах.")},
                         {"b.htm", "Второе", plainArticle("Ольга пишет о журналах.")}});
    archive.import(4, 4);
    archive.import(4, 4);  // the same issue again: its files are indexed once
    const TextSearch search = archive.search("пишет");
    EXPECT_EQ(search.result.found, 2u);
    ASSERT_EQ(search.result.hits.size(), 2u);
    EXPECT_EQ(search.result.hits[0].issue, 4);
    // The article spells the word with a capital, the query without: letter case does not matter.
    EXPECT_EQ(archive.search("самары").result.found, 1u);
}

TEST_F(IndexedIssue, ArticlesOfLaterImportsAreAddedAtTheNextSearch)
{
    archive.addIssue(2, articles("two", 2, "бета"));
    archive.import(2, 2);
    const TextSearch search = archive.search("бета ИЛИ " + kWord);
    EXPECT_EQ(search.result.found, kArticles + 2u);
    EXPECT_EQ(search.index.indexed, 2u) << "only the new issue's articles are read";
}

TEST(IndexInStep, AMissingArticleIsSkippedAndCounted)
{
    TextArchive archive;
    archive.addIssue(1, {{"gone.htm", "Нет файла", ""}, {"here.htm", "Есть", plainArticle("Здесь текст.")}});
    archive.import(1, 1);
    const TextSearch search = archive.search("текст");
    // The article without a file is counted and does not stop the update, so the one after it is
    // still indexed.
    EXPECT_EQ(search.index.skipped, 1u);
    EXPECT_EQ(search.result.found, 1u);
}

// Written on a disc whose system ignores letter case: links and files spell the name each in its own case.
TEST(IndexInStep, AnArticleLinkedInAnotherLetterCaseIsFoundOnce)
{
    TextArchive archive;
    archive.addIssue(1, {{"A1.HTM", "Заглавными", plainArticle("Диск из другой системы.")}, {"a1.Htm", "Снова", ""}});
    const std::string pub = archive.root() + "/pelora1/pub/";
    // The links say A1.HTM and a1.Htm, the file is now a1.htm: neither link matches it letter for
    // letter, and both must lead to it.
    ASSERT_EQ(std::rename((pub + "A1.HTM").c_str(), (pub + "a1.htm").c_str()), 0);
    archive.import(1, 1);
    const TextSearch search = archive.search("диск");
    EXPECT_EQ(search.index.skipped, 0u);
    EXPECT_EQ(search.result.found, 1u) << "one file, one article";
}

TEST_F(IndexedIssue, AfterAClearNothingIsFound)
{
    writeEmptyListPage(archive.listPage());
    EXPECT_TRUE(emptyTextIndex(archive.indexFolder()));
    EXPECT_EQ(archive.search(kWord).result.found, 0u);
}

TEST_F(IndexedIssue, AListPageClearedBehindTheIndexIsTakenAnew)
{
    archive.addIssue(2, articles("b", 1, "дельта"));
    writeEmptyListPage(archive.listPage());  // by another copy of the program: the index was not told
    archive.import(2, 2);
    EXPECT_EQ(archive.search(kWord).result.found, 0u);
    EXPECT_EQ(archive.search("дельта").result.found, 1u);
}

TEST_F(IndexedIssue, ADeletedIndexIsMadeAgain)
{
    ASSERT_TRUE(QDir(QString::fromStdString(archive.indexFolder())).removeRecursively());
    EXPECT_EQ(archive.search(kWord).result.found, kArticles);
}

TEST_F(IndexedIssue, APartOfTheIndexDeletedIsMadeAgainAlone)
{
    ASSERT_TRUE(QDir(QString::fromStdString(archive.indexFolder() + "/1")).removeRecursively());
    const TextSearch search = archive.search(kWord);
    EXPECT_EQ(search.result.found, kArticles);
    EXPECT_GT(search.index.indexed, 0u);
    EXPECT_LT(search.index.indexed, kArticles) << "only the deleted part's articles are read again";
}

// An index as the last release left it, of its own format and without records beside its parts, is
// made anew at the next search without a word to the user.
TEST_F(IndexedIssue, AnIndexOfAnOlderFormatIsMadeAnewUntold)
{
    for (unsigned part = 0; part < kIndexPartCount; ++part) {
        const std::string folder = archive.indexFolder() + "/" + std::to_string(part);
        Xapian::WritableDatabase older(folder, Xapian::DB_OPEN | Xapian::DB_NO_TERMLIST);
        older.set_metadata("format", "3");
        older.commit();
        std::remove((folder + "/" + kRecordsFileName).c_str());
        std::remove((folder + "/" + kPlacesFileName).c_str());
    }
    const TextSearch search = archive.search(kWord);
    EXPECT_FALSE(search.index.rebuilt);
    EXPECT_EQ(search.index.indexed, kArticles);
    EXPECT_EQ(search.result.found, kArticles);
    ASSERT_FALSE(search.result.hits.empty());
    EXPECT_NE(search.result.hits[0].snippet.find("<b>" + kWord + "</b>"), std::string::npos)
        << search.result.hits[0].snippet;
}

class DamagedIndex : public IndexedIssue, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedIndex, IsMadeAnewAndTheUserToldOnce)
{
    damageIndexFiles(archive.indexFolder(), GetParam());
    const TextSearch repaired = archive.search(kWord);
    EXPECT_TRUE(repaired.index.rebuilt);
    EXPECT_EQ(repaired.result.found, kArticles);
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("Указатель текстов был повреждён и построен заново.")),
              std::string::npos);
    const TextSearch next = archive.search(kWord);
    EXPECT_FALSE(next.index.rebuilt);
    EXPECT_EQ(next.result.found, kArticles);
    EXPECT_EQ(readFile(archive.resultPage()).find(ansi("повреждён")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedIndex, ::testing::Values("*", "postlist*", "position*", "records", "places"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // star is cut off: "postlist*" becomes "postlist". In "records" no
                             // star is found and the whole name is kept.
                             return name == "*" ? std::string("every_file") : name.substr(0, name.find('*'));
                         });

// Runs an update in a child process that is killed once it has read kill articles' lines.
void updateKilledAfter(const TextArchive& archive, uint64_t killAfter)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        uint64_t lines = 0;
        updateTextIndex(archive.listPage(), archive.indexFolder(), archiveListPageFormat(), [&](uint64_t, uint64_t) {
            if (++lines == killAfter)
                ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    const std::optional<int> status = waitForEnd(child);
    ASSERT_TRUE(status) << "the update still ran after 30 s";
    ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL)
        << "the update " << describeEnd(*status) << " before it was killed";
}

TEST(IndexInStep, AKilledUpdateLeavesItsLastBatchAndTheNextSearchCompletesIt)
{
    TextArchive archive;
    // More than a batch of article files (6 MB): the update commits at the second issue's heading and is killed in
    // that issue.
    archive.addIssue(1, articles("a", 100, "тета", 2000));
    archive.addIssue(2, articles("b", 60, "тета"));
    archive.import(1, 2);
    updateKilledAfter(archive, 130);
    EXPECT_EQ(searchTextIndex(archive.indexFolder(), "тета").found, 100u) << "the committed batch is usable";
    const TextSearch completed = archive.search("тета");
    EXPECT_EQ(completed.index.indexed, 60u);
    EXPECT_EQ(completed.result.found, 160u);
}

// Each of these issues' article files is more than a batch (6 MB), so that the update commits at every
// heading after the first and writes the later issues into runs.
void addLargeIssues(TextArchive& archive, int issues, const std::string& word)
{
    for (int issue = 1; issue <= issues; ++issue)
        archive.addIssue(issue, articles(std::string(1, static_cast<char>('a' + issue)), 100, word, 2000));
    archive.import(1, issues);
}

// Every hit shows its own article: "Статья N" links a file named by a letter and N.
void expectHitsTheirOwn(const TextSearch& search)
{
    for (const TextHit& hit : search.result.hits) {
        const std::string number = hit.title.substr(hit.title.rfind(' ') + 1);
        const size_t name = hit.href.rfind('/') + 1;
        EXPECT_EQ(hit.href.substr(name + 1), number + ".htm") << hit.href << " under " << hit.title;
    }
}

// What the index folder holds besides its lock.
std::vector<std::string> indexEntries(const TextArchive& archive)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(archive.indexFolder()))
        if (entry.path().filename() != "lock")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IndexInStep, AnUpdateOfManyBatchesEndsWithItsPartsAloneAndFindsWhatTheyHold)
{
    TextArchive archive;
    addLargeIssues(archive, 3, "тета");
    const TextSearch first = archive.search("тета");
    EXPECT_EQ(first.index.indexed, 300u);
    EXPECT_EQ(first.result.found, 300u);
    expectHitsTheirOwn(first);
    EXPECT_EQ(indexEntries(archive), (std::vector<std::string>{"0", "1", "2", "3"}));
    const TextSearch next = archive.search("\"общий текст\"");
    EXPECT_EQ(next.index.indexed, 0u) << "the merged parts hold the whole page";
    EXPECT_FALSE(next.index.rebuilt);
    EXPECT_EQ(next.result.found, 300u);
}

TEST(IndexInStep, AnUpdateKilledAfterARunsCommitKeepsItAndTheNextSearchCompletesIt)
{
    TextArchive archive;
    addLargeIssues(archive, 3, "тета");
    updateKilledAfter(archive, 230);  // in issue 3, after issue 2 was committed to the runs
    const TextSearch completed = archive.search("тета");
    EXPECT_EQ(completed.index.indexed, 100u) << "issue 2 is not read again";
    EXPECT_FALSE(completed.index.rebuilt);
    EXPECT_EQ(completed.result.found, 300u);
    EXPECT_EQ(indexEntries(archive), (std::vector<std::string>{"0", "1", "2", "3"}));
}

// A merge is put in the part's place by moving the part's records into it, then the merge for the part: a
// kill between any two of those steps leaves either the part or the merge whole.
TEST(IndexInStep, AMergeKilledOnItsWayIsEndedByTheNextUpdate)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        void (*cut)(const std::string& part, const std::string& merged);
    } cases[] = {
        {"before the records were moved", [](const std::string&, const std::string&) {}},
        {"between the records' two files",
         [](const std::string& part, const std::string& merged) { fs::rename(part + "/places", merged + "/places"); }},
        {"after the records were moved",
         [](const std::string& part, const std::string& merged) {
             fs::rename(part + "/places", merged + "/places");
             fs::rename(part + "/records", merged + "/records");
         }},
        {"while the part was removed",
         [](const std::string& part, const std::string& merged) {
             fs::rename(part + "/places", merged + "/places");
             fs::rename(part + "/records", merged + "/records");
             fs::remove(part + "/iamglass");
         }},
    };
    for (const auto& c : cases) {
        TextArchive archive;
        archive.addIssue(1, articles("a", 40, "йота"));
        archive.import(1, 1);
        ASSERT_EQ(archive.search("йота").result.found, 40u) << c.name;
        for (unsigned part = 0; part < kIndexPartCount; ++part) {
            const std::string folder = archive.indexFolder() + "/" + std::to_string(part);
            fs::copy(folder, folder + ".merged", fs::copy_options::recursive);
            fs::remove(folder + ".merged/records");
            fs::remove(folder + ".merged/places");
            c.cut(folder, folder + ".merged");
        }
        writeFile(archive.listPage(), readFile(archive.listPage()) + " \r\n");  // so that the next search updates
        const TextSearch search = archive.search("йота");
        EXPECT_FALSE(search.index.rebuilt) << c.name;
        EXPECT_EQ(search.index.indexed, 0u) << c.name;
        EXPECT_EQ(search.result.found, 40u) << c.name;
        expectHitsTheirOwn(search);
        EXPECT_EQ(indexEntries(archive), (std::vector<std::string>{"0", "1", "2", "3"})) << c.name;
    }
}

// Many runs, as a large update leaves: the merge holds every document by its own number, and the newest
// run's place, whichever order the library meets the sources' metadata in.
TEST(IndexRuns, AMergeOfManyRunsKeepsTheNumbersAndTheNewestPlace)
{
    constexpr unsigned kRuns = 12;
    TempFolder folder;
    const std::string part = folder.file("0");
    const auto write = [](const std::string& at, Xapian::docid number) {
        Xapian::WritableDatabase db(at, Xapian::DB_CREATE_OR_OPEN | Xapian::DB_NO_TERMLIST);
        Xapian::Document doc;
        doc.add_term("d" + std::to_string(number));
        db.replace_document(number, doc);
        db.set_metadata("offset", std::to_string(number));
        db.set_metadata("tail", "t" + std::to_string(number));
        db.commit();
    };
    write(part, 1);
    writeFile(part + "/records", "records");
    for (unsigned run = 1; run <= kRuns; ++run)
        write(runFolder(part, run), run + 1);
    mergeRuns(part, kRuns, 0600);
    const Xapian::Database merged(part);
    EXPECT_EQ(merged.get_doccount(), kRuns + 1);
    for (Xapian::docid number = 1; number <= kRuns + 1; ++number)
        EXPECT_EQ(*merged.postlist_begin("d" + std::to_string(number)), number);
    EXPECT_EQ(merged.get_metadata("offset"), std::to_string(kRuns + 1));
    EXPECT_EQ(merged.get_metadata("tail"), "t" + std::to_string(kRuns + 1));
    EXPECT_EQ(readFile(part + "/records"), "records");
    for (unsigned run = 1; run <= kRuns; ++run)
        EXPECT_FALSE(std::filesystem::exists(runFolder(part, run))) << run;
}

TEST(IndexRuns, NamesOfThePartsRunsAndMergesAreKnownAndNoOthers)
{
    for (const char* name : {"0", "3", "0.1", "2.17", "1.merged"})
        EXPECT_TRUE(isPartFolderName(name)) << name;
    for (const char* name : {"4", "00", "0.", "0.0", "0.01", "1.x", "merged", "0.merged.1", "lock", ""})
        EXPECT_FALSE(isPartFolderName(name)) << name;
}

TEST_F(IndexedIssue, AnUpdateKilledBeforeItsFirstCommitLeavesTheIndexAsItWas)
{
    archive.addIssue(2, articles("b", 5, kWord));
    archive.import(2, 2);
    updateKilledAfter(archive, 3);
    EXPECT_EQ(searchTextIndex(archive.indexFolder(), kWord).found, kArticles);
    EXPECT_EQ(archive.search(kWord).result.found, kArticles + 5u);
}

}  // namespace
