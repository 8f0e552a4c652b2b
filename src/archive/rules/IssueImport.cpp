#include "archive/rules/IssueImport.h"

#include <algorithm>
#include <string>

#include "archive/rules/ListPage.h"
#include "platform/files/AsciiCase.h"
#include "platform/files/ByteScans.h"
#include "platform/files/CaselessPath.h"
#include "platform/files/Error.h"
#include "platform/files/Strings.h"
#include "platform/files/TextFile.h"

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

// Whether text holds lowerPattern at at, in any letter case; the patterns are lower-case ASCII, so ASCII
// folding is all the letter case there is to ignore.
bool holdsIgnoringCaseAt(std::string_view text, size_t at, std::string_view lowerPattern)
{
    return lowerPattern.size() <= text.size() - at &&
           std::equal(lowerPattern.begin(), lowerPattern.end(), text.begin() + static_cast<ptrdiff_t>(at),
                      [](char p, char t) { return p == asciiLower(t); });
}

// The rewriting in one pass. Its two texts have no byte in common in any letter case, so no occurrence of
// one overlaps one of the other or of itself: the occurrences found from left to right are the same as
// those of the two searches in turn, and the folder written for "../pub" is never searched. Candidates are
// the '.' that begins "../pub" and the '=' inside "size=2".
void appendRewrittenLink(std::string& out, std::string_view line, std::string_view pubFolder)
{
    constexpr size_t kEqualsAt = kSmallSize.find('=');
    size_t copied = 0;
    for (size_t found = 0; (found = findEitherByte(line, found, '.', '=')) != npos; ++found) {
        const bool dot = line[found] == '.';
        if (!dot && found < kEqualsAt)
            continue;
        const size_t at = dot ? found : found - kEqualsAt;
        const std::string_view from = dot ? kRelativePub : kSmallSize;
        if (at >= copied && holdsIgnoringCaseAt(line, at, from)) {
            out.append(line.substr(copied, at - copied)).append(dot ? pubFolder : kNormalSize);
            copied = at + from.size();
        }
    }
    out.append(line.substr(copied));
}

// Which of the line rules' texts a line holds, judged in one pass: each of them begins with '<', and the
// byte after it tells which one it can be.
struct LineMarks {
    bool linkEnd = false;
    bool colouredFont = false;
    bool articleLink = false;
    bool pageEnd = false;
};

LineMarks marksOf(std::string_view line)
{
    LineMarks marks;
    for (size_t at = line.find('<'); at != npos; at = line.find('<', at + 1)) {
        const std::string_view rest = line.substr(at);
        switch (rest.size() > 1 ? rest[1] : '\0') {
        case '/':
            marks.linkEnd = marks.linkEnd || rest.starts_with(kLinkEnd);
            marks.pageEnd = marks.pageEnd || rest.starts_with(kPageEnd);
            break;
        case 'f':
            marks.colouredFont = marks.colouredFont || rest.starts_with(kColouredFont);
            break;
        case 'a':
            marks.articleLink = marks.articleLink || rest.starts_with(kArticleLink);
            break;
        default:
            break;
        }
    }
    return marks;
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
    return percentEncodedPath(root);
}

}  // namespace

std::string percentEncodedPath(std::string_view path)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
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
    appendRewrittenLink(out, line, pubFolder);
    return out;
}

int64_t issueCount(int32_t first, int32_t last) { return int64_t{last} - int64_t{first} + 1; }

int progressPosition(int64_t done, int64_t total, int whenNothing)
{
    if (total <= 0)
        return whenNothing;
    return static_cast<int>(done * 100 / total);
}

bool IssueBlockRules::takeLine(std::string_view line)
{
    const LineMarks marks = marksOf(line);
    if (linkOpen_) {
        staging_.Add(line);
        if (marks.linkEnd) {
            linkOpen_ = false;
            staging_.Add(kBlockEndLine);
        }
    }
    if (marks.colouredFont && !holds(line, kWhite) && !holds(line, kBlack)) {
        built_.assign(kLineBreakBefore).append(line).append(kLineBreakAfter);
        staging_.Add(built_);
    }
    if (marks.articleLink) {
        built_.clear();
        appendRewrittenLink(built_, line, pubFolder_);
        if (folderHoldsMarkup_ ? holds(built_, kLinkEnd) : marks.linkEnd) {
            built_.append(kLineBreakAfter);
        } else {
            linkOpen_ = true;
        }
        staging_.Add(built_);
    }
    return marks.pageEnd;
}

namespace {

// The contents frame of issue number, its path under the root in any letter case, as on the discs. The path
// as written is tried first, so that an archive in the import's own letter case costs one open, no folder
// listing.
TextReader openContentsFrame(const std::string& root, int32_t number)
{
    const std::string path = contentsFramePath(root, number);
    try {
        return TextReader(path);
    } catch (const Error&) {
        const std::string onDisk = pathIgnoringCase(path, root.size());
        if (onDisk == path)
            throw;
        return TextReader(onDisk);
    }
}

// Stages the block of one issue; issuesRead counts the issue as read once its last line has been handled.
void stageIssue(const ImportRequest& request, int32_t number, TStrings& staging, int64_t& issuesRead,
                const ProgressSink& progress)
{
    const int64_t count = issueCount(request.first, request.last);
    const std::string pubFolder = issuePubFolder(request.root, number);
    staging.Clear();
    IssueBlockRules rules(pubFolder, staging);
    TextReader frame = openContentsFrame(request.root, number);
    staging.Add(issueHeading(number));
    // One line is read ahead, so that the position set after the issue's last line counts the issue; the
    // position changes only there.
    const int whileReading = progressPosition(issuesRead, count);
    const int afterReading = progressPosition(issuesRead + 1, count);
    std::string_view line, next;
    bool more = frame.readLine(line);
    while (more) {
        more = !rules.takeLine(line) && frame.readLine(next);
        progress(more ? whileReading : afterReading);
        line = next;
    }
    ++issuesRead;
    frame.close();
    staging.Add(kBlockEndLine);
    staging.Add(kBlockEndLine);
}

}  // namespace

void importIssues(const ImportRequest& request, TStrings& staging, const ProgressSink& progress)
{
    TextAppender listPage(request.listPage, kIssueHeadingStart, kBlockEnd);
    int64_t issuesRead = 0;
    // Counted in 64 bits, so that the loop ends after the highest issue number instead of wrapping.
    for (int64_t number = request.first;; ++number) {
        stageIssue(request, static_cast<int32_t>(number), staging, issuesRead, progress);
        for (size_t i = 0; i < staging.Count(); ++i)
            listPage.writeLine(staging[i]);
        // Written whole before the next issue is read; a failed write takes the page back to this block's start.
        listPage.flush();
        if (int64_t{request.last} < number + 1)
            break;
    }
    listPage.close();
}
