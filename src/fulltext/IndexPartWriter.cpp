#include "fulltext/IndexPartWriter.h"

#include <cstdlib>
#include <filesystem>

#include "fulltext/ArticleCharset.h"
#include "fulltext/ArticleFile.h"
#include "fulltext/HtmlText.h"
#include "fulltext/IndexFolder.h"
#include "fulltext/IndexRuns.h"
#include "fulltext/IndexTerms.h"

namespace {

// Bumped when what the index holds changes, so that an older index is made anew.
constexpr std::string_view kIndexFormat = "11";
// Jobs a part may have in hand: enough to keep its thread busy, few enough to keep memory small.
constexpr size_t kQueuedJobs = 32;
// Commits to a run before the next run is begun: a run's commits cost what they cost in a small index, and a
// merge reads a few dozen runs at most.
constexpr unsigned kRunCommits = 8;
// A result line's snippet is cut from the first part of the text; the rest is indexed all the same.
constexpr size_t kStoredTextBytes = 64 * 1024;

// Cuts UTF-8 text to at most size bytes, at a character's start.
std::string_view utf8Prefix(std::string_view text, size_t size)
{
    if (text.size() <= size)
        return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return text.substr(0, size);
}

// The size of the part's records that its last commit recorded; 0 for a part of another format, made anew.
uint64_t committedRecords(const Xapian::Database& db)
{
    return db.get_metadata("format") == kIndexFormat ? std::strtoull(db.get_metadata("records").c_str(), nullptr, 10)
                                                     : 0;
}

}  // namespace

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

IndexPartWriter::IndexPartWriter(Xapian::WritableDatabase db, const std::string& folder, unsigned part, mode_t fileMode)
    : db_(std::move(db)), folder_(folder), fileMode_(fileMode), openedAt_(storedPlace(db_)),
      current_(db_.get_doccount() == 0 || db_.get_metadata("format") == kIndexFormat),
      lastDocument_(db_.get_lastdocid()),
      records_(folder, part, committedRecords(db_), committedRecords(db_) == 0 ? 0 : db_.get_lastdocid(), fileMode),
      stemmer_(new IndexStemmer)
{
    termGenerator_.set_stemmer(Xapian::Stem(stemmer_));
    termGenerator_.set_stemming_strategy(Xapian::TermGenerator::STEM_ALL_Z);
    // Inside a transaction, what is not committed is dropped when the part goes, never written half.
    db_.begin_transaction();
    thread_ = std::thread([this] { work(); });
}

IndexPartWriter::~IndexPartWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void IndexPartWriter::add(const ArticleLink& link, std::string path, std::string id)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.size() < kQueuedJobs || failure_; });
    if (failure_)
        std::rethrow_exception(failure_);
    jobs_.push_back({Job::Kind::article, {}, link, std::move(path), std::move(id)});
    changed_.notify_all();
}

void IndexPartWriter::requestCommit(const PagePlace& place)
{
    std::lock_guard lock(mutex_);
    jobs_.push_back({Job::Kind::commit, place, {}, {}, {}});
    ++commitsAsked_;
    changed_.notify_all();
}

void IndexPartWriter::requestMerge()
{
    std::lock_guard lock(mutex_);
    jobs_.push_back({Job::Kind::merge, {}, {}, {}, {}});
    ++commitsAsked_;
    changed_.notify_all();
}

void IndexPartWriter::awaitCommits()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return commitsDone_ == commitsAsked_ || failure_; });
    if (failure_)
        std::rethrow_exception(failure_);
}

size_t IndexPartWriter::indexed() const
{
    std::lock_guard lock(mutex_);
    return indexed_;
}

size_t IndexPartWriter::skipped() const
{
    std::lock_guard lock(mutex_);
    return skipped_;
}

void IndexPartWriter::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            changed_.notify_all();
        }
        try {
            switch (job.kind) {
            case Job::Kind::article:
                index(job);
                continue;
            case Job::Kind::commit:
                commit(job.place);
                break;
            case Job::Kind::merge:
                merge();
                break;
            }
            std::lock_guard lock(mutex_);
            ++commitsDone_;
            changed_.notify_all();
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            jobs_.clear();
            changed_.notify_all();
            return;
        }
    }
}

void IndexPartWriter::index(const Job& job)
{
    if (!readArticleFile(job.path, bytes_)) {
        std::lock_guard lock(mutex_);
        ++skipped_;
        return;
    }
    const std::string text = htmlToText(pageAsUtf8(bytes_));
    Xapian::Document doc;
    termGenerator_.set_document(doc);
    termGenerator_.index_text(matchingForm(job.link.title), kTitleWeight);
    stemmer_->addNotedWords(doc, kTitleWeight);
    termGenerator_.increase_termpos();
    termGenerator_.index_text(matchingForm(text));
    stemmer_->addNotedWords(doc, 1);
    doc.add_boolean_term(job.id);
    doc.add_value(kIssueSlot, Xapian::sortable_serialise(job.link.issue));
    if (committed_ && !run_)
        startRun();
    // Numbered by the part, so that a run's documents keep their numbers in the merge.
    written().replace_document(++lastDocument_, doc);
    records_.append(lastDocument_, {job.link.issue, job.link.href, job.link.title, utf8Prefix(text, kStoredTextBytes)});
    std::lock_guard lock(mutex_);
    ++indexed_;
}

void IndexPartWriter::commit(const PagePlace& place)
{
    Xapian::WritableDatabase& db = written();
    db.set_metadata("format", std::string(kIndexFormat));
    db.set_metadata("offset", std::to_string(place.offset));
    db.set_metadata("tail", place.tail);
    db.set_metadata("issue", std::to_string(place.issue));
    // The records are on the disk before the documents they belong to.
    db.set_metadata("records", std::to_string(records_.sync()));
    db.commit_transaction();
    db.begin_transaction();
    limitFileModes(run_ ? runFolder(folder_, runs_) : folder_, fileMode_);
    committed_ = true;
    if (run_ && ++runCommits_ == kRunCommits)
        run_.reset();  // the next article begins another
}

void IndexPartWriter::startRun()
{
    const std::string folder = runFolder(folder_, ++runs_);
    std::filesystem::remove_all(folder);
    makePartFolder(folder, fileMode_);
    run_.emplace(folder, Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_NO_TERMLIST);
    run_->begin_transaction();
    runCommits_ = 0;
}

void IndexPartWriter::merge()
{
    if (runs_ == 0)
        return;
    run_.reset();
    db_.close();
    mergeRuns(folder_, runs_, fileMode_);
    runs_ = 0;
}
