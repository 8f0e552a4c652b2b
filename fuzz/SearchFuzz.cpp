// The search page against the plain model of its rules that the tests use too. The input is the query, a
// line end, then the list page (with optional filler, see readerFile).
#include "FuzzInput.h"
#include "common/SearchPageModel.h"
#include "search/rules/SearchFilter.h"

namespace {

std::string readAll(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string listPath = scratchFile("plrlst.htm");
    static const std::string searchPath = scratchFile("search.htm");
    const std::string input = inputText(data, size);
    const size_t end = input.find('\n');
    if (end == std::string::npos)
        return -1;  // not worth keeping: no list page
    const std::string query = input.substr(0, end);
    const std::string listPage = readerFile(std::string_view(input).substr(end + 1));
    writeScratch(listPath, listPage);

    writeSearchPage(listPath, searchPath, query);
    const std::string expected = modelSearchPage(listPage, query);
    const std::string actual = readAll(searchPath);
    if (actual != expected)
        reportMismatch("search page", expected, actual);
    return 0;
}
