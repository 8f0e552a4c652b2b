/*
 * Writes the list page line by line: header lines, then for each issue a heading, its article
 * links and two block-end lines.
 */
#include "GeneratedListPage.h"

#include "GeneratedText.h"
#include "archive/rules/ListPage.h"
#include "platform/files/TextFile.h"

std::string writeListPage(const std::string& path, int issues, const std::string& root)
{
    FileReplacer out(path, FileReplacer::Sync::unsynced);
    for (std::string_view header : listPageHeaderLines())
        out.writeLine(header);
    // The seed is fixed and titles are drawn in page order, so a page of more issues begins with
    // the same titles as a shorter one.
    GeneratedText text(18);
    for (int number = 1; number <= issues; ++number) {
        out.writeLine(issueHeading(number));
        for (int article = 0; article < kArticlesPerIssue; ++article)
            out.writeLine("<a href=\"" + root + "/pelora" + std::to_string(number) + "/pub/a" +
                          std::to_string(article) + ".htm\" target=\"main\"><font size=+0>" + text.words(3, 9) +
                          "</font></a> <br>");
        out.writeLine(std::string(kBlockEndLine));
        out.writeLine(std::string(kBlockEndLine));
    }
    out.commit();
    return path;
}
