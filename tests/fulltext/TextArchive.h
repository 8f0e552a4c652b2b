#pragma once
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "fulltext/TextSearchPage.h"

// windows-1251 bytes of UTF-8 text.
std::string ansi(const std::string& utf8);

// An archive in a temporary folder: issues with their contents frames and articles, imported into the list
// page by the program's own import, and the full-text search over them.
class TextArchive {
public:
    struct Article {
        std::string file;   // under pub/
        std::string title;  // UTF-8
        std::string html;   // the article's bytes as written
    };

    TextArchive();

    // Writes issue number's contents frame and articles; an article with empty html is linked but not written.
    void addIssue(int number, const std::vector<Article>& articles);
    void import(int first, int last);
    // The full-text search as the search window runs it; the page is written too.
    TextSearch search(const std::string& queryUtf8);

    std::string listPage() const { return folder_.file("plrlst.htm"); }
    std::string indexFolder() const { return folder_.file(kTextIndexFolderName); }
    std::string resultPage() const { return folder_.file(kTextSearchPageFileName); }
    std::string root() const { return folder_.path(); }

private:
    TempFolder folder_;
};

// An article page in windows-1251 that declares no charset.
std::string plainArticle(const std::string& bodyUtf8);
