// The index is the user's own and holds only the archive's articles; the result page links only those; a
// folder that cannot hold the index, or damage of any kind, never ends a search with a wrong answer.
#include <gtest/gtest.h>

#include <xapian.h>  // before Qt, whose keywords it would meet

#include <QDirIterator>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "archive/rules/TextSearchFormat.h"
#include "common/ScopedEnvironment.h"
#include "fulltext/ArticleRecords.h"
#include "fulltext/IndexFolder.h"
#include "fulltext/IndexParts.h"
#include "fulltext/TextArchive.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/Strings.h"

namespace {

// Serves as both uid and gid for the neighbour, and is the owner the tests look for in st_uid.
constexpr uid_t kNobody = 65534;

// Permissions do not bind the super-user: the neighbour is nobody, in a child. True when action gave true.
bool asNeighbour(const std::function<bool()>& action)
{
    // The child is a copy of the test process, so action can use the test's variables, but what it
    // changes in them is lost when the child ends. Only the exit status comes back.
    const pid_t child = fork();
    if (child == 0) {
        // Stays false if either switch is refused or action throws, since an exception must not
        // run on into the test runner's code inside the child. _exit ends the child without the
        // exit handlers and buffered output it copied from the parent.
        bool done = false;
        try {
            // The group goes first: once setuid has given up the super-user, setgid would be
            // refused and action would not run.
            done = setgid(kNobody) == 0 && setuid(kNobody) == 0 && action();
        } catch (...) {
        }
        ::_exit(done ? 0 : 1);
    }
    // A failed fork, a child ended by a signal and a non-zero exit all count as false. For
    // action's own checks this means a returned bool, because a gtest failure noted in the child
    // would not reach the parent's report.
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string partFolder(const TextArchive& archive, unsigned part)
{
    // A part's folder is named by its plain decimal number, so part 2 lies in the index folder's
    // "2".
    return archive.indexFolder() + "/" + std::to_string(part);
}

std::vector<TextArchive::Article> numbered(int count, const std::string& word)
{
    // numbered(3, "тень") gives a0.htm to a2.htm titled "Статья 0" to "Статья 2". The word stands
    // in each text, so a search for it must find exactly count articles, and the number shared by
    // file and title is what expectHitsTheirOwn relies on.
    std::vector<TextArchive::Article> made;
    for (int i = 0; i < count; ++i)
        made.push_back({"a" + std::to_string(i) + ".htm", "Статья " + std::to_string(i),
                        plainArticle("Текст про " + word + " номер " + std::to_string(i) + ".")});
    return made;
}

// Articles of many words each, so that the index's tables take many blocks.
std::vector<TextArchive::Article> wordy(int count, const std::string& word)
{
    // File names and titles stay those of numbered; only the text is replaced below.
    std::vector<TextArchive::Article> made = numbered(count, word);
    // A fixed start makes the same words on each run, so a failure can be repeated.
    uint32_t seed = 1;
    for (TextArchive::Article& article : made) {
        std::string words;
        for (int i = 0; i < 150; ++i) {
            // Unsigned 32-bit arithmetic wraps round, which the generator counts on. The first
            // step gives 1 * 1103515245 + 12345 = 1103527590.
            seed = seed * 1103515245u + 12345u;
            // The upper 15 bits give a number from 0 to 32767 and the lowest three a letter from a
            // to h. The first seed, 1103527590, makes "w8419g".
            words += " w" + std::to_string(seed >> 17) + static_cast<char>('a' + seed % 8);
        }
        article.html = plainArticle("Текст про " + word + words + ".");
    }
    return made;
}

// Every hit shows its own article: "Статья N" links aN.htm.
void expectHitsTheirOwn(const TextSearch& search)
{
    for (const TextHit& hit : search.result.hits) {
        // The number is what follows the title's last space: "Статья 12" gives "12".
        const std::string number = hit.title.substr(hit.title.rfind(' ') + 1);
        // The "/a" before the number matters: without it "2.htm" would also end "/a12.htm", and a
        // hit showing another article could pass.
        EXPECT_TRUE(hit.href.ends_with("/a" + number + ".htm")) << hit.href << " under " << hit.title;
    }
}

// A cache folder of the test's own, where an index that cannot lie in the archive is kept.
class IndexTrust : public ::testing::Test {
protected:
    // Set anew before each test in the process's own environment, so children forked by a test
    // inherit it.
    void SetUp() override { environment_.set("XDG_CACHE_HOME", QByteArray::fromStdString(cache_.path())); }

    // Declared before environment_ and therefore destroyed after it: the folder outlives the
    // object that set the variable naming it.
    TempFolder cache_;
    ScopedEnvironment environment_;
};

// The neighbour is first to make the index, in a root anyone may write to, and gives its records
// links of their own. The user's search must then answer from the user's articles and leave the
// planted folder where it is.
TEST_F(IndexTrust, AnIndexPlantedByANeighbourIsNotUsed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the neighbour is another user, which only the super-user can be here";
    TextArchive archive;
    archive.addIssue(3,
                     {{"a.htm", "Письмо", plainArticle("Общий текст.")}, {"b.htm", "Ответ", plainArticle("Текст.")}});
    archive.import(3, 3);
    // Open to all, so the neighbour can create the index folder here; the sticky bit stops them
    // from removing or renaming entries they do not own.
    ASSERT_EQ(::chmod(archive.root().c_str(), 01777), 0);
    // The same page's articles, their records rewritten with valid checks and links of the neighbour's.
    ASSERT_TRUE(asNeighbour([&] {
        // Made by the ordinary function, so the neighbour's Xapian tables are real ones that match
        // the list page. Only the records are then exchanged.
        updateTextIndex(archive.listPage(), archive.indexFolder(), archiveListPageFormat());
        for (unsigned part = 0; part < kIndexPartCount; ++part) {
            // The highest document number in the part. Records are appended for 1 up to this
            // number, so no document is left without one; an empty part gives 0 and the loop does
            // nothing.
            const uint32_t documents = Xapian::Database(partFolder(archive, part)).get_lastdocid();
            ArticleRecordWriter records(partFolder(archive, part), part, 0, 0, 0644);
            for (uint32_t number = 1; number <= documents; ++number)
                records.append(number,
                               {3, number % 2 ? "javascript:alert(1)" : "file:///etc/shadow", "Письмо", "текст"});
            records.sync();
        }
        return true;
    }));
    const TextSearch search = archive.search("текст");
    EXPECT_TRUE(search.answered);
    // Both articles hold the word, one as "текст" and one as "Текст". The count alone would be the
    // same with the planted index, so the links on the page are what tells the two apart.
    EXPECT_EQ(search.result.found, 2u);
    const std::string page = readFile(archive.resultPage());
    EXPECT_EQ(page.find("javascript:"), std::string::npos);
    EXPECT_EQ(page.find("/etc/shadow"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"" + archive.root() + "/pelora3/pub/a.htm\">"), std::string::npos);
    struct stat planted{};
    ASSERT_EQ(::stat(archive.indexFolder().c_str(), &planted), 0);
    // Still owned by nobody, so the search neither took the folder over nor put its own in its
    // place.
    EXPECT_EQ(planted.st_uid, kNobody) << "the neighbour's files are left to them";
}

// The user's own index folder that others could write: what it holds may be theirs, and is made anew.
TEST_F(IndexTrust, AnIndexOthersCouldWriteIsMadeAnew)
{
    TextArchive archive;
    archive.addIssue(3, numbered(3, "тень"));
    archive.import(3, 3);
    ASSERT_EQ(archive.search("тень").result.found, 3u);
    // One part opened to others is enough for the index to count as rebuilt; the remaining parts
    // keep their permissions.
    ASSERT_EQ(::chmod(partFolder(archive, 2).c_str(), 0777), 0);
    const TextSearch search = archive.search("тень");
    EXPECT_TRUE(search.index.rebuilt);
    EXPECT_EQ(search.result.found, 3u);
    struct stat part{};
    ASSERT_EQ(::stat(partFolder(archive, 2).c_str(), &part), 0);
    // 022 are the write bits of group and others, so the part made anew must have neither.
    EXPECT_EQ(part.st_mode & 022, 0u);
    // The new index is accepted as it stands. Were its permissions still too wide, each search
    // would make it again.
    EXPECT_FALSE(archive.search("тень").index.rebuilt);
}

// One address as a hit carries it, and what the result page must make of it.
struct LinkCase {
    const char* href;
    const char* linked;  // the address written, or nothing
};

class ResultLink : public ::testing::TestWithParam<LinkCase> {};

// The page writer is given a hit directly, with no archive or index behind it, so the outcome
// depends on the address alone.
TEST_P(ResultLink, IsOnlyAnArticleAddressAsTheImportWritesIt)
{
    TempFolder folder;
    TextSearch search;
    search.answered = true;
    search.result.found = 1;
    // The hit belongs to issue 3, so its address has to lie in pelora3/pub; the case with pelora4
    // differs in nothing else.
    search.result.hits.push_back({3, GetParam().href, "Заголовок", "текст"});
    const ListPageFormat format = archiveListPageFormat();
    writeTextSearchPage(folder.file("textsearch.htm"), format, "текст", search);
    const std::string page = readFile(folder.file("textsearch.htm"));
    const std::string linked = GetParam().linked;
    // A refused address costs the hit its link, not its place: the title must still stand as plain
    // text on a line of its own.
    if (linked.empty()) {
        EXPECT_EQ(page.find("<a "), std::string::npos) << page;
        EXPECT_NE(page.find("\r\n" + ansi("Заголовок<br>") + "\r\n"), std::string::npos) << page;
    } else {
        // The tag is matched from its opening to the closing </a><br>, so an extra attribute or a
        // longer address would fail the comparison.
        EXPECT_NE(page.find("<a href=\"" + linked + "\">" + ansi("Заголовок") + "</a><br>"), std::string::npos) << page;
    }
}

// In the linked cases "#top" is dropped, "./b/../" is folded away, %25 and %22 stay encoded so
// that a quotation mark cannot end the attribute, and %20 becomes a space. The refused ones are
// other schemes, paths outside the issue's pub folder, a folder with no file name and an encoded
// null byte. "/r/pelora3/pub/../../../etc/shadow" begins like an article but climbs three folders
// and ends at /etc/shadow.
INSTANTIATE_TEST_SUITE_P(Addresses, ResultLink,
                         ::testing::Values(LinkCase{"/r/pelora3/pub/a.htm", "/r/pelora3/pub/a.htm"},
                                           LinkCase{"/r%25%22/pelora3/pub/a.htm#top", "/r%25%22/pelora3/pub/a.htm"},
                                           LinkCase{"/r/pelora3/pub/x%22%20onclick=%22alert(1).htm",
                                                    "/r/pelora3/pub/x%22 onclick=%22alert(1).htm"},
                                           LinkCase{"/r/pelora3/pub/./b/../a.htm", "/r/pelora3/pub/a.htm"},
                                           LinkCase{"javascript:alert(1)", ""}, LinkCase{"file:///etc/shadow", ""},
                                           LinkCase{"/etc/shadow", ""},
                                           LinkCase{"/r/pelora3/pub/../../../etc/shadow", ""},
                                           LinkCase{"/r/pelora4/pub/a.htm", ""}, LinkCase{"/r/pelora3/pub/", ""},
                                           LinkCase{"/r/pelora3/pub/a%00.htm", ""}, LinkCase{"../pub/a.htm", ""},
                                           LinkCase{"pelora3/pub/../../../etc/shadow", ""}));

// An import from a relative root writes relative links: they name the files beside the list page.
TEST(ResultLinkOfARelativeRoot, IsTheFileBesideTheListPage)
{
    // The page is written into this folder, so "./pelora3/pub/a.htm" must come out as the folder's
    // full path followed by /pelora3/pub/a.htm. The file itself need not exist.
    TempFolder folder;
    TextSearch search;
    search.answered = true;
    search.result.found = 1;
    search.result.hits.push_back({3, "./pelora3/pub/a.htm", "Заголовок", "текст"});
    writeTextSearchPage(folder.file("textsearch.htm"), archiveListPageFormat(), "текст", search);
    EXPECT_NE(readFile(folder.file("textsearch.htm")).find("<a href=\"" + folder.path() + "/pelora3/pub/a.htm\">"),
              std::string::npos);
}

// Every file below folder, the folder's own path first.
std::vector<std::string> filesBelow(const std::string& folder)
{
    // The folder itself counts as an entry, so permission checks cover it too and an empty folder
    // gives a list of one.
    std::vector<std::string> found{folder};
    // QDir::System adds what Qt leaves out by default, such as FIFOs and dangling links. Without
    // FollowSymlinks the walk lists a linked folder but does not go into it.
    QDirIterator files(QString::fromStdString(folder), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found.push_back(files.next().toStdString());
    return found;
}

// The archive folder is the current folder of the test, so "." is the archive's own root.
TEST_F(IndexTrust, AnArchiveImportedFromARelativeRootIsIndexed)
{
    TextArchive archive;
    archive.addIssue(3, {{"a.htm", "Статья", plainArticle("Открытый текст.")}});
    TStrings staging;
    // Called directly so that the root can be given as "."; the list page then carries relative
    // links.
    importIssues({archive.listPage(), ".", 3, 3}, staging, [](int) {});
    // Makes sure the links really are relative, without which the search below would prove nothing
    // about them.
    ASSERT_NE(readFile(archive.listPage()).find("href=\"./pelora3/pub/a.htm\""), std::string::npos);
    EXPECT_EQ(archive.search("открытый").result.found, 1u);
}

// A file outside the issue's pub folder is linked from the list page in several ways. It must not
// be found, nor leave its text in the index's files, and in a folder shared with others those
// files must be closed to them.
TEST_F(IndexTrust, OnlyTheListPagesArticleLinksAreIndexedAndASharedFolderKeepsThemToTheUser)
{
    TextArchive archive;
    // Lies in the archive's root, beside the issues and not among an issue's articles.
    writeFile(archive.root() + "/secret.htm", plainArticle("Тайна владельца."));
    archive.addIssue(3, {{"a.htm", "Статья", plainArticle("Открытый текст.")}});
    // A contents frame's title lines are copied as they stand; its article links are rewritten.
    const std::string frame = archive.root() + "/pelora3/frame/left.htm";
    std::string lines = readFile(frame);
    lines.insert(lines.find("<a href"),
                 "<p><font color=\"#008080\"><a href=\"file://" + archive.root() + "/secret.htm\">1</a> <a href=\"" +
                     archive.root() +
                     "/secret.htm\">2</a></font><br>\r\n<a href=\"../pub/../../secret.htm\">3</a><br>\r\n");
    // Must come before the import, which makes the list page from the frame.
    writeFile(frame, lines);
    archive.import(3, 3);
    // Shows that the title line reached the list page; otherwise the secret would be missing from
    // the index for the wrong reason.
    ASSERT_NE(readFile(archive.listPage()).find("file://"), std::string::npos);
    const bool shared = geteuid() == 0;  // only then can the neighbour try to read it
    if (shared) {
        // Done before the first search, so the index is made when its surroundings are already
        // shared.
        ASSERT_EQ(::chmod(archive.root().c_str(), 01777), 0);
    }
    // ИЛИ joins the two words as alternatives: had the secret been indexed, two articles would be
    // found and not one.
    const TextSearch search = archive.search("тайна ИЛИ открытый");
    EXPECT_EQ(search.result.found, 1u);
    // The foreign links are not counted as articles that could not be read either.
    EXPECT_EQ(search.index.skipped, 0u);
    for (const std::string& file : filesBelow(archive.indexFolder())) {
        EXPECT_EQ(readFile(file).find("Тайна"), std::string::npos) << file;
        struct stat info{};
        // lstat looks at the entry itself, so a link in the index would be judged by its own mode
        // and not by its target's.
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        if (shared) {
            // 077 covers every permission of group and others, for the index folder as well as for
            // the files below it.
            EXPECT_EQ(info.st_mode & 077, 0u) << file << " in a shared folder";
        }
    }
    if (shared) {
        // Tries the real access besides reading the mode bits: one successful open in either part
        // makes the action true and the test fail.
        EXPECT_FALSE(asNeighbour([&] {
            return ::open((partFolder(archive, 0) + "/records").c_str(), O_RDONLY) >= 0 ||
                   ::open((partFolder(archive, 1) + "/records").c_str(), O_RDONLY) >= 0;
        }));
    }
}

// An archive folder named in Cyrillic, as the system code page gives it: the parts are made there, and
// their files kept at the place's permissions.
TEST_F(IndexTrust, APartUnderAFolderNamedInCyrillicIsMadeAndKeptToItsPermissions)
{
    TempFolder root;
    const std::string archive = root.file("\xC4\xEE\xEC");  // "Дом"
    // The archive's name is in the system code page, so it is converted before each direct system
    // call.
    ASSERT_EQ(::mkdir(fileSystemName(archive).c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(fileSystemName(archive + "/plrindex").c_str(), 0755), 0);
    // The result goes unconverted to std::filesystem and chmod below, so it has to be in the file
    // system's own encoding already, although the folder passed in is not.
    const std::string part = indexPartFolder(archive + "/plrindex", 0);
    makePartFolder(part, 0600);
    ASSERT_TRUE(std::filesystem::is_directory(part));
    writeFile(part + "/records", "x");
    // Wider than the 0600 asked for next, so that limitFileModes has something to take away: 0644
    // must become 0600.
    ASSERT_EQ(::chmod((part + "/records").c_str(), 0644), 0);
    limitFileModes(part, 0600);
    struct stat info{};
    ASSERT_EQ(::stat((part + "/records").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A way to put something in the index folder's place that cannot serve as the folder.
struct UnusableFolder {
    // Becomes the end of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<void(const TextArchive&)> make;
};

class UnusableIndexFolder : public IndexTrust, public ::testing::WithParamInterface<UnusableFolder> {};

// No place of the user's own either (HOME a file, no cache folder): the search says why, nothing escapes.
TEST_P(UnusableIndexFolder, GivesThePlatformsErrorOrTheUsersOwnPlace)
{
    TextArchive archive;
    archive.addIssue(2, numbered(3, "море"));
    archive.import(2, 2);
    // Runs after the import and before the first search, while the index folder's path is still
    // free; symlink would fail if something stood there.
    GetParam().make(archive);
    EXPECT_EQ(archive.search("море").result.found, 3u) << "in the cache folder";

    // With the cache variable gone and HOME naming a regular file, no folder can be made below
    // either, which leaves the index nowhere to go.
    environment_.unset("XDG_CACHE_HOME");
    environment_.set("HOME", QByteArray::fromStdString(archive.listPage()));
    TextSearch search;
    // The assignment stands inside the macro so that the result can be examined after it.
    EXPECT_NO_THROW(search = archive.search("море"));
    EXPECT_FALSE(search.answered);
    EXPECT_FALSE(search.index.failure.empty());
    EXPECT_NE(readFile(archive.resultPage()).find(ansi("указатель текстов недоступен: ")), std::string::npos);
    // The same obstacle reaches the caller in two ways: a search reports it in index.failure and
    // on the page, while updating the index directly throws.
    EXPECT_THROW(updateTextIndex(archive.listPage(), archive.indexFolder(), archiveListPageFormat()), Error);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableIndexFolder,
    ::testing::Values(UnusableFolder{"a_file", [](const TextArchive& a) { writeFile(a.indexFolder(), "x"); }},
                      UnusableFolder{"a_dangling_link",
                                     [](const TextArchive& a) {
                                         // The target does not exist, so following the link finds
                                         // nothing, yet mkdir at that path fails because the
                                         // link's name is taken.
                                         ASSERT_EQ(::symlink((a.root() + "/gone").c_str(), a.indexFolder().c_str()), 0);
                                     }},
                      UnusableFolder{"a_link_to_a_folder",
                                     [](const TextArchive& a) {
                                         // The target here is a real, writable folder. The test
                                         // still expects the outcome of the other cases: no index
                                         // is kept through a link.
                                         std::filesystem::create_directory(a.root() + "/elsewhere");
                                         ASSERT_EQ(
                                             ::symlink((a.root() + "/elsewhere").c_str(), a.indexFolder().c_str()), 0);
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader may read the archive but not write to it, so the index has to be made in the reader's
// cache folder.
TEST_F(IndexTrust, AReadOnlyArchiveIsSearchedFromTheUsersOwnPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the reader is another user, which only the super-user can be here";
    TextArchive archive;
    archive.addIssue(2, numbered(3, "море"));
    archive.import(2, 2);
    // Others may enter and read, but only the owner can create the index folder here.
    ASSERT_EQ(::chmod(archive.root().c_str(), 0755), 0);
    // The cache folder belongs to the super-user running the test; opened to all, it lets the
    // neighbour make an index in it. The child inherits XDG_CACHE_HOME through fork.
    ASSERT_EQ(::chmod(cache_.path().c_str(), 01777), 0);
    EXPECT_TRUE(asNeighbour([&] {
        const TextSearch search = searchArticles(archive.listPage(), archive.indexFolder(), archiveListPageFormat(),
                                                 "море");
        // All three conditions are folded into the one bool that can leave the child.
        return search.answered && search.result.found == 3 && search.index.failure.empty();
    }));
}

using Damage = std::function<void(const TextArchive&)>;

void truncateToHalf(const std::string& path)
{
    // Whole-number division, so 8193 bytes become 4096. The beginning stays intact, and the loss
    // shows only where something past the cut is needed.
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size / 2);
}

std::string bytesOf(const std::string& path) { return readFile(path); }

// One kind of damage, with a query that has to read what was damaged.
struct DamageCase {
    const char* name;
    Damage damage;
    // Also used before the damage and after the repair, so it must match all 400 articles.
    const char* query;
};

class DamageOfAnyKind : public IndexTrust, public ::testing::WithParamInterface<DamageCase> {};

// The index is made and proved good, damaged, then searched twice. The first search must repair
// it, say so and still give every hit; the second must find nothing left to repair.
TEST_P(DamageOfAnyKind, IsMadeAnewAndToldOnce)
{
    TextArchive archive;
    // Long texts spread the tables over many blocks, so that cutting one in half takes away blocks
    // in use.
    archive.addIssue(2, wordy(400, "волна"));
    archive.import(2, 2);
    ASSERT_EQ(archive.search(GetParam().query).result.found, 400u);
    GetParam().damage(archive);
    const TextSearch repaired = archive.search(GetParam().query);
    EXPECT_TRUE(repaired.answered) << repaired.index.failure;
    EXPECT_TRUE(repaired.index.rebuilt);
    EXPECT_EQ(repaired.result.found, 400u);
    // The right count could still come with records paired to the wrong documents, so titles and
    // links are compared too.
    expectHitsTheirOwn(repaired);
    const TextSearch next = archive.search(GetParam().query);
    EXPECT_FALSE(next.index.rebuilt);
    EXPECT_EQ(next.result.found, 400u);
}

void eachPart(const TextArchive& archive, const std::function<void(const std::string&)>& damage)
{
    // Damages all the parts, so the outcome does not hang on which part holds a given article.
    for (unsigned part = 0; part < kIndexPartCount; ++part)
        damage(partFolder(archive, part));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamageOfAnyKind,
    ::testing::Values(DamageCase{"half_a_postings_table",
                                 [](const TextArchive& a) {
                                     // The glass backend's table of the documents each word occurs
                                     // in, which even a one-word query reads.
                                     eachPart(a, [](const std::string& p) { truncateToHalf(p + "/postlist.glass"); });
                                 },
                                 "волна"},
                      DamageCase{"half_a_positions_table",
                                 [](const TextArchive& a) {
                                     // Word positions are needed for phrases, hence the quotation
                                     // marks in this query; a single word could be answered
                                     // without this table. The texts say "про волна", so the
                                     // phrase also has to match across word endings.
                                     eachPart(a, [](const std::string& p) { truncateToHalf(p + "/position.glass"); });
                                 },
                                 "\"про волну\""},
                      DamageCase{"no_version_file",
                                 [](const TextArchive& a) {
                                     // Xapian knows a glass database by this file, so the tables
                                     // are left whole but the folder can no longer be opened as
                                     // one.
                                     eachPart(a,
                                              [](const std::string& p) { std::filesystem::remove(p + "/iamglass"); });
                                 },
                                 "волна"},
                      DamageCase{"a_changed_format_byte",
                                 [](const TextArchive& a) {
                                     eachPart(a, [](const std::string& p) {
                                         std::string bytes = bytesOf(p + "/iamglass");
                                         // Adding one, and not writing a fixed value, makes sure
                                         // the byte differs from what was there.
                                         bytes[14] = static_cast<char>(bytes[14] + 1);
                                         writeFile(p + "/iamglass", bytes);
                                     });
                                 },
                                 "волна"},
                      DamageCase{"swapped_places",
                                 [](const TextArchive& a) {
                                     eachPart(a, [](const std::string& p) {
                                         std::string places = bytesOf(p + "/places");
                                         // The first 16 bytes trade places with the next 16. The
                                         // file keeps its length and its set of bytes, so neither
                                         // its size nor a plain sum would give the change away.
                                         std::swap_ranges(places.begin(), places.begin() + 16, places.begin() + 16);
                                         writeFile(p + "/places", places);
                                     });
                                 },
                                 "волна"},
                      DamageCase{"another_parts_records",
                                 [](const TextArchive& a) {
                                     // Part 0's two files agree with each other, so the fault
                                     // shows only when they are held against the part they now lie
                                     // in. Part 0 itself stays whole.
                                     for (const char* name : {"/records", "/places"})
                                         writeFile(partFolder(a, 1) + name, bytesOf(partFolder(a, 0) + name));
                                 },
                                 "волна"},
                      DamageCase{"a_place_that_claims_4_GiB",
                                 [](const TextArchive& a) {
                                     eachPart(a, [](const std::string& p) {
                                         std::string places = bytesOf(p + "/places");
                                         // Four bytes of FF read as a 32-bit number are
                                         // 4294967295, one short of 4 GiB. The search must repair
                                         // the index and not try to read that much.
                                         std::fill(places.begin() + 8, places.begin() + 12, '\xFF');
                                         writeFile(p + "/places", places);
                                     });
                                 },
                                 "волна"}),
    [](const auto& info) { return std::string(info.param.name); });

// One process makes the index while another asks it a question. The answer must cover the finished
// index, not the part written so far.
TEST_F(IndexTrust, AQueryMeetingAnIndexBeingMadeWaitsForIt)
{
    TextArchive archive;
    // Enough articles that work should remain when the first progress report comes.
    archive.addIssue(1, numbered(1200, "ветер"));
    archive.import(1, 1);
    // Opened before the fork so that both processes hold it; one byte through it tells the parent
    // that the maker is under way.
    int madeFirstBatch[2];
    ASSERT_EQ(::pipe(madeFirstBatch), 0);
    const pid_t maker = fork();
    ASSERT_GE(maker, 0);
    if (maker == 0) {
        ::close(madeFirstBatch[0]);
        bool told = false;
        updateTextIndex(archive.listPage(), archive.indexFolder(), archiveListPageFormat(),
                        [&](uint64_t done, uint64_t) {
                            // Progress can be reported many times, but one byte is enough. told is
                            // set only after a successful write, so a failed one is tried again at
                            // the next report.
                            if (!told && done > 0 && ::write(madeFirstBatch[1], "x", 1) == 1)
                                told = true;
                        });
        ::_exit(0);
    }
    ::close(madeFirstBatch[1]);
    char started = 0;
    // Waits for the maker's byte. The parent has closed its own writing end, so a maker that dies
    // early ends the read with 0 and not with an endless wait.
    ASSERT_EQ(::read(madeFirstBatch[0], &started, 1), 1) << "the maker ended before it began";
    ::close(madeFirstBatch[0]);
    const TextSearch search = archive.search("ветер");
    int status = 0;
    ASSERT_EQ(waitpid(maker, &status, 0), maker);
    // Fewer than 1200 would mean the search had read an index still being made.
    EXPECT_EQ(search.result.found, 1200u);
    // The search waited for the maker and did not give up with word that the index was in use.
    EXPECT_FALSE(search.index.busy);
}

// The query tool, with record locks refused in the archive folder as on a mount without its lock service.
std::string queryWithoutLocks(const TextArchive& archive, const std::string& cache, const std::string& query)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = fork();
    // The environment is changed in the child only, so the preloaded library acts on the tool and
    // not on the test. execl returns only when it fails; the child then ends with 127, having
    // printed nothing, and the caller gets an empty string.
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::setenv("LD_PRELOAD", PELORA_NO_LOCKS_LIBRARY, 1);
        // A sanitizer build's runtime would otherwise ask to be loaded first.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0").c_str(), 1);
        ::setenv("PELORA_NO_LOCKS_UNDER", archive.root().c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        ::execl(PELORA_TEXT_QUERY_TOOL, PELORA_TEXT_QUERY_TOOL, archive.root().c_str(), query.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string printed;
    char block[4096];
    // Reads until the tool closes its output. That end is seen only because the parent has closed
    // its own copy of the writing end. One read may bring any share of the output, so the blocks
    // are joined.
    for (ssize_t got; (got = ::read(out[0], block, sizeof block)) > 0;)
        printed.append(block, static_cast<size_t>(got));
    ::close(out[0]);
    // Collects the ended child. Its status is not looked at: the callers judge by what was
    // printed.
    waitpid(child, nullptr, 0);
    // Only the first line, which the callers compare with the count. Without a line break find
    // gives npos and the whole output is returned.
    return printed.substr(0, printed.find('\n'));
}

TEST_F(IndexTrust, WhereLocksAreRefusedTheIndexIsMadeAllTheSame)
{
    TextArchive archive;
    archive.addIssue(1, numbered(3, "буря"));
    archive.import(1, 1);
    // The first call has to make the index without locks, the second has to cope with the one it
    // finds.
    EXPECT_EQ(queryWithoutLocks(archive, cache_.path(), "буря"), "3");
    EXPECT_EQ(queryWithoutLocks(archive, cache_.path(), "буря"), "3");
}

// One part is replaced by a link to a folder holding files named like the index's own. Emptying
// the index must not reach through the link to delete, change or add anything.
TEST_F(IndexTrust, AClearRemovesOnlyTheUsersOwnFilesNeverThroughALink)
{
    TextArchive archive;
    archive.addIssue(1, numbered(3, "лес"));
    archive.import(1, 1);
    ASSERT_EQ(archive.search("лес").result.found, 3u);
    TempFolder other;  // another user's folder, that a link in the index leads to
    // The names are those of files a part really holds, so a removal by name that followed the
    // link would hit them.
    const std::map<std::string, std::string> theirs = {
        {"records", "их записи"}, {"places", "их места"}, {"iamglass", "x"}};
    for (const auto& [name, bytes] : theirs)
        writeFile(other.file(name), bytes);
    // Only the super-user can give files away. For other users the files stay their own, and the
    // test then rests on the link alone.
    if (geteuid() == 0) {
        // The list begins with the folder itself, so its owner changes along with the files'.
        for (const std::string& file : filesBelow(other.path()))
            ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    }
    std::filesystem::remove_all(partFolder(archive, 1));
    ASSERT_EQ(::symlink(other.path().c_str(), partFolder(archive, 1).c_str()), 0);
    // The list page is emptied first, so the last search, which goes by that page, has no articles
    // to bring back.
    writeEmptyListPage(archive.listPage());
    EXPECT_TRUE(emptyTextIndex(archive.indexFolder()));
    for (const auto& [name, bytes] : theirs)
        EXPECT_EQ(readFile(other.file(name)), bytes) << name;
    // One more than the files, because filesBelow counts the folder itself.
    EXPECT_EQ(filesBelow(other.path()).size(), theirs.size() + 1) << "nothing added there either";
    EXPECT_EQ(archive.search("лес").result.found, 0u);
}

// /proc/kmsg waits for the kernel's next message once it is read to its end; a FIFO for a writer; /dev/zero
// never ends. The search runs in a child that a few seconds end.
TEST_F(IndexTrust, SpecialFilesLinkedAsArticlesNeverHoldTheIndexUp)
{
    TextArchive archive;
    // The articles with empty text leave no file under their names; symlink and mkfifo below would
    // fail if one were there.
    archive.addIssue(1, {{"a.htm", "Статья", plainArticle("Обычный текст.")},
                         {"k.htm", "Ядро", ""},
                         {"f.htm", "Канал", ""},
                         {"z.htm", "Нули", ""}});
    const std::string pub = archive.root() + "/pelora1/pub/";
    ASSERT_EQ(::symlink("/proc/kmsg", (pub + "k.htm").c_str()), 0);
    ASSERT_EQ(::mkfifo((pub + "f.htm").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (pub + "z.htm").c_str()), 0);
    archive.import(1, 1);
    // A read that never returned would hang the whole test run. In a child, the alarm's signal
    // ends it after 20 seconds.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        // Only a.htm can be found. The three special files must be passed over without spoiling
        // the answer, and the exit status tells the parent whether the count was right.
        const TextSearch search = searchArticles(archive.listPage(), archive.indexFolder(), archiveListPageFormat(),
                                                 "текст");
        ::_exit(search.result.found == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An end by signal means the alarm struck and the search was held up; an ordinary end with a
    // status other than 0 means it finished with another count.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "held up until killed" : "a wrong count");
}

// Killed while the library made a part: its lock, an empty table and the version file not yet named.
TEST_F(IndexTrust, AnIndexKilledWhileItWasMadeIsMadeAnewUntold)
{
    TextArchive archive;
    archive.addIssue(1, numbered(3, "поле"));
    archive.import(1, 1);
    ASSERT_EQ(archive.search("поле").result.found, 3u);
    // Read before the loop below removes the part it comes from.
    const std::string version = readFile(partFolder(archive, 0) + "/iamglass");
    eachPart(archive, [&](const std::string& part) {
        std::filesystem::remove_all(part);
        std::filesystem::create_directory(part);
        writeFile(part + "/flintlock", "");
        writeFile(part + "/postlist.glass", "");
        // Genuine version bytes under a temporary name: the part has no iamglass, so it is not yet
        // a database, though the content is ready.
        writeFile(part + "/v.tmp", version);
    });
    const TextSearch search = archive.search("поле");
    // Here lies the difference from the damage cases: an index that was never finished is made
    // anew without being reported as rebuilt.
    EXPECT_FALSE(search.index.rebuilt);
    EXPECT_EQ(search.result.found, 3u);
}

}  // namespace
