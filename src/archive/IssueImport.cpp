#include "archive/IssueImport.h"

#include <algorithm>
#include <string>

#include "archive/ListPage.h"
#include "platform/StdCtrls.h"
#include "platform/TextFile.h"

namespace {

constexpr std::string_view kLinkEnd = "</a>";
constexpr std::string_view kPageEnd = "</html>";
constexpr std::string_view kColouredFont = "<font color=\"";
constexpr std::string_view kWhite = "FFFFFF";
constexpr std::string_view kBlack = "000000";
constexpr std::string_view kArticleLink = "<a href=\"../pub";
constexpr std::string_view kRelativePub = "../pub";
constexpr std::string_view kSmallSize = "size=2";
constexpr std::string_view kNormalSize = "size=+0";
constexpr std::string_view kLineBreakAfter = " <br>";
constexpr std::string_view kLineBreakBefore = "<br> ";
constexpr size_t npos = std::string_view::npos;

bool holds(std::string_view line, std::string_view text) { return line.find(text) != npos; }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The patterns are lower-case ASCII, so ASCII folding is all the letter case there is to ignore. The next
// place of each case of the first character is kept, so that a long line is scanned once.
size_t findIgnoringCase(std::string_view text, std::string_view lowerPattern, size_t from)
{
    const char lower = lowerPattern.front();
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
    size_t nextLower = text.find(lower, from);
    size_t nextUpper = upper == lower ? npos : text.find(upper, from);
    for (;;) {
        const size_t at = std::min(nextLower, nextUpper);
        if (at == npos || lowerPattern.size() > text.size() - at)
            return npos;
        if (std::equal(lowerPattern.begin() + 1, lowerPattern.end(), text.begin() + static_cast<ptrdiff_t>(at) + 1,
                       [](char p, char t) { return p == asciiLower(t); }))
            return at;
        if (at == nextLower)
            nextLower = text.find(lower, at + 1);
        else
            nextUpper = text.find(upper, at + 1);
    }
}

// Appends text with every occurrence of from, in any letter case, replaced by to.
void appendReplacing(std::string& out, std::string_view text, std::string_view from, std::string_view to)
{
    size_t start = 0;
    for (size_t at; (at = findIgnoringCase(text, from, start)) != npos; start = at + from.size()) {
        out.append(text.substr(start, at - start));
        out.append(to);
    }
    out.append(text.substr(start));
}

std::string joinedUnderRoot(std::string_view root, int32_t number, std::string_view rest)
{
    std::string path(root);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += "pelora";
    path += std::to_string(number);
    path += rest;
    return path;
}

// The bytes that would end the link's attribute, start markup or an entity, or change the path the link
// names: a fragment, a query, an escape.
bool needsPercentEncoding(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F || std::string_view("%#?\"&<>'\\").find(static_cast<char>(byte)) != npos;
}

std::string percentEncodedRoot(std::string_view root)
{
    // A link that begins with two slashes names a host; the folder is the same with one.
    if (root.starts_with("//"))
        root.remove_prefix(std::min(root.find_first_not_of('/'), root.size()) - 1);
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(root.size());
    for (const char c : root) {
        const auto byte = static_cast<unsigned char>(c);
        if (needsPercentEncoding(byte)) {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

}  // namespace

std::string issuePubFolder(std::string_view root, int32_t number)
{
    return joinedUnderRoot(percentEncodedRoot(root), number, "/pub");
}

std::string contentsFramePath(const std::string& root, int32_t number)
{
    return joinedUnderRoot(root, number, "/frame/left.htm");
}

std::string rewriteArticleLink(std::string_view line, std::string_view pubFolder)
{
    std::string out;
    out.reserve(line.size() + pubFolder.size() + 16);
    // "size=2" cannot straddle a "../pub", so each piece between them is rewritten on its own.
    size_t start = 0;
    for (size_t at; (at = findIgnoringCase(line, kRelativePub, start)) != npos; start = at + kRelativePub.size()) {
        appendReplacing(out, line.substr(start, at - start), kSmallSize, kNormalSize);
        out.append(pubFolder);
    }
    appendReplacing(out, line.substr(start), kSmallSize, kNormalSize);
    return out;
}

int64_t issueCount(int32_t first, int32_t last) { return int64_t{last} - int64_t{first} + 1; }

int progressPosition(int64_t issuesRead, int64_t count)
{
    if (count <= 0)
        return 0;
    return static_cast<int>(issuesRead * 100 / count);
}

bool IssueBlockRules::takeLine(std::string_view line)
{
    if (linkOpen_) {
        staging_.Add(std::string(line));
        if (holds(line, kLinkEnd)) {
            linkOpen_ = false;
            staging_.Add(std::string(kBlockEndLine));
        }
    }
    if (holds(line, kColouredFont) && !holds(line, kWhite) && !holds(line, kBlack)) {
        std::string title;
        title.reserve(line.size() + kLineBreakBefore.size() + kLineBreakAfter.size());
        title.append(kLineBreakBefore).append(line).append(kLineBreakAfter);
        staging_.Add(std::move(title));
    }
    if (holds(line, kArticleLink)) {
        std::string link = rewriteArticleLink(line, pubFolder_);
        if (holds(link, kLinkEnd)) {
            link.append(kLineBreakAfter);
        } else {
            linkOpen_ = true;
        }
        staging_.Add(std::move(link));
    }
    return holds(line, kPageEnd);
}

namespace {

// Stages the block of one issue; issuesRead counts the issue as read once its last line has been handled.
void stageIssue(const ImportRequest& request, int32_t number, TStrings& staging, int64_t& issuesRead,
                const ProgressSink& progress)
{
    const int64_t count = issueCount(request.first, request.last);
    const std::string pubFolder = issuePubFolder(request.root, number);
    staging.Clear();
    IssueBlockRules rules(pubFolder, staging);
    TextReader frame(contentsFramePath(request.root, number));
    staging.Add(issueHeading(number));
    // One line is read ahead, so that the position set after the issue's last line counts the issue.
    std::string line, next;
    bool more = frame.readLine(line);
    const int64_t readAfter = issuesRead + 1;
    while (more) {
        more = !rules.takeLine(line) && frame.readLine(next);
        if (!more)
            issuesRead = readAfter;
        progress(progressPosition(issuesRead, count));
        line.swap(next);
    }
    issuesRead = readAfter;
    frame.close();
    staging.Add(std::string(kBlockEndLine));
    staging.Add(std::string(kBlockEndLine));
}

}  // namespace

void importIssues(const ImportRequest& request, TStrings& staging, const ProgressSink& progress)
{
    TextAppender listPage(request.listPage, kIssueHeadingStart);
    int64_t issuesRead = 0;
    // Counted in 64 bits, so that the loop ends after the highest issue number instead of wrapping.
    for (int64_t number = request.first;; ++number) {
        stageIssue(request, static_cast<int32_t>(number), staging, issuesRead, progress);
        for (const std::string& line : staging.lines())
            listPage.writeLine(line);
        // Written whole before the next issue is read; a failed write takes the page back to this block's start.
        listPage.flush();
        if (int64_t{request.last} < number + 1)
            break;
    }
    listPage.close();
}
