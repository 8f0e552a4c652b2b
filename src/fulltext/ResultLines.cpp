#include "fulltext/ResultLines.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "fulltext/ArticleRecords.h"
#include "fulltext/IndexTerms.h"

namespace {

constexpr size_t kSnippetBytes = 300;
// The words are mostly found near a text's start: the rest of it is read only when they are not.
constexpr size_t kFirstTextRead = 4096;
// Threads for a query's lines, and lines enough to be worth a thread of their own.
constexpr size_t kMostThreads = 4;
constexpr size_t kLinesForAThread = 16;

// Makes every step-th line from first on, with readers and a stemmer of its own: neither may be shared.
void makeLines(const std::vector<std::string>& partFolders, const std::vector<Xapian::docid>& documents,
               const SnippetWords& words, size_t first, size_t step, std::vector<TextHit>& lines)
{
    std::vector<std::unique_ptr<ArticleRecordReader>> parts;
    for (unsigned part = 0; part < partFolders.size(); ++part)
        parts.push_back(std::make_unique<ArticleRecordReader>(partFolders[part], part));
    const Xapian::Stem stemmer(kStemmerLanguage);
    for (size_t i = first; i < documents.size(); i += step) {
        ArticleRecordReader& part = *parts[(documents[i] - 1) % parts.size()];
        const auto number = static_cast<uint32_t>((documents[i] - 1) / parts.size() + 1);
        ArticleRecord article;
        std::optional<std::string> snippet;
        for (size_t textBytes = kFirstTextRead; !snippet; textBytes *= 4) {
            article = part.read(number, textBytes);
            snippet = snippetOf(article.text, article.wholeText, words, stemmer, kSnippetBytes);
        }
        lines[i] = {article.issue, std::string(article.href), std::string(article.title), std::move(*snippet)};
    }
}

}  // namespace

std::vector<TextHit> resultLines(const std::vector<std::string>& partFolders,
                                 const std::vector<Xapian::docid>& documents, const SnippetWords& words)
{
    static const size_t processors = std::thread::hardware_concurrency();  // read from the system once
    std::vector<TextHit> lines(documents.size());
    const size_t threads = std::clamp<size_t>(std::min(documents.size() / kLinesForAThread, processors), 1,
                                              kMostThreads);
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> helpers;
    const auto make = [&](size_t first) {
        try {
            makeLines(partFolders, documents, words, first, threads, lines);
        } catch (...) {
            failures[first] = std::current_exception();
        }
    };
    for (size_t first = 1; first < threads; ++first)
        helpers.emplace_back(make, first);
    make(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return lines;
}
