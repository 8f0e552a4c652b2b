// Gives a new archive folder its empty list page with the clear command's own code.
#include <cstdio>

#include "archive/rules/ClearList.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <list page path>\n", argv[0]);
        return 2;
    }
    try {
        writeEmptyListPage(pathFromFileSystemName(argv[1]));
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
