#include "fulltext/TextSearchPage.h"

#include <algorithm>
#include <xapian.h>

#include "fulltext/ArticleAddress.h"
#include "fulltext/ArticleCharset.h"
#include "fulltext/EscapedHtml.h"
#include "fulltext/IndexDamage.h"
#include "fulltext/IndexFolder.h"
#include "fulltext/IndexParts.h"
#include "platform/files/Cp1251Utf8.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FileReplacer.h"

namespace {

// The line that tells what was looked for and what came of it, in UTF-8.
std::string summaryLine(std::string_view query, const TextSearchResult& result)
{
    const bool kept = result.verdict == QueryVerdict::run && !result.issues.empty();
    std::string line = "<p>Поиск в текстах" + (kept ? " (" + escapedHtml(result.issues) + ")" : std::string()) +
                       ": <b>" + escapedHtml(query) + "</b> — ";
    switch (result.verdict) {
    case QueryVerdict::badIssues:
        return line + escapedHtml(result.issues) + ".</p>";
    case QueryVerdict::empty:
        return line + "в запросе нет слов для поиска.</p>";
    case QueryVerdict::unpairedQuote:
        return line + "запрос не понят: у кавычки нет пары.</p>";
    case QueryVerdict::unpairedBracket:
        return line + "запрос не понят: у скобки нет пары.</p>";
    case QueryVerdict::run:
        break;
    }
    line += "найдено статей: " + std::string(result.foundExactly ? "" : "около ") + std::to_string(result.found);
    if (result.found > result.hits.size())
        line += ", показаны первые " + std::to_string(result.hits.size());
    return line + "</p>";
}

// Only an article of the archive is linked, by the address the import writes for it: whatever else the
// index holds (an index made by someone else, say) never becomes a link.
std::string linkLine(const TextHit& hit, const ListPageFormat& format, const std::string& listFolder)
{
    const std::string title = utf8ToCp1251Html(hit.title.empty() ? std::string("(без названия)")
                                                                 : escapedHtml(hit.title));
    const std::string path = articlePathOfLink(hit.href, format.articleFolder(hit.issue), listFolder);
    if (path.empty())
        return title + "<br>";
    return "<a href=\"" + format.linkAddress(path) + "\">" + title + "</a><br>";
}

// The parts as they are, when they hold the list page: opened once for the check and the query.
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

namespace {

// The query on what the index holds; damage that only the query met makes the index anew, and it is asked
// once more.
TextSearchResult queryIndex(const std::string& listPagePath, const IndexPlace& place, const ListPageFormat& format,
                            std::string_view query, const IndexProgress& progress, std::optional<IndexParts>& parts,
                            IndexLock& lock, IndexReport& report)
{
    return mendingDamage([&] { return parts ? searchTextIndex(*parts, query) : searchTextIndex(place.folder, query); },
                         [&] {
                             parts.reset();
                             lock.makeExclusive();
                             report = rebuildIndexAt(listPagePath, place, format, progress);
                         });
}

}  // namespace

TextSearch searchArticles(const std::string& listPagePath, const std::string& indexFolder, const ListPageFormat& format,
                          std::string_view query, const IndexProgress& progress)
{
    TextSearch search;
    std::optional<IndexPlace> place;
    std::optional<IndexLock> lock;
    std::optional<IndexParts> parts;
    try {
        place = indexPlace(indexFolder, listPagePath);
        lock.emplace(place->folder, IndexLock::Kind::shared);
        parts = partsHoldingPage(listPagePath, place->folder);
        if (!parts) {
            lock->makeExclusive();
            search.index = updateIndexAt(listPagePath, *place, format, progress);
        }
    } catch (const IndexFailure& e) {
        // What the index holds may still answer; the page says it is not all.
        search.index.failure = e.what();
    }
    try {
        if (lock)
            search.result = queryIndex(listPagePath, *place, format, query, progress, parts, *lock, search.index);
        search.answered = lock.has_value();
    } catch (const Xapian::Error& e) {
        search.index.failure = indexFailureOf(e).what();
    } catch (const IndexFailure& e) {
        search.index.failure = e.what();
    }
    return search;
}

namespace {

// Made from the index, which is made from the list page: it can always be made again.
void putInPlace(const std::string& path, const std::string& page)
{
    FileReplacer out(path, FileReplacer::Sync::unsynced);
    out.write(page);
    out.commit();
}

}  // namespace

void writeTextSearchPage(const std::string& path, const ListPageFormat& format, std::string_view query,
                         const TextSearch& search)
{
    std::string page;
    const auto line = [&](std::string_view text) { appendLineTo(page, text); };
    for (const std::string& header : format.headerLines)
        line(header);
    if (!search.answered) {
        line(utf8ToCp1251Html("<p>Поиск в текстах: <b>" + escapedHtml(query) + "</b> — указатель текстов недоступен: " +
                              escapedHtml(utf8FromAnsi(search.index.failure)) + "</p>"));
        putInPlace(path, page);
        return;
    }
    line(utf8ToCp1251Html(summaryLine(query, search.result)));
    if (!search.index.failure.empty())
        line(utf8ToCp1251Html("<p>Указатель текстов не удалось пополнить (" +
                              escapedHtml(utf8FromAnsi(search.index.failure)) + "): найдены не все статьи.</p>"));
    else if (search.index.busy)
        line(utf8ToCp1251Html("<p>Указатель текстов сейчас пополняет другая программа: найдены не все статьи.</p>"));
    if (search.index.rebuilt)
        line(utf8ToCp1251Html("<p>Указатель текстов был повреждён и построен заново.</p>"));
    if (search.result.verdict == QueryVerdict::run && search.result.hits.empty())
        line(utf8ToCp1251Html("<p>Ни в одной статье этого нет.</p>"));
    // The result page lies beside the list page.
    const std::string listFolder = absoluteFolderOf(path);
    for (const TextHit& hit : search.result.hits) {
        line(format.resultHeading(hit.issue));
        line("<br>");
        line(linkLine(hit, format, listFolder));
        line(utf8ToCp1251Html(hit.snippet) + "<br>");
        line("<br>");
    }
    putInPlace(path, page);
}
