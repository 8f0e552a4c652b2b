// Imports a range of issues into an existing list page with the add-issues window's own import.
#include <cstdio>

#include "archive/rules/IssueImport.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/Strings.h"
#include "platform/files/SysUtils.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <list page path> <archive root> <first issue> <last issue>\n", argv[0]);
        return 2;
    }
    try {
        // The paths come as the file system names them; the import takes 8-bit text like every other path.
        ImportRequest request{pathFromFileSystemName(argv[1]), pathFromFileSystemName(argv[2]), StrToInt(argv[3]),
                              StrToInt(argv[4])};
        TStrings staging;
        importIssues(request, staging, [](int) {});
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
