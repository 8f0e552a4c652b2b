#include "fulltext/TextIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>
#include <xapian.h>

#include "fulltext/ArticleCharset.h"
#include "fulltext/ArticleFile.h"
#include "fulltext/HtmlText.h"
#include "fulltext/IndexTerms.h"
#include "fulltext/ListPageLinks.h"
#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "platform/TextReader.h"

namespace {

// Bumped when what the index holds changes, so that an older index is made anew.
constexpr std::string_view kIndexFormat = "1";
// Articles between commits: the memory of a batch stays small, and a kill loses one batch at most.
constexpr size_t kBatchArticles = 1000;
// The list page's bytes before the place the index reaches, by which the index knows the page again.
constexpr size_t kTailBytes = 4096;
// A result line's snippet is cut from the first part of the text; the rest is indexed all the same.
constexpr size_t kStoredTextBytes = 64 * 1024;
// Xapian refuses longer terms.
constexpr size_t kMaxIdTermBytes = 200;

std::string fingerprint(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// Where the index stands in the list page: all articles linked before offset are in it.
struct PagePlace {
    uint64_t offset = 0;
    std::string tail;  // fingerprint of the kTailBytes before offset
    int32_t issue = 0; // the issue whose block offset lies in
};

PagePlace storedPlace(const Xapian::Database& db)
{
    PagePlace place;
    if (db.get_metadata("format") != kIndexFormat)
        return place;
    place.offset = std::strtoull(db.get_metadata("offset").c_str(), nullptr, 10);
    place.tail = db.get_metadata("tail");
    place.issue = static_cast<int32_t>(std::strtol(db.get_metadata("issue").c_str(), nullptr, 10));
    return place;
}

void storePlace(Xapian::WritableDatabase& db, const PagePlace& place)
{
    db.set_metadata("format", std::string(kIndexFormat));
    db.set_metadata("offset", std::to_string(place.offset));
    db.set_metadata("tail", place.tail);
    db.set_metadata("issue", std::to_string(place.issue));
    db.commit();
}

uint64_t fileSize(const std::string& path)
{
    const int fd = openFile(path, O_RDONLY);
    struct stat status {};
    const int statResult = ::fstat(fd, &status);
    ::close(fd);
    return statResult == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

// Whether the list page's bytes before place.offset are those the index was made from.
bool pageHoldsPlace(const std::string& listPagePath, const PagePlace& place)
{
    const int fd = openFile(listPagePath, O_RDONLY);
    struct stat status {};
    bool holds = ::fstat(fd, &status) == 0 && place.offset <= static_cast<uint64_t>(status.st_size);
    if (holds) {
        const uint64_t from = place.offset > kTailBytes ? place.offset - kTailBytes : 0;
        std::string tail(place.offset - from, '\0');
        holds = ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(from)) == static_cast<ssize_t>(tail.size()) &&
                fingerprint(tail) == place.tail;
    }
    ::close(fd);
    return holds;
}

std::string idTerm(const std::string& path)
{
    return path.size() + 1 <= kMaxIdTermBytes ? "Q" + path : "Q#" + fingerprint(path);
}

// Cuts UTF-8 text to at most size bytes, at a character's start.
std::string_view utf8Prefix(std::string_view text, size_t size)
{
    if (text.size() <= size)
        return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return text.substr(0, size);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class IndexUpdate {
public:
    IndexUpdate(Xapian::WritableDatabase& db, const std::string& indexFolder, const std::string& listPagePath,
                const ListPageFormat& format, const IndexProgress& progress)
        : db_(db), indexFolder_(indexFolder), listPagePath_(listPagePath), folder_(folderOf(listPagePath)),
          format_(format), progress_(progress)
    {
        termGenerator_.set_stemmer(Xapian::Stem(kStemmerLanguage));
        termGenerator_.set_stemming_strategy(Xapian::TermGenerator::STEM_ALL_Z);
    }

    IndexReport run(const PagePlace& from);

private:
    void takeLines(std::string_view lines, uint64_t at, ListPageLinks& links, PagePlace& place);
    void indexArticle(const ArticleLink& link);
    void commitAt(const PagePlace& place);
    void remember(std::string_view bytes);

    Xapian::WritableDatabase& db_;
    const std::string& indexFolder_;
    const std::string& listPagePath_;
    std::string folder_;
    const ListPageFormat& format_;
    const IndexProgress& progress_;
    Xapian::TermGenerator termGenerator_;
    IndexReport report_;
    size_t batch_ = 0;
    uint64_t total_ = 0;
    std::string recent_;  // the page's last bytes before the current line
    std::vector<ArticleLink> found_;
    std::optional<Xapian::Database> committed_;  // the index as this update found it; none when new
    std::unordered_set<std::string> added_;
    std::string bytes_;
};

IndexReport IndexUpdate::run(const PagePlace& from)
{
    if (from.offset > 0)
        committed_.emplace(fileSystemName(indexFolder_));
    TextReader page(listPagePath_);
    ListPageLinks links(format_.issueHeadingStart, from.issue);
    PagePlace place = from;
    total_ = fileSize(listPagePath_);
    uint64_t at = 0;
    std::string_view lines;
    while (page.readLineBlock(lines)) {
        const uint64_t blockStart = at;
        at += lines.size();
        const size_t taken = static_cast<size_t>(std::min<uint64_t>(lines.size(), from.offset - std::min(from.offset, blockStart)));
        remember(lines.substr(0, taken));
        if (taken < lines.size())
            takeLines(lines.substr(taken), blockStart + taken, links, place);
    }
    page.close();
    if (place.offset != from.offset || batch_ > 0)
        commitAt(place);
    return report_;
}

// Only whole lines are taken: a last line without its line end (a page being written, or torn) waits.
void IndexUpdate::takeLines(std::string_view lines, uint64_t at, ListPageLinks& links, PagePlace& place)
{
    for (size_t lineFeed; (lineFeed = lines.find('\n')) != std::string_view::npos;) {
        std::string_view line = lines.substr(0, lineFeed);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A batch ends where an issue begins and no link runs on, so the next update starts cleanly there.
        if (batch_ >= kBatchArticles && links.idle() &&
            line.substr(0, format_.issueHeadingStart.size()) == format_.issueHeadingStart)
            commitAt(place);
        found_.clear();
        links.takeLine(line, found_);
        for (const ArticleLink& link : found_)
            indexArticle(link);
        if (!found_.empty() && progress_)
            progress_(at, total_);
        remember(lines.substr(0, lineFeed + 1));
        at += lineFeed + 1;
        lines.remove_prefix(lineFeed + 1);
        place.offset = at;
        place.issue = links.issue();
    }
    if (progress_)
        progress_(std::min(at, total_), total_);
}

void IndexUpdate::remember(std::string_view bytes)
{
    recent_.append(bytes.substr(bytes.size() - std::min(bytes.size(), kTailBytes)));
    if (recent_.size() > 16 * kTailBytes)
        recent_.erase(0, recent_.size() - kTailBytes);
}

void IndexUpdate::commitAt(const PagePlace& place)
{
    PagePlace stored = place;
    stored.tail = fingerprint(std::string_view(recent_).substr(recent_.size() - std::min(recent_.size(), kTailBytes)));
    storePlace(db_, stored);
    batch_ = 0;
}

void IndexUpdate::indexArticle(const ArticleLink& link)
{
    const std::string path = articleFilePath(link.href, folder_);
    if (path.empty())
        return;  // an address on the web, not an article of the archive
    std::string id = idTerm(path);
    // Asked of the index as last committed and of this update's own list: a question to the index being
    // written would make it write out what it holds in memory, article by article.
    if (added_.count(id) || (committed_ && committed_->term_exists(id)))
        return;
    if (!readArticleFile(path, bytes_)) {
        ++report_.skipped;
        return;
    }
    const std::string text = withoutYo(htmlToText(pageAsUtf8(bytes_)));
    Xapian::Document doc;
    termGenerator_.set_document(doc);
    termGenerator_.index_text(withoutYo(link.title), kTitleWeight);
    termGenerator_.increase_termpos();
    termGenerator_.index_text(text);
    doc.add_boolean_term(id);
    doc.add_value(kHrefSlot, link.href);
    doc.add_value(kTitleSlot, link.title);
    doc.add_value(kIssueSlot, std::to_string(link.issue));
    doc.set_data(std::string(utf8Prefix(text, kStoredTextBytes)));
    db_.add_document(doc);
    added_.insert(std::move(id));
    ++report_.indexed;
    ++batch_;
}

// Opens the index for writing, made anew when it is not there, damaged or of another format.
Xapian::WritableDatabase openForUpdate(const std::string& folder, bool& rebuilt)
{
    const std::string name = fileSystemName(folder);
    try {
        return Xapian::WritableDatabase(name, Xapian::DB_CREATE_OR_OPEN);
    } catch (const Xapian::DatabaseLockError&) {
        throw;
    } catch (const Xapian::DatabaseError&) {
        rebuilt = true;
    }
    discardTextIndex(folder);
    return Xapian::WritableDatabase(name, Xapian::DB_CREATE_OR_OVERWRITE);
}

// Whether the index holds every article of the list page; false as well when it cannot be read.
bool upToDate(const std::string& listPagePath, const std::string& indexFolder)
{
    try {
        const Xapian::Database db(fileSystemName(indexFolder));
        const PagePlace place = storedPlace(db);
        return place.offset == fileSize(listPagePath) && pageHoldsPlace(listPagePath, place);
    } catch (const Xapian::Error&) {
        return false;
    }
}

IndexReport updateOnce(const std::string& listPagePath, const std::string& indexFolder, const ListPageFormat& format,
                       const IndexProgress& progress)
{
    if (upToDate(listPagePath, indexFolder))
        return {};
    bool rebuilt = false;
    Xapian::WritableDatabase db = openForUpdate(indexFolder, rebuilt);
    PagePlace place = storedPlace(db);
    if (!pageHoldsPlace(listPagePath, place)) {
        db.close();
        db = Xapian::WritableDatabase(fileSystemName(indexFolder), Xapian::DB_CREATE_OR_OVERWRITE);
        place = PagePlace{0, fingerprint({}), 0};
    }
    IndexUpdate update(db, indexFolder, listPagePath, format, progress);
    IndexReport report = update.run(place);
    report.rebuilt = rebuilt;
    return report;
}

}  // namespace

IndexReport updateTextIndex(const std::string& listPagePath, const std::string& indexFolder,
                            const ListPageFormat& format, const IndexProgress& progress)
{
    try {
        try {
            return updateOnce(listPagePath, indexFolder, format, progress);
        } catch (const Xapian::DatabaseLockError&) {
            IndexReport busy;
            busy.busy = true;
            return busy;
        } catch (const Xapian::DatabaseCorruptError&) {
            // Found damaged while it was read: made anew from the start.
            discardTextIndex(indexFolder);
            IndexReport report = updateOnce(listPagePath, indexFolder, format, progress);
            report.rebuilt = true;
            return report;
        }
    } catch (const Xapian::Error& e) {
        throw Error(e.get_description());
    }
}

bool emptyTextIndex(const std::string& indexFolder)
{
    std::error_code unknown;
    if (!std::filesystem::exists(fileSystemName(indexFolder), unknown) && !unknown)
        return true;
    try {
        Xapian::WritableDatabase db(fileSystemName(indexFolder), Xapian::DB_CREATE_OR_OVERWRITE);
        db.commit();
        return true;
    } catch (const Xapian::DatabaseLockError&) {
        return false;
    } catch (const Xapian::Error&) {
        discardTextIndex(indexFolder);
        return true;
    }
}

void discardTextIndex(const std::string& indexFolder)
{
    std::error_code ignored;
    std::filesystem::remove_all(fileSystemName(indexFolder), ignored);
}
