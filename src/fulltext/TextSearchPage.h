#pragma once
#include <string>
#include <string_view>

#include "fulltext/ListPageFormat.h"
#include "fulltext/TextIndex.h"
#include "fulltext/TextQuery.h"

// The result page of a full-text search, in the archive folder beside the search page.
inline constexpr const char* kTextSearchPageFileName = "textsearch.htm";

struct TextSearch {
    IndexReport index;
    TextSearchResult result;
    bool answered = false;  // false when no index could be had: index.failure says why
};

// Brings the index in step with the list page, then runs the query (UTF-8). An index found damaged on the
// way is made anew and asked again; index.rebuilt then tells so. The list page's failures raise the
// platform's errors; the index's own raise nothing: what it holds answers, with index.failure set, or,
// with no index to be had, nothing does.
TextSearch searchArticles(const std::string& listPagePath, const std::string& indexFolder, const ListPageFormat& format,
                          std::string_view query, const IndexProgress& progress = {});

// Writes the result page: the header lines, a line with the query and the number of articles found, then
// each article found, best first, under its issue's heading: its title as a link to the list page's
// address and a snippet of its text with the query's words in bold. windows-1251, CR LF; everything
// taken from an article is escaped. The page is made whole beside its place and renamed into it (see
// FileReplacer::Sync::unsynced), so that a reader or a killed writer sees the old page or the new one.
void writeTextSearchPage(const std::string& path, const ListPageFormat& format, std::string_view query,
                         const TextSearch& search);
