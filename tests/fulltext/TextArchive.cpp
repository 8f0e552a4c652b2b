/*
 * Builds a small archive on disk for the full-text tests and searches it. The constructor writes
 * an empty list page, addIssue writes an issue's files, and import brings a range of issues into
 * the list page; articles are searched for after that. Calling addIssue again for a number
 * rewrites the files it names, and the issue then needs another import.
 */
#include "fulltext/TextArchive.h"

#include <QDir>
#include <QString>

#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "archive/rules/TextSearchFormat.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Strings.h"

std::string ansi(const std::string& utf8) { return toAnsi(QString::fromStdString(utf8)); }

std::string plainArticle(const std::string& bodyUtf8)
{
    return ansi("<html><head><title>Статья</title></head><body>" + bodyUtf8 + "</body></html>");
}

TextArchive::TextArchive() { writeEmptyListPage(listPage()); }

void TextArchive::addIssue(int number, const std::vector<Article>& articles)
{
    const std::string issue = folder_.file("pelora" + std::to_string(number));
    QDir().mkpath(QString::fromStdString(issue + "/frame"));
    QDir().mkpath(QString::fromStdString(issue + "/pub"));
    std::string frame = "<html><body>\r\n<p><font color=\"#008080\"><b>" + ansi("Раздел") + "</b></font><br>\r\n";
    for (const Article& article : articles) {
        // The title is converted to windows-1251 here, but article.html is written byte for byte,
        // so a test chooses the page's charset itself.
        frame += "<a href=\"../pub/" + article.file + "\" target=\"main\">" + ansi(article.title) + "</a><br>\r\n";
        if (!article.html.empty())
            writeFile(issue + "/pub/" + article.file, article.html);
    }
    writeFile(issue + "/frame/left.htm", frame + "</body>\r\n</html>\r\n");
}

void TextArchive::import(int first, int last)
{
    TStrings staging;
    importIssues({listPage(), root(), first, last}, staging, [](int) {});
}

TextSearch TextArchive::search(const std::string& queryUtf8)
{
    const ListPageFormat format = archiveListPageFormat();
    TextSearch found = searchArticles(listPage(), indexFolder(), format, queryUtf8);
    // The page is written whatever the verdict, so a refused query replaces the previous page too.
    writeTextSearchPage(resultPage(), format, queryUtf8, found);
    return found;
}
