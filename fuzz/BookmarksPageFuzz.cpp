// The bookmarks page as a hand may have left it: whatever its lines, what is read back is written as a page
// that links nothing but local paths, keeps each address once, and reads back as itself.
#include <set>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "memory/PageList.h"

namespace {

constexpr size_t kHeadingLines = 5;

// Text without markup from start up to end, which must follow it; the rest of the line after it.
bool plainUpTo(std::string_view& line, std::string_view end)
{
    const size_t found = line.find(end);
    if (found == std::string_view::npos || line.substr(0, found).find_first_of("<>\"") != std::string_view::npos)
        return false;
    line.remove_prefix(found + end.size());
    return true;
}

bool isEntryLine(std::string_view line)
{
    if (line.starts_with("<a href=\"/")) {
        line.remove_prefix(9);
        return plainUpTo(line, "\">") && plainUpTo(line, "</a><br>") && line.empty();
    }
    if (!line.starts_with("<span title=\""))
        return false;
    line.remove_prefix(13);
    return plainUpTo(line, "\">") && plainUpTo(line, "</span> <i>(") && plainUpTo(line, ")</i><br>") && line.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = modelLines(inputText(data, size));
    const std::vector<PageEntry> read = bookmarksFromPage(lines);
    std::set<std::string> addresses;
    for (const PageEntry& entry : read)
        if (!addresses.insert(entry.address).second)
            reportMismatch("an address kept once", entry.address, "twice");
    const std::vector<std::string> page = bookmarksPageLines(read);
    // After the page's heading, each line is one entry whose text holds no markup of its own.
    for (size_t at = kHeadingLines; at < page.size(); ++at)
        if (!isEntryLine(page[at]))
            reportMismatch("an entry linking a local path or nothing", "<a href=\"/…", page[at]);
    const std::vector<PageEntry> again = bookmarksFromPage(page);
    const std::vector<PageEntry> twice = bookmarksFromPage(bookmarksPageLines(again));
    if (again.size() != twice.size())
        reportMismatch("the page read back as itself", std::to_string(again.size()), std::to_string(twice.size()));
    for (size_t i = 0; i < again.size(); ++i)
        if (!(again[i] == twice[i]))
            reportMismatch("the page read back as itself", again[i].title + " " + again[i].address,
                           twice[i].title + " " + twice[i].address);
    return 0;
}
