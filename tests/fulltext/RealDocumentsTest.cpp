// The full-text search on pages nobody here wrote: the Russian documentation that the distribution ships,
// made an archive as the discs have theirs (half the articles UTF-8 as declared, half windows-1251 without
// a declaration), asked a table of queries whose articles were established by reading them.
// scripts/real-documents unpacks the packages and runs it; where they are absent it is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "fulltext/HtmlText.h"
#include "fulltext/TextArchive.h"

namespace {

namespace fs = std::filesystem;

// Where each package keeps its pages, under the root the packages are unpacked or installed in.
const char* const kCollections[] = {"usr/share/gimp/2.0/help/ru", "usr/share/doc/debian/FAQ/ru",
                                    "usr/share/doc/maint-guide-ru/html"};
constexpr size_t kArticlesAnIssue = 25;
constexpr size_t kKeptTextBytes = 64 * 1024;

std::string documentsRoot()
{
    const char* root = std::getenv("PELORA_REAL_DOCUMENTS");
    return root && *root ? root : "/";
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string titleOf(const std::string& page)
{
    const size_t start = page.find("<title>");
    const size_t end = page.find("</title>");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return "";
    return htmlToText(page.substr(start + 7, end - start - 7));
}

// The archive, made once for the suite: every page an article, the name of its collection's last folder
// and its file ("ru/plug_in_spyrogimp.html") told by its link.
class RealDocuments : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string root = documentsRoot();
        if (!fs::is_directory(fs::path(root) / kCollections[0]))
            return;
        archive_ = std::make_unique<TextArchive>();
        int issue = 0;
        size_t articles = 0;
        for (const char* collection : kCollections) {
            std::vector<fs::path> pages;
            if (fs::is_directory(fs::path(root) / collection))
                for (const auto& entry : fs::directory_iterator(fs::path(root) / collection))
                    if (entry.path().extension() == ".html")
                        pages.push_back(entry.path());
            std::sort(pages.begin(), pages.end());
            for (size_t first = 0; first < pages.size(); first += kArticlesAnIssue) {
                std::vector<TextArchive::Article> issueArticles;
                ++issue;
                for (size_t i = first; i < std::min(pages.size(), first + kArticlesAnIssue); ++i) {
                    const std::string page = readFile(pages[i].string());
                    const std::string name = pages[i].parent_path().filename().string() + "/" +
                                             pages[i].filename().string();
                    texts_[name] = htmlToText(page);
                    // Every other article as the discs have it: windows-1251, undeclared.
                    const std::string html = articles++ % 2 ? page
                                                            : ansi(replaced(replaced(page, " encoding=\"UTF-8\"", ""),
                                                                            "; charset=UTF-8", ""));
                    issueArticles.push_back({pages[i].filename().string(), titleOf(page), html});
                    names_["pelora" + std::to_string(issue) + "/pub/" + pages[i].filename().string()] = name;
                }
                archive_->addIssue(issue, issueArticles);
            }
        }
        archive_->import(1, issue);
        std::printf("real documents: %zu articles in %d issues\n", texts_.size(), issue);
    }
    static void TearDownTestSuite() { archive_.reset(); }

    void SetUp() override
    {
        if (!archive_)
            GTEST_SKIP() << "the Russian documentation packages are not under " << documentsRoot();
    }

    static std::string nameOf(const TextHit& hit)
    {
        const size_t issue = hit.href.rfind("/pelora");
        const auto found = issue == std::string::npos ? names_.end() : names_.find(hit.href.substr(issue + 1));
        return found == names_.end() ? hit.href : found->second;
    }

    static std::unique_ptr<TextArchive> archive_;
    static std::map<std::string, std::string> names_;  // link's end -> name
    static std::map<std::string, std::string> texts_;  // name -> text, UTF-8
};

std::unique_ptr<TextArchive> RealDocuments::archive_;
std::map<std::string, std::string> RealDocuments::names_;
std::map<std::string, std::string> RealDocuments::texts_;

// The articles a query must find, established by reading them: all of them and no other, and the first
// where a word of the query is in one article's title.
TEST_F(RealDocuments, QueriesFindTheArticlesEstablishedByReading)
{
    const struct {
        const char* query;
        std::set<std::string> articles;
        const char* first;
    } cases[] = {
        {"спирограф", {}, "ru/plug_in_spyrogimp.html"},
        {"виньетирование", {}, "ru/gimp-filter-vignette.html"},
        {"медианный", {}, "ru/gimp-filter-median-blur.html"},
        {"консоль ошибок", {}, "ru/gimp-errors-dialog.html"},
        {"doctype", {}, nullptr},
        {"transitional", {}, nullptr},
        {"работающ*",
         {"html/start.ru.html",
          "ru/choosing.ru.html",
          "ru/compatibility.ru.html",
          "ru/gimp-concepts-palettes.html",
          "ru/gimp-display-filter-dialog.html",
          "ru/gimp-fire-up.html",
          "ru/gimp-gradient-dialog.html",
          "ru/gimp-imaging-photos.html",
          "ru/gimp-introduction-history-2-4.html",
          "ru/gimp-layer-mask-menu.html",
          "ru/gimp-using-script-fu-tutorial-extending-text-box.html",
          "ru/index.html",
          "ru/index.ru.html",
          "ru/kernel.ru.html",
          "ru/pkgtools.ru.html",
          "ru/tone-mapping-conclusion.html",
          "ru/tone-mapping-example.html",
          "ru/tone-mapping-notes.html",
          "ru/tone-mapping-tutorial.html",
          "ru/uptodate.ru.html"},
         nullptr},
        {"кистя*", {"ru/gimp-brush-dialog.html", "ru/gimp-tools-paint.html"}, nullptr},
        {"dpkg-buildpackage",
         {"html/advanced.ru.html", "html/build.ru.html", "html/checkit.ru.html", "html/dreq.ru.html",
          "html/upload.ru.html", "ru/pkg-basics.ru.html"},
         nullptr},
        {"255;0;0",
         {"ru/plug-in-borderaverage.html", "ru/gimp-tool-bucket-fill.html", "ru/gimp-display-filter-dialog.html",
          "ru/gimp-filter-color-exchange.html"},
         nullptr},
        {"письмо -письма*", {"ru/gimp-send-by-email.html", "ru/choosing.ru.html"}, nullptr},
        {"слой ИЛИ канал -gimp", {"html/dreq.ru.html"}, nullptr},
    };
    for (const auto& c : cases) {
        const TextSearch search = archive_->search(c.query);
        ASSERT_EQ(search.result.verdict, QueryVerdict::run) << c.query;
        std::set<std::string> found;
        for (const TextHit& hit : search.result.hits)
            found.insert(nameOf(hit));
        std::printf("%s: %llu found\n", c.query, static_cast<unsigned long long>(search.result.found));
        if (!c.first) {
            EXPECT_EQ(found, c.articles) << c.query;
            continue;
        }
        ASSERT_FALSE(search.result.hits.empty()) << c.query;
        EXPECT_EQ(nameOf(search.result.hits[0]), c.first) << c.query;
        for (const std::string& article : c.articles)
            EXPECT_TRUE(found.count(article)) << c.query << ": " << article;
    }
}

// An article is found by a word or not found without it: the two together are the whole archive.
TEST_F(RealDocuments, AWordAndItsNegationShareTheArchive)
{
    for (const char* word : {"слой", "кисть", "пакет", "правка"}) {
        const uint64_t with = archive_->search(word).result.found;
        const uint64_t without = archive_->search(std::string("-") + word).result.found;
        std::printf("%s: %llu with, %llu without\n", word, static_cast<unsigned long long>(with),
                    static_cast<unsigned long long>(without));
        EXPECT_GT(with, 0u) << word;
        EXPECT_EQ(with + without, texts_.size()) << word;
    }
}

// Every result line shows a word of the query in bold, as the article writes it, and no markup.
TEST_F(RealDocuments, EveryResultLineBoldsAWordAsTheArticleHasIt)
{
    size_t lines = 0, bold = 0;
    for (const char* query : {"правка", "задаёт", "слой", "кисть", "работающ*", "канал", "пакет", "html"}) {
        for (const TextHit& hit : archive_->search(query).result.hits) {
            ++lines;
            EXPECT_EQ(hit.snippet.find("&lt;!"), std::string::npos) << hit.snippet;
            EXPECT_EQ(hit.snippet.find("&lt;?"), std::string::npos) << hit.snippet;
            const size_t open = hit.snippet.find("<b>");
            const size_t close = hit.snippet.find("</b>", open);
            if (open == std::string::npos || close == std::string::npos) {
                // The records keep a text's first 64 KiB, which a snippet is cut from.
                EXPECT_GT(texts_[nameOf(hit)].size(), kKeptTextBytes)
                    << query << ": nothing in bold in " << nameOf(hit);
                continue;
            }
            ++bold;
            const std::string word = hit.snippet.substr(open + 3, close - open - 3);
            EXPECT_NE(texts_[nameOf(hit)].find(word), std::string::npos)
                << query << ": " << word << " in " << nameOf(hit);
        }
    }
    std::printf("result lines with their word in bold: %zu of %zu\n", bold, lines);
}

}  // namespace
