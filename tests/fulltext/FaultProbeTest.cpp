// The full-text search where a slip of a few characters would go unseen: damage met by an update, a record
// changed in place, a list page rewritten to the same length, a part the library cannot open, and the words,
// ranks and titles a result page shows.
#include <gtest/gtest.h>

#include <xapian.h>  // before Qt, whose keywords it would meet

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fulltext/ArticleRecords.h"
#include "fulltext/IndexDamage.h"
#include "fulltext/IndexParts.h"
#include "fulltext/TextArchive.h"

namespace {

std::string partFolder(const TextArchive& archive, unsigned part)
{
    return archive.indexFolder() + "/" + std::to_string(part);
}

std::vector<std::string> titlesOf(const TextSearch& search)
{
    std::vector<std::string> titles;
    for (const TextHit& hit : search.result.hits)
        titles.push_back(hit.title);
    return titles;
}

// The parts that hold documents, opened for writing one at a time.
template <typename Change>
void changeEachFilledPart(const TextArchive& archive, Change change)
{
    unsigned filled = 0;
    for (unsigned part = 0; part < kIndexPartCount; ++part) {
        Xapian::WritableDatabase db(partFolder(archive, part), Xapian::DB_OPEN | Xapian::DB_NO_TERMLIST);
        if (db.get_doccount() == 0)
            continue;
        change(db);
        db.commit();
        ++filled;
    }
    ASSERT_GT(filled, 0u);
}

// A part whose commit records no records though it holds documents: the update meets the damage itself.
TEST(FaultProbe, DamageMetByTheUpdateIsMadeAnewAndTold)
{
    TextArchive archive;
    archive.addIssue(1, {{"a.htm", "Первая", plainArticle("Слово ламбда здесь.")},
                         {"b.htm", "Вторая", plainArticle("И ламбда тут.")},
                         {"c.htm", "Третья", plainArticle("Снова ламбда.")}});
    archive.addIssue(2, {{"d.htm", "Четвёртая", plainArticle("Ламбда в новом выпуске.")}});
    archive.import(1, 1);
    ASSERT_EQ(archive.search("ламбда").result.found, 3u);
    changeEachFilledPart(archive, [](Xapian::WritableDatabase& db) { db.set_metadata("records", "0"); });
    archive.import(2, 2);
    const TextSearch search = archive.search("ламбда");
    EXPECT_TRUE(search.index.rebuilt);
    EXPECT_EQ(search.result.found, 4u);
}

// One byte of a title changed in its record, the record's length kept: only the record's check sees it.
TEST(FaultProbe, ARecordChangedInPlaceIsMadeAnewWithItsRightTitle)
{
    TextArchive archive;
    archive.addIssue(1, {{"a.htm", "Заглавие", plainArticle("Текст про омегу.")}});
    archive.import(1, 1);
    ASSERT_EQ(archive.search("омега").result.found, 1u);
    const std::string title = "Заглавие";
    unsigned changed = 0;
    for (unsigned part = 0; part < kIndexPartCount; ++part) {
        const std::string path = partFolder(archive, part) + "/" + kRecordsFileName;
        std::string bytes = readFile(path);
        const size_t at = bytes.find(title);
        if (at == std::string::npos)
            continue;
        bytes[at + 1] = static_cast<char>(bytes[at + 1] + 1);  // З becomes И, in as many bytes
        writeFile(path, bytes);
        ++changed;
    }
    ASSERT_EQ(changed, 1u);
    const TextSearch search = archive.search("омега");
    EXPECT_TRUE(search.index.rebuilt);
    EXPECT_EQ(titlesOf(search), std::vector<std::string>{title});
}

TEST(FaultProbe, TheSnippetBoldsAWordWhoseStemIsTheQuerysNotOneThatBeginsSo)
{
    TextArchive archive;
    archive.addIssue(1, {{"a.htm", "Стол", plainArticle("Письменный стол и письма.")}});
    archive.import(1, 1);
    const TextSearch search = archive.search("письмо");
    ASSERT_EQ(search.result.hits.size(), 1u);
    EXPECT_EQ(search.result.hits[0].snippet, "Письменный стол и <b>письма</b>.");
}

// The list page holds a title as HTML; the result page shows it as the list page does, escaped once.
TEST(FaultProbe, ATitleIsEscapedOnceOnTheResultPage)
{
    TextArchive archive;
    archive.addIssue(1, {{"a.htm", "Tom &amp; Jerry &lt;b&gt;", plainArticle("Мультфильм.")}});
    archive.import(1, 1);
    ASSERT_EQ(archive.search("мультфильм").result.found, 1u);
    const std::string page = readFile(archive.resultPage());
    EXPECT_NE(page.find(">Tom &amp; Jerry &lt;b&gt;</a>"), std::string::npos) << page;
}

TEST(FaultProbe, ANegationAloneFindsTheArticlesWithoutTheWord)
{
    TextArchive archive;
    archive.addIssue(1, {{"a.htm", "Первая", plainArticle("Кошка и собака.")},
                         {"b.htm", "Вторая", plainArticle("Кошка и мышь.")},
                         {"c.htm", "Третья", plainArticle("Мышь.")}});
    archive.import(1, 1);
    const TextSearch search = archive.search("NOT собака");
    ASSERT_EQ(search.result.verdict, QueryVerdict::run);
    EXPECT_EQ(search.result.found, 2u);
    std::vector<std::string> titles = titlesOf(search);
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Вторая", "Третья"}));
}

// A word of the title outweighs the same word in a short body.
TEST(FaultProbe, AWordInTheTitleRanksAboveTheSameWordInAShortBody)
{
    std::string longBody;
    for (int i = 0; i < 60; ++i)
        longBody += "Длинный рассказ о жизни во дворе. ";
    TextArchive archive;
    archive.addIssue(1,
                     {{"a.htm", "Другое", plainArticle("Кошки пришли.")}, {"b.htm", "Кошки", plainArticle(longBody)}});
    archive.import(1, 1);
    const TextSearch search = archive.search("кошки");
    EXPECT_EQ(titlesOf(search), (std::vector<std::string>{"Кошки", "Другое"}));
}

// A list page rewritten by another program to the same length is known by its bytes, not its size.
TEST(FaultProbe, AListPageRewrittenToTheSameLengthIsTakenAnew)
{
    TextArchive archive;
    archive.addIssue(1, {{"a0.htm", "Статья", plainArticle("Старое слово альфа.")}});
    writeFile(archive.root() + "/pelora1/pub/b0.htm", plainArticle("Новое слово бета."));
    archive.import(1, 1);
    ASSERT_EQ(archive.search("альфа").result.found, 1u);
    std::string page = readFile(archive.listPage());
    const size_t link = page.find("a0.htm");
    ASSERT_NE(link, std::string::npos);
    page[link] = 'b';
    writeFile(archive.listPage(), page);
    EXPECT_EQ(archive.search("бета").result.found, 1u);
    EXPECT_EQ(archive.search("альфа").result.found, 0u);
}

// A part the library cannot open for any reason is made anew, not only one it finds damaged.
TEST(FaultProbe, APartTheLibraryCannotOpenIsMadeAnew)
{
    const struct {
        const char* name;
        void (*spoil)(const std::string& part);
    } cases[] = {
        {"without its version file", [](const std::string& part) { std::remove((part + "/iamglass").c_str()); }},
        {"of another format",
         [](const std::string& part) {
             std::string version = readFile(part + "/iamglass");
             version[14] = static_cast<char>(version[14] + 1);
             writeFile(part + "/iamglass", version);
         }},
    };
    for (const auto& c : cases) {
        TextArchive archive;
        archive.addIssue(1, {{"a.htm", "Статья", plainArticle("Слово сигма.")}});
        archive.import(1, 1);
        ASSERT_EQ(archive.search("сигма").result.found, 1u) << c.name;
        for (unsigned part = 0; part < kIndexPartCount; ++part)
            c.spoil(partFolder(archive, part));
        TextSearch search;
        ASSERT_NO_THROW(search = archive.search("сигма")) << c.name;
        EXPECT_EQ(search.result.found, 1u) << c.name;
    }
}

// Only damage throws the index away: a full disk or a lock another holds would be met again by an index made
// anew, and a search with what the index holds says why instead.
TEST(FaultProbe, OnlyDamageMakesTheIndexAnew)
{
    const struct {
        const char* name;
        std::shared_ptr<Xapian::Error> error;
        bool damage;
    } cases[] = {
        {"a corrupt table", std::make_shared<Xapian::DatabaseCorruptError>("postlist"), true},
        {"a part that cannot be opened", std::make_shared<Xapian::DatabaseOpeningError>("no iamglass"), true},
        {"a read the system failed", std::make_shared<Xapian::DatabaseError>("read", EIO), true},
        {"a full disk", std::make_shared<Xapian::DatabaseError>("write", ENOSPC), false},
        {"a full disk told in the message",
         std::make_shared<Xapian::DatabaseError>(std::string("write: ") + std::strerror(ENOSPC)), false},
        {"a folder it may not write", std::make_shared<Xapian::DatabaseOpeningError>("open", EACCES), false},
        {"no descriptor left", std::make_shared<Xapian::DatabaseOpeningError>("open", EMFILE), false},
        {"a lock another holds", std::make_shared<Xapian::DatabaseLockError>("flintlock"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isIndexDamage(*c.error), c.damage) << c.name;
}

}  // namespace
