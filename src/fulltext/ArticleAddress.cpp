/*
 * Turns a link into a path by text alone: the link is cut at its query or fragment, put after the
 * list page's folder when relative, decoded, split into names and joined again, and only then
 * compared with the issue's folder. The comparison comes last because an encoded ".." or "/" takes
 * effect only once decoded. The disk is not asked, so the path returned may name no existing file.
 * absoluteFolderOf gives a folder in the form that a relative link needs.
 */
#include "fulltext/ArticleAddress.h"

#include <unistd.h>

#include <vector>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// %XX decoded onto out; false for a NUL byte, which no file name holds.
bool decoded(std::string_view text, std::string& out)
{
    for (size_t at = 0; at < text.size(); ++at) {
        // Both digits must lie within text; a "%" without two hex digits after it is kept as it
        // stands. "%2F" gives 2 * 16 + 15 = 47, a "/", which then parts folders like any other.
        if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 && hexValue(text[at + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out.find('\0') == std::string::npos;
}

}  // namespace

std::string articlePathOfLink(std::string_view href, std::string_view issueFolder, std::string_view listFolder)
{
    // Cut before decoding, so that a "#" or "?" written as %23 or %3F stays in the file's name.
    href = href.substr(0, href.find_first_of("#?"));
    std::string path;
    if (href.empty() || (href.front() != '/' && (listFolder.empty() || listFolder.front() != '/')))
        return {};
    if (href.front() != '/')
        path = listFolder;
    // Decoding appends to path, so listFolder's own "%" characters are left alone.
    if (!decoded(href, path))
        return {};
    // The folders as the system takes them, so that ".." cannot lead out of the issue's folder unseen.
    std::vector<std::string_view> names;
    for (size_t at = 1; at <= path.size();) {
        // The last name has no slash after it: the minimum ends it at the path's end, and at then
        // passes the size and stops the loop.
        const size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view name = std::string_view(path).substr(at, slash - at);
        if (name == "..") {
            if (names.empty())
                return {};
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        at = slash + 1;
    }
    std::string normal;
    for (const std::string_view name : names)
        normal.append(1, '/').append(name);
    // The issue's folder, then at least a file's name.
    std::string folder(issueFolder);
    // The closing slash makes the match end at a whole folder name: "/pelora7/pub/" is not found
    // in "/pelora7/public/a.htm".
    folder += '/';
    for (size_t at = normal.find(folder); at != std::string::npos; at = normal.find(folder, at + 1))
        if (at + folder.size() < normal.size())
            return normal;
    return {};
}

std::string absoluteFolderOf(const std::string& path)
{
    std::string folder = folderPrefixOf(path);
    if (!folder.empty() && folder.front() == '/')
        return folder;
    char current[4096];
    if (!::getcwd(current, sizeof current))
        return {};
    try {
        return pathFromFileSystemName(current) + "/" + folder;
    } catch (const Error&) {
        return {};
    }
}
