// Runs a full-text query over an archive folder as "В текстах" does: brings the index in step with the
// list page, writes textsearch.htm, and prints the number of articles found and the best of them.
#include <cstdio>

#include "archive/rules/ArchiveFiles.h"
#include "archive/rules/TextSearchFormat.h"
#include "fulltext/TextSearchPage.h"
#include "platform/files/PathJoin.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

// Exits with 2 for wrong arguments, 1 when there is no usable answer, and 0 once the query has
// run, even if it found nothing or only warnings were printed.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <archive folder> <query, UTF-8>\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = pathFromFileSystemName(argv[1]);
        // The same format serves both the search and the page, so the two agree on it.
        const ListPageFormat format = archiveListPageFormat();
        const TextSearch search = searchArticles(joinPath(folder, kListPageFileName),
                                                 joinPath(folder, kTextIndexFolderName), format, argv[2]);
        // Written before the outcome is examined, so a refused query or an unavailable index still
        // gets its page.
        writeTextSearchPage(joinPath(folder, kTextSearchPageFileName), format, argv[2], search);
        // Without an answer there is nothing to print. Past this point an index failure is only a
        // warning, since results exist but may be incomplete.
        if (!search.answered) {
            std::fprintf(stderr, "the index cannot be had: %s\n", search.index.failure.c_str());
            return 1;
        }
        if (!search.index.failure.empty())
            std::fprintf(stderr, "the index could not be brought in step, some articles may be missing: %s\n",
                         search.index.failure.c_str());
        else if (search.index.busy)
            std::fprintf(stderr, "another program is writing the index, some articles may be missing\n");
        if (search.index.skipped > 0)
            std::fprintf(stderr, "%zu linked articles are missing or unreadable\n", search.index.skipped);
        // This verdict brings its own message in issues, so it is handled before the general
        // refusal below.
        if (search.result.verdict == QueryVerdict::badIssues) {
            std::fprintf(stderr, "%s\n", search.result.issues.c_str());
            return 1;
        }
        if (search.result.verdict != QueryVerdict::run) {
            std::fprintf(stderr, "the query holds nothing to look for or cannot be parsed\n");
            return 1;
        }
        // Standard output carries only results, the total first and then one tab-separated line
        // per hit; warnings go to standard error.
        std::printf("%llu\n", static_cast<unsigned long long>(search.result.found));
        for (const TextHit& hit : search.result.hits)
            std::printf("%d\t%s\t%s\n", hit.issue, hit.href.c_str(), hit.title.c_str());
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
