// The list page's links: a reading stopped where no link runs on and started again finds the same links,
// and an article's address is a normal absolute path in its issue's folder that the import's encoding
// brings back unchanged, from any folder. The input is an address line, then list page lines.
#include "FuzzInput.h"
#include "archive/rules/IssueImport.h"
#include "fulltext/ArticleAddress.h"
#include "fulltext/ListPageLinks.h"

namespace {

constexpr std::string_view kHeading = "<center><font size=+3 color=\"#008080\">Pelora";

bool sameLinks(const std::vector<ArticleLink>& a, const std::vector<ArticleLink>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].issue != b[i].issue || a[i].href != b[i].href || a[i].title != b[i].title)
            return false;
    return true;
}

void checkAddress(std::string_view href, int32_t issue)
{
    const std::string folder = issuePubFolder("", issue);
    const std::string path = articlePathOfLink(href, folder, "/list/");
    if (path.empty())
        return;
    if (path.front() != '/' || path.find('\0') != std::string::npos || path.find("//") != std::string::npos ||
        path.find("/./") != std::string::npos || path.find("/../") != std::string::npos || path.ends_with("/..") ||
        path.ends_with("/.") || path.find(folder + "/") == std::string::npos)
        reportMismatch("a normal path in the issue's folder", folder, path);
    const std::string again = articlePathOfLink(percentEncodedPath(path), folder, "/elsewhere/");
    if (again != path)
        reportMismatch("the import's address of the path names it", path, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return -1;
    const int32_t issue = data[0] % 8;
    const std::string input = inputText(data + 1, size - 1);
    const size_t end = input.find('\n');
    checkAddress(std::string_view(input).substr(0, end), issue);
    if (end == std::string::npos)
        return 0;
    const std::vector<std::string> lines = modelLines(std::string_view(input).substr(end + 1));

    // Read through, noting after which lines the reading could stop.
    ListPageLinks through(kHeading);
    std::vector<std::vector<ArticleLink>> found(lines.size());
    std::vector<bool> idleAfter(lines.size());
    std::vector<int32_t> issueAfter(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        through.takeLine(lines[i], found[i]);
        idleAfter[i] = through.idle();
        issueAfter[i] = through.issue();
        for (const ArticleLink& link : found[i])
            checkAddress(link.href, link.issue);
    }
    // Started again after each place where it could stop, a few of them.
    for (size_t stop = 0, tried = 0; stop < lines.size() && tried < 4; ++stop) {
        if (!idleAfter[stop])
            continue;
        ++tried;
        ListPageLinks resumed(kHeading, issueAfter[stop]);
        for (size_t i = stop + 1; i < lines.size(); ++i) {
            std::vector<ArticleLink> again;
            resumed.takeLine(lines[i], again);
            if (!sameLinks(again, found[i]))
                reportMismatch("the links after a restart", lines[i], std::to_string(again.size()) + " links");
        }
    }
    return 0;
}
