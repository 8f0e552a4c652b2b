#include "fulltext/TextSearchPage.h"

#include <algorithm>
#include <xapian.h>

#include "fulltext/ArticleCharset.h"
#include "fulltext/IndexParts.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FileOverwrite.h"

namespace {

// The line that tells what was looked for and what came of it, in UTF-8.
std::string summaryLine(std::string_view query, const TextSearchResult& result)
{
    const bool kept = result.verdict == QueryVerdict::run && !result.issues.empty();
    std::string line = "<p>Поиск в текстах" + (kept ? " (" + escapedHtml(result.issues) + ")" : std::string()) + ": <b>" +
                       escapedHtml(query) + "</b> — ";
    switch (result.verdict) {
    case QueryVerdict::badIssues:
        return line + escapedHtml(result.issues) + ".</p>";
    case QueryVerdict::empty:
        return line + "в запросе нет слов для поиска.</p>";
    case QueryVerdict::refused:
        return line + "запрос не понят: проверьте кавычки и скобки.</p>";
    case QueryVerdict::run:
        break;
    }
    line += "найдено статей: " + std::string(result.foundExactly ? "" : "около ") + std::to_string(result.found);
    if (result.found > result.hits.size())
        line += ", показаны первые " + std::to_string(result.hits.size());
    return line + "</p>";
}

std::string linkLine(const TextHit& hit)
{
    std::string href;
    for (const char c : hit.href) href += c == '"' ? std::string("&quot;") : std::string(1, c);
    const std::string title = hit.title.empty() ? std::string("(без названия)") : escapedHtml(hit.title);
    return "<a href=\"" + href + "\">" + utf8ToCp1251Html(title) + "</a><br>";
}

// The parts as they are, when they hold the list page: opened once for the look and the query.
std::optional<IndexParts> partsHoldingPage(const std::string& listPagePath, const std::string& indexFolder)
{
    try {
        std::optional<IndexParts> parts = openIndexParts(indexFolder);
        if (parts && partsHoldPage(*parts, listPagePath))
            return parts;
    } catch (const Xapian::Error&) {
        // Damage is for the update to find and mend.
    }
    return std::nullopt;
}

}  // namespace

std::string escapedHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t at = 0; at < text.size();) {
        const size_t special = std::min(text.size(), text.find_first_of("&<>\"", at));
        out.append(text.substr(at, special - at));
        if (special == text.size())
            break;
        switch (text[special]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += "&quot;"; break;
        }
        at = special + 1;
    }
    return out;
}

TextSearch searchArticles(const std::string& listPagePath, const std::string& indexFolder,
                          const ListPageFormat& format, std::string_view query, const IndexProgress& progress)
{
    TextSearch search;
    std::optional<IndexParts> parts = partsHoldingPage(listPagePath, indexFolder);
    if (!parts)
        search.index = updateTextIndex(listPagePath, indexFolder, format, progress);
    try {
        try {
            search.result = parts ? searchTextIndex(*parts, query) : searchTextIndex(indexFolder, query);
        } catch (const Xapian::DatabaseCorruptError&) {
            // Damage that only the query met: the index is made anew and asked once more.
            parts.reset();
            discardTextIndex(indexFolder);
            search.index = updateTextIndex(listPagePath, indexFolder, format, progress);
            search.index.rebuilt = true;
            search.result = searchTextIndex(indexFolder, query);
        }
    } catch (const Xapian::Error& e) {
        throw Error(e.get_description());
    }
    return search;
}

void writeTextSearchPage(const std::string& path, const ListPageFormat& format, std::string_view query,
                         const TextSearch& search)
{
    std::string page;
    const auto line = [&](std::string_view text) { appendLineTo(page, text); };
    for (const std::string& header : format.headerLines)
        line(header);
    line(utf8ToCp1251Html(summaryLine(query, search.result)));
    if (search.index.rebuilt)
        line(utf8ToCp1251Html("<p>Указатель текстов был повреждён и построен заново.</p>"));
    if (search.result.verdict == QueryVerdict::run && search.result.hits.empty())
        line(utf8ToCp1251Html("<p>Ни в одной статье этого нет.</p>"));
    for (const TextHit& hit : search.result.hits) {
        line(format.resultHeading(hit.issue));
        line("<br>");
        line(linkLine(hit));
        line(utf8ToCp1251Html(hit.snippet) + "<br>");
        line("<br>");
    }
    // Made from the index, which is made from the list page: it can always be made again.
    overwriteFile(path, page);
}
