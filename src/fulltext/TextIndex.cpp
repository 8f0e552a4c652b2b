#include "fulltext/TextIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>
#include <xapian.h>

#include "fulltext/ArticleAddress.h"
#include "fulltext/ArticleRecords.h"
#include "fulltext/IndexDamage.h"
#include "fulltext/IndexFolder.h"
#include "fulltext/IndexParts.h"
#include "fulltext/IndexPartWriter.h"
#include "fulltext/IndexRuns.h"
#include "fulltext/ListPageLinks.h"
#include "platform/files/CaselessPath.h"
#include "platform/files/Cp1251Utf8.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/Fnv1a.h"
#include "platform/files/TextReader.h"

namespace {

// Bytes of article files between commits, over all parts: the parts hold a batch in memory until its
// commit, about 27 bytes for each byte of the files whatever their sizes (at 3 MiB, indexing peaked at 179,
// 192 and 199 MiB for 5,000, 20,000 and 80,000 articles; 2.5 MiB keeps it clear of 200), and a kill loses
// one batch at most.
constexpr uint64_t kBatchBytes = 5 * 512 * 1024;
// Xapian refuses longer terms.
constexpr size_t kMaxIdTermBytes = 200;

std::string idTerm(const std::string& path)
{
    return path.size() + 1 <= kMaxIdTermBytes ? "Q" + path : "Q#" + fnv1a64Hex(path);
}

// The part an article of the list page falls to, by its place alone, so that every update agrees.
unsigned partOf(uint64_t lineStart, size_t linkInLine)
{
    const uint64_t mixed = (lineStart + linkInLine) * 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>((mixed >> 32) % kIndexPartCount);
}

class IndexUpdate {
public:
    IndexUpdate(std::vector<std::unique_ptr<IndexPartWriter>>& writers, const std::string& indexFolder,
                const std::string& listPagePath, const ListPageFormat& format, const IndexProgress& progress)
        : writers_(writers), indexFolder_(indexFolder), listPagePath_(listPagePath),
          listFolder_(absoluteFolderOf(listPagePath)), format_(format), progress_(progress)
    {
    }

    IndexReport run();

private:
    void takeLines(std::string_view lines, uint64_t at, ListPageLinks& links, PagePlace& place);
    void indexArticle(const ArticleLink& link, uint64_t lineStart, size_t linkInLine);
    void commitAt(const PagePlace& place);
    void remember(std::string_view bytes);

    std::vector<std::unique_ptr<IndexPartWriter>>& writers_;
    const std::string& indexFolder_;
    const std::string& listPagePath_;
    std::string listFolder_;
    const ListPageFormat& format_;
    const IndexProgress& progress_;
    uint64_t batchBytes_ = 0;  // of the article files given to the parts since the last commit
    uint64_t total_ = 0;
    std::string recent_;  // the page's last bytes before the current line
    std::vector<ArticleLink> found_;
    std::optional<Xapian::Database> committed_;  // the index as this update found it
    std::unordered_set<std::string> added_;
};

// The page is read from the earliest place of the parts; each part takes only the articles after its own.
IndexReport IndexUpdate::run()
{
    PagePlace from = writers_.front()->openedAt();
    for (const auto& writer : writers_)
        if (writer->openedAt().offset < from.offset)
            from = writer->openedAt();
    committed_.emplace();
    for (unsigned part = 0; part < writers_.size(); ++part)
        committed_->add_database(Xapian::Database(indexPartFolder(indexFolder_, part)));
    TextReader page(listPagePath_);
    ListPageLinks links(format_.issueHeadingStart, from.issue);
    PagePlace place = from;
    total_ = fileSize(listPagePath_);
    uint64_t at = 0;
    std::string_view lines;
    while (page.readLineBlock(lines)) {
        const uint64_t blockStart = at;
        at += lines.size();
        const size_t taken = static_cast<size_t>(
            std::min<uint64_t>(lines.size(), from.offset - std::min(from.offset, blockStart)));
        remember(lines.substr(0, taken));
        if (taken < lines.size())
            takeLines(lines.substr(taken), blockStart + taken, links, place);
    }
    page.close();
    commitAt(place);
    for (const auto& writer : writers_)
        writer->requestMerge();
    for (const auto& writer : writers_)
        writer->awaitCommits();
    IndexReport report;
    for (const auto& writer : writers_) {
        report.indexed += writer->indexed();
        report.skipped += writer->skipped();
    }
    return report;
}

// Only whole lines are taken: a last line without its line end (a page being written, or torn) waits.
void IndexUpdate::takeLines(std::string_view lines, uint64_t at, ListPageLinks& links, PagePlace& place)
{
    for (size_t lineFeed; (lineFeed = lines.find('\n')) != std::string_view::npos;) {
        std::string_view line = lines.substr(0, lineFeed);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A batch ends where an issue begins and no link runs on, so the next update starts cleanly there.
        if (links.idle() && line.substr(0, format_.issueHeadingStart.size()) == format_.issueHeadingStart &&
            batchBytes_ >= kBatchBytes)
            commitAt(place);
        found_.clear();
        links.takeLine(line, found_);
        for (size_t i = 0; i < found_.size(); ++i)
            indexArticle(found_[i], at, i);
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

// Every part commits at the same place; the parts work on while the slowest finishes.
void IndexUpdate::commitAt(const PagePlace& place)
{
    PagePlace stored = place;
    stored.tail = fnv1a64Hex(std::string_view(recent_).substr(recent_.size() - std::min(recent_.size(), kTailBytes)));
    for (const auto& writer : writers_)
        writer->requestCommit(stored);
    for (const auto& writer : writers_)
        writer->awaitCommits();
    batchBytes_ = 0;
}

void IndexUpdate::indexArticle(const ArticleLink& link, uint64_t lineStart, size_t linkInLine)
{
    IndexPartWriter& writer = *writers_[partOf(lineStart, linkInLine)];
    if (lineStart < writer.openedAt().offset)
        return;  // that part has it from an earlier update
    std::string path = articlePathOfLink(link.href, format_.articleFolder(link.issue), listFolder_);
    if (path.empty())
        return;  // not an article of the archive: an address on the web, or a link a title line holds
    // Links from discs of a system that ignores letter case name files in any case; the file's own name
    // also makes one file one article however its links spell it.
    path = pathIgnoringCase(path);
    std::string id = idTerm(path);
    // Asked of the index as it was found and of this update's own list: a question to the parts being
    // written would make them write out what they hold in memory, article by article.
    if (added_.count(id) || committed_->term_exists(id))
        return;
    added_.insert(id);
    std::error_code unknownSize;
    const uintmax_t bytes = std::filesystem::file_size(path, unknownSize);
    batchBytes_ += unknownSize ? 0 : bytes;
    writer.add(link, std::move(path), std::move(id));
}

bool lockingUnsupported(const Xapian::DatabaseLockError& e)
{
    return e.get_msg().find("not supported") != std::string::npos;
}

// A part whose making was cut short (killed before the library named its version file) holds no table with
// anything in it: it is made anew as a missing part is, without a word of damage.
void forgetUnmadePart(const std::string& partFolder)
{
    namespace fs = std::filesystem;
    const fs::path part = partFolder;
    std::error_code failed;
    if (fs::exists(part / "iamglass", failed) || failed)
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(part, failed)) {
        const std::string name = entry.path().filename().string();
        if ((name.ends_with(".glass") || name == kRecordsFileName || name == kPlacesFileName) &&
            entry.file_size(failed) > 0)
            return;
    }
    if (!failed)
        fs::remove_all(part, failed);
}

// Opens the parts for writing; a part that is missing is made empty and takes its articles from the page's
// start. No article is ever taken out of a part, so a part keeps no list of each article's terms.
std::vector<std::unique_ptr<IndexPartWriter>> openWriters(const IndexPlace& place, int mode)
{
    std::vector<std::unique_ptr<IndexPartWriter>> writers;
    for (unsigned part = 0; part < kIndexPartCount; ++part) {
        const std::string folder = indexPartFolder(place.folder, part);
        if (mode == Xapian::DB_CREATE_OR_OVERWRITE)
            removeRuns(folder);
        else
            settleRuns(folder, place.fileMode);
        forgetUnmadePart(folder);
        makePartFolder(folder, place.fileMode);
        writers.push_back(std::make_unique<IndexPartWriter>(
            Xapian::WritableDatabase(folder, mode | Xapian::DB_NO_TERMLIST), folder, part, place.fileMode));
    }
    return writers;
}

bool writersHoldPage(const std::vector<std::unique_ptr<IndexPartWriter>>& writers, const std::string& listPagePath)
{
    for (const auto& writer : writers)
        if (!writer->current() || !pageHoldsPlace(listPagePath, writer->openedAt()))
            return false;
    return true;
}

// Whether the index holds every article of the list page; false as well when it cannot be read.
bool upToDate(const std::string& listPagePath, const std::string& indexFolder)
{
    try {
        const std::optional<IndexParts> parts = openIndexParts(indexFolder);
        return parts && partsHoldPage(*parts, listPagePath);
    } catch (const Xapian::Error&) {
        return false;
    }
}

IndexReport updateOnce(const std::string& listPagePath, const IndexPlace& place, const ListPageFormat& format,
                       const IndexProgress& progress)
{
    if (upToDate(listPagePath, place.folder))
        return {};
    std::vector<std::unique_ptr<IndexPartWriter>> writers = openWriters(place, Xapian::DB_CREATE_OR_OPEN);
    if (!writersHoldPage(writers, listPagePath)) {
        // Another page than the one the index was made from, or an index of an older format: made anew.
        writers.clear();
        writers = openWriters(place, Xapian::DB_CREATE_OR_OVERWRITE);
    }
    return IndexUpdate(writers, place.folder, listPagePath, format, progress).run();
}

}  // namespace

// The platform's texts are 8-bit, as its paths are; the library names files as the file system does.
IndexFailure indexFailureOf(const Xapian::Error& e)
{
    const int reason = systemErrorOf(e);
    std::string text;
    if (reason == 0 && !ansiFromUtf8(e.get_description(), text))
        text = e.get_type();
    return IndexFailure(reason != 0 ? ioErrorText(reason) : text);
}

IndexReport updateTextIndex(const std::string& listPagePath, const std::string& indexFolder,
                            const ListPageFormat& format, const IndexProgress& progress)
{
    const IndexPlace place = indexPlace(indexFolder, listPagePath);
    const IndexLock alone(place.folder, IndexLock::Kind::exclusive);
    return updateIndexAt(listPagePath, place, format, progress);
}

IndexReport updateIndexAt(const std::string& listPagePath, const IndexPlace& place, const ListPageFormat& format,
                          const IndexProgress& progress)
{
    try {
        try {
            bool remade = place.setAside;
            IndexReport report = mendingDamage([&] { return updateOnce(listPagePath, place, format, progress); },
                                               [&] {
                                                   discardIndexParts(place.folder);
                                                   remade = true;
                                               });
            report.rebuilt = remade;
            return report;
        } catch (const Xapian::DatabaseLockError& e) {
            if (lockingUnsupported(e))
                throw;
            IndexReport busy;
            busy.busy = true;
            return busy;
        }
    } catch (const Xapian::Error& e) {
        throw indexFailureOf(e);
    } catch (const std::system_error& e) {
        throw IndexFailure(ioErrorText(e.code().value()));
    }
}

IndexReport rebuildIndexAt(const std::string& listPagePath, const IndexPlace& place, const ListPageFormat& format,
                           const IndexProgress& progress)
{
    discardIndexParts(place.folder);
    IndexReport report = updateIndexAt(listPagePath, place, format, progress);
    report.rebuilt = true;
    return report;
}

bool emptyTextIndex(const std::string& indexFolder)
{
    IndexPlace place;
    try {
        place = indexPlace(indexFolder, {});
    } catch (const IndexFailure&) {
        return true;  // no index of the user's own lies anywhere
    }
    try {
        const IndexLock alone(place.folder, IndexLock::Kind::exclusive);
        for (unsigned part = 0; part < kIndexPartCount; ++part) {
            const std::string folder = indexPartFolder(place.folder, part);
            makePartFolder(folder, place.fileMode);
            Xapian::WritableDatabase emptied(folder, Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_NO_TERMLIST);
            emptied.commit();
            // Under the part's lock, as every writer of its records; a query still reading them keeps them.
            removeArticleRecords(folder);
            removeRuns(folder);
            limitFileModes(folder, place.fileMode);
        }
        return true;
    } catch (const Xapian::DatabaseLockError&) {
        return false;
    } catch (const Xapian::Error&) {
        discardIndexParts(place.folder);
        return true;
    } catch (const IndexFailure&) {
        return false;
    }
}

void discardTextIndex(const std::string& indexFolder)
{
    std::error_code ignored;
    std::filesystem::remove_all(fileSystemName(indexFolder), ignored);
}
