/*
 * Generates an archive of issue folders and then imports it, so the list page is made from the
 * frames just written. Words are built from syllables by rank, drawn with falling probability and
 * given a random ending. One ArticleText supplies every title and article, so adding or moving a
 * call to it changes all text after it. The weights and the converted vocabulary are made on first
 * use and then shared.
 */
#include "TextArchiveWriter.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/StdCtrls.h"
#include "platform/files/TextFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kArticlesPerIssue = 20;
constexpr size_t kArticleBytes = 8200;
constexpr size_t kVocabulary = 60000;

constexpr std::array<const char*, 48> kSyllables = {
    "ба",  "ве",  "го",  "да",  "же",  "зи",  "ка",  "ло",  "ми",  "но",  "па",  "ре",  "со",  "ту",  "фа",  "хо",
    "це",  "ча",  "ши",  "ще",  "ря",  "лю",  "ни",  "ска", "про", "вер", "сти", "кра", "мет", "дор", "пла", "гра",
    "тор", "вол", "лен", "сен", "бир", "кот", "мар", "нов", "пис", "чит", "жур", "сер", "тин", "бал", "зор", "мир"};
constexpr std::array<const char*, 8> kEndings = {"", "а", "ы", "ой", "ами", "ов", "е", "у"};

// Builds the same stem for a rank each time, from 2 to 4 syllables, with n choosing each one. Rank
// 1 starts with n = 8 and takes three: "ми" (8), then n = 0 + 31 + 0 gives "гра" (31), then n = 0
// + 31 + 1 gives "тор" (32), so "мигратор".
std::string stemOf(size_t rank)
{
    std::string word;
    size_t n = rank + 7;
    const int syllables = 2 + static_cast<int>(rank % 3);
    for (int i = 0; i < syllables; ++i) {
        word += kSyllables[n % kSyllables.size()];
        n /= kSyllables.size();
        n += rank * 31 + static_cast<size_t>(i);
    }
    return word;
}

// Ranks drawn with probability about 1 / (rank + 10).
class ZipfRanks {
public:
    ZipfRanks()
    {
        cumulative_.reserve(kVocabulary);
        double sum = 0;
        // Entry k holds the sum of the weights of ranks 0 to k. The sums rise strictly, which the
        // binary search in draw needs.
        for (size_t rank = 0; rank < kVocabulary; ++rank)
            cumulative_.push_back(sum += 1.0 / (static_cast<double>(rank) + 10.0));
    }
    size_t draw(std::mt19937& random) const
    {
        std::uniform_real_distribution<double> at(0, cumulative_.back());
        // The first sum not below the drawn number gives the rank: the sums begin 0.1, 0.191, so
        // 0.15 gives rank 1. No draw exceeds the last sum, so the index stays inside the
        // vocabulary.
        return static_cast<size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), at(random)) -
                                   cumulative_.begin());
    }

private:
    std::vector<double> cumulative_;
};

class ArticleText {
public:
    explicit ArticleText(unsigned seed) : random_(seed) {}

    std::string words(int count)
    {
        std::string text;
        std::uniform_int_distribution<size_t> ending(0, kEndings.size() - 1);
        for (int i = 0; i < count; ++i) {
            if (!text.empty())
                text += ' ';
            text += ansiWord(ranks().draw(random_), ending(random_));
        }
        return text;
    }

    // Lets articlePage draw its sentence lengths from the same sequence as the words.
    std::mt19937& random() { return random_; }

private:
    static const ZipfRanks& ranks()
    {
        static const ZipfRanks made;
        return made;
    }
    static const std::string& ansiWord(size_t rank, size_t ending)
    {
        // Converts all 60000 x 8 forms once, so that drawing a word is only a lookup.
        static const std::vector<std::string> words = [] {
            std::vector<std::string> made;
            made.reserve(kVocabulary * kEndings.size());
            for (size_t r = 0; r < kVocabulary; ++r)
                for (const char* e : kEndings)
                    made.push_back(toAnsi(QString::fromStdString(stemOf(r) + e)));
            return made;
        }();
        // Matches the loops above, where the eight endings of a rank lie together: rank 2 with
        // ending 3 is at 2 * 8 + 3 = 19.
        return words[rank * kEndings.size() + ending];
    }

    std::mt19937 random_;
};

std::string articlePage(ArticleText& text, const std::string& title)
{
    std::string page =
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
        "<title>" +
        title + "</title>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n<h2>" + title + "</h2>\r\n";
    std::uniform_int_distribution<int> sentence(6, 18);
    // Whole paragraphs are added until the size is reached, so a page ends somewhat above
    // kArticleBytes.
    while (page.size() < kArticleBytes) {
        page += "<p>";
        // Of the four sentences, the second opens with two bold words and the third ends with two
        // quoted ones, so the text has markup and entities inside it.
        for (int s = 0; s < 4; ++s)
            page += (s == 1 ? "<b>" + text.words(2) + "</b> " : std::string()) + text.words(sentence(text.random())) +
                    (s == 2 ? " &laquo;" + text.words(2) + "&raquo;" : std::string()) + ". ";
        page += "</p>\r\n";
    }
    return page + "<script>var counter = 1;</script>\r\n</body>\r\n</html>\r\n";
}

}  // namespace

// The first ending is empty, so the bare stem is itself a form the articles can hold, as long as
// rank is below kVocabulary.
std::string vocabularyWord(size_t rank) { return stemOf(rank); }

GeneratedTextArchive writeTextArchive(const std::string& folder, int issues)
{
    GeneratedTextArchive archive;
    archive.folder = folder;
    // One generator runs through all issues, so a larger archive begins with the same text as a
    // smaller one.
    ArticleText text(1251);
    for (int number = 1; number <= issues; ++number) {
        const std::string issue = folder + "/pelora" + std::to_string(number);
        fs::create_directories(issue + "/frame");
        fs::create_directories(issue + "/pub");
        FileReplacer frame(issue + "/frame/left.htm", FileReplacer::Sync::unsynced);
        frame.writeLine("<html>");
        frame.writeLine("<p><font color=\"#800000\"><b>" + text.words(2) + "</b></font><br>");
        for (int a = 0; a < kArticlesPerIssue; ++a) {
            const std::string name = "a" + std::to_string(a) + ".htm";
            const std::string title = text.words(4);
            frame.writeLine("<a href=\"../pub/" + name + "\" target=\"main\">" + title + "</a><br>");
            const std::string path = issue + "/pub/" + name;
            FileReplacer article(path, FileReplacer::Sync::unsynced);
            const std::string page = articlePage(text, title);
            // Drops the page's own final \r\n because writeLine ends the line. articleBytes still
            // counts those two bytes, and BM_CatArticles compares that sum with what cat wrote.
            article.writeLine(std::string_view(page).substr(0, page.size() - 2));
            article.commit();
            archive.articles.push_back(path);
            archive.articleBytes += static_cast<int64_t>(page.size());
        }
        frame.writeLine("</html>");
        frame.commit();
    }
    const std::string listPage = folder + "/plrlst.htm";
    // The import comes last because it reads the frames, which must all be committed by then; it
    // starts from an empty list page.
    writeEmptyListPage(listPage);
    TStrings staging;
    importIssues({listPage, folder, 1, issues}, staging, [](int) {});
    return archive;
}
