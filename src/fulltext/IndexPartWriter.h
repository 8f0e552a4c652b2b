#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <xapian.h>

#include "fulltext/ArticleRecords.h"
#include "fulltext/IndexStemmer.h"
#include "fulltext/ListPageLinks.h"

// Where a part stands in the list page: every article linked before offset that falls to it is in it.
struct PagePlace {
    uint64_t offset = 0;
    std::string tail;   // fingerprint of the page's bytes just before offset
    int32_t issue = 0;  // the issue whose block offset lies in
};

PagePlace storedPlace(const Xapian::Database& db);

// One part of the index, written by its own thread: each article given to it is read, made a document and
// added, in order, with its record beside the part; a commit records the place reached in the list page with
// the articles before it, as one step of the library. After its first commit the part writes into runs
// (IndexRuns.h), which the merge asked for last puts into the part. Work since the last commit is dropped
// when the part goes.
class IndexPartWriter {
public:
    // part: the part's number; fileMode: the permissions its files are kept at.
    IndexPartWriter(Xapian::WritableDatabase db, const std::string& folder, unsigned part, mode_t fileMode);
    ~IndexPartWriter();
    IndexPartWriter(const IndexPartWriter&) = delete;
    IndexPartWriter& operator=(const IndexPartWriter&) = delete;

    // Where the part stood when it was opened.
    const PagePlace& openedAt() const { return openedAt_; }
    // Whether the part was empty or written in this program's format when it was opened.
    bool current() const { return current_; }

    // Waits while the part has much work in hand.
    void add(const ArticleLink& link, std::string path, std::string id);
    void requestCommit(const PagePlace& place);
    // The last work asked of the part: its runs merged into it.
    void requestMerge();
    // Waits for the commits and the merge asked for; rethrows what failed in the part's thread.
    void awaitCommits();

    size_t indexed() const;
    size_t skipped() const;

private:
    struct Job {
        enum class Kind { article, commit, merge } kind = Kind::article;
        PagePlace place;
        ArticleLink link;
        std::string path, id;
    };

    void work();
    void index(const Job& job);
    void commit(const PagePlace& place);
    void merge();
    void startRun();
    // Where the documents go: the part until its first commit, then its current run.
    Xapian::WritableDatabase& written() { return run_ ? *run_ : db_; }

    Xapian::WritableDatabase db_;
    std::string folder_;
    mode_t fileMode_;
    PagePlace openedAt_;
    bool current_;
    Xapian::docid lastDocument_;
    std::optional<Xapian::WritableDatabase> run_;
    unsigned runs_ = 0, runCommits_ = 0;
    bool committed_ = false;
    ArticleRecordWriter records_;
    Xapian::TermGenerator termGenerator_;
    IndexStemmer* stemmer_;  // owned by the term generator's stemmer
    std::string bytes_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    size_t commitsAsked_ = 0, commitsDone_ = 0;
    size_t indexed_ = 0, skipped_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};
