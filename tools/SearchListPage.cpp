// Writes the search page for a query over a list page, as "Найти" does, so that the search can be timed as
// a whole process. Nothing it uses needs Qt, and it does not load Qt.
#include <cstdio>

#include "platform/files/Cp1251Utf8.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "search/rules/SearchFilter.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <list page path> <search page path> <query, UTF-8>\n", argv[0]);
        return 2;
    }
    // As in the search window, a query that the code page cannot hold matches no line.
    std::string query;
    if (!ansiFromUtf8(argv[3], query))
        query.clear();
    try {
        writeSearchPage(pathFromFileSystemName(argv[1]), pathFromFileSystemName(argv[2]), query);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
