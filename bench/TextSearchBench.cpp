// The full-text search over a generated archive of issues x 20 articles, beside what it competes with, in
// the same run and on the same files: indexing against cat of the article files and against recollindex
// (the distribution's Xapian-based desktop indexer) on the archive folder; a query with its result page
// against rg -i -c over the article files; the query tool as a whole process against recollq on recoll's
// own index. Query times are medians of varied queries; the index's size is given against the articles',
// and the peak memory of indexing is measured in a process of its own at two sizes of the archive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <unistd.h>

#include "AloneMode.h"
#include "ChildProcess.h"
#include "ScratchFolder.h"
#include "TextArchiveWriter.h"
#include "archive/rules/TextSearchFormat.h"
#include "fulltext/TextSearchPage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kQueries = 100;
constexpr size_t kProcessQueries = 20;
constexpr size_t kRgQueries = 10;

// Generated archives, one per size, made once and removed at exit.
class TextArchives {
public:
    static TextArchives& instance()
    {
        static TextArchives archives;
        return archives;
    }

    const GeneratedTextArchive& archive(int issues)
    {
        auto found = archives_.find(issues);
        if (found == archives_.end())
            found = archives_
                        .emplace(issues, writeTextArchive(folder_.file("archive" + std::to_string(issues)), issues))
                        .first;
        return found->second;
    }

    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    TextArchives() : folder_("pelora-text-bench") {}

    ScratchFolder folder_;
    std::map<int, GeneratedTextArchive> archives_;
};

std::string indexOf(const GeneratedTextArchive& archive) { return archive.folder + "/" + kTextIndexFolderName; }

double folderMiB(const std::string& folder)
{
    uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

double articlesMiB(const GeneratedTextArchive& archive)
{
    return static_cast<double>(archive.articleBytes) / (1024.0 * 1024.0);
}

// The index made from nothing.
void buildIndex(const GeneratedTextArchive& archive)
{
    discardTextIndex(indexOf(archive));
    updateTextIndex(archive.folder + "/plrlst.htm", indexOf(archive), archiveListPageFormat());
}

// Varied queries of every class the reader knows: single words of middle frequency in various endings, two
// words, phrases, alternatives, a word without another, prefixes of 2 to 5 letters. Each is timed in its
// class, so that a slow class shows beside the median of all.
struct BenchQuery {
    std::string text;
    std::string kind;
};

std::vector<BenchQuery> variedQueries()
{
    std::vector<BenchQuery> queries;
    const char* endings[] = {"", "а", "ами", "ов", "у"};
    for (size_t i = 0; queries.size() < kQueries; ++i) {
        const std::string a = vocabularyWord(50 + i * 37 % 3000) + endings[i % 5];
        const std::string b = vocabularyWord(20 + i * 53 % 1500);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            queries.push_back({a, "word"});
            break;
        case 4:
        case 5:
            queries.push_back({a + " " + b, "words"});
            break;
        case 6:
            queries.push_back({"\"" + a + " " + b + "\"", "phrase"});
            break;
        case 7:
            queries.push_back({a + " ИЛИ " + b, "or"});
            break;
        case 8:
            queries.push_back({a + " -" + b, "not"});
            break;
        default: {
            // 2 to 5 letters of a word, each Cyrillic letter two bytes.
            const size_t letters = 2 + i / 10 % 4;
            queries.push_back(
                {vocabularyWord(100 + i).substr(0, 2 * letters) + "*", "prefix" + std::to_string(letters)});
            break;
        }
        }
    }
    return queries;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// recoll's configuration for the archive folder, in a folder of its own.
std::string recollConfiguration(const GeneratedTextArchive& archive)
{
    const std::string conf = archive.folder + "-recoll";
    fs::create_directories(conf);
    std::ofstream(conf + "/recoll.conf") << "topdirs = " << archive.folder << "\n"
                                         << "skippedPaths = " << indexOf(archive) << "\n"
                                         << "indexstemminglanguages = russian\n"
                                         << "defaultcharset = windows-1251\nloglevel = 1\n";
    return conf;
}

bool recollInstalled() { return fs::exists("/usr/bin/recollindex") && fs::exists("/usr/bin/recollq"); }

void reportArticles(benchmark::State& state, const GeneratedTextArchive& archive)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * archive.articleBytes);
    state.counters["articles"] = static_cast<double>(archive.articles.size());
    state.counters["articles_MiB"] = articlesMiB(archive);
}

// The cost an article, to be compared across the sizes: indexing should grow no faster than the archive.
void reportPerArticle(benchmark::State& state, const GeneratedTextArchive& archive, double ms)
{
    state.counters["ms_per_article"] = ms / static_cast<double>(archive.articles.size());
}

void BM_TextIndex(benchmark::State& state)
{
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    double ms = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buildIndex(archive);
        ms = msSince(start);
    }
    reportArticles(state, archive);
    reportPerArticle(state, archive, ms);
    state.counters["index_MiB"] = folderMiB(indexOf(archive));
    state.counters["index_per_article_bytes"] = folderMiB(indexOf(archive)) / articlesMiB(archive);
}

void BM_CatArticles(benchmark::State& state)
{
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    const std::string out = TextArchives::instance().file("cat.out");
    for (auto _ : state) {
        const auto run = runChild("cat", archive.articles, out);
        if (!run || run->exitStatus != 0)
            return state.SkipWithError("cat failed");
    }
    if (fs::file_size(out) != static_cast<uintmax_t>(archive.articleBytes))
        return state.SkipWithError("cat wrote other bytes than the articles hold");
    state.counters["cat_out_MiB"] = static_cast<double>(fs::file_size(out)) / (1024.0 * 1024.0);
    reportArticles(state, archive);
}

// recollindex from an empty index, its peak memory by /usr/bin/time.
void BM_RecollIndex(benchmark::State& state)
{
    if (!recollInstalled())
        return state.SkipWithError("recoll is not installed");
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    const std::string conf = recollConfiguration(archive);
    const std::string stats = conf + "/time.out";
    double ms = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const auto run = runChild("/usr/bin/time", {"-f", "%M", "-o", stats, "recollindex", "-c", conf, "-z"});
        if (!run || run->exitStatus != 0)
            return state.SkipWithError("recollindex failed");
        ms = msSince(start);
    }
    reportPerArticle(state, archive, ms);
    // The articles it indexed, so that an indexer that read nothing shows.
    const auto listed = runChild("recollq", {"-c", conf, "-b", "-n", "0-1000000", "ext:htm"});
    state.counters["documents"] =
        listed ? static_cast<double>(std::count(listed->printed.begin(), listed->printed.end(), '\n')) : 0;
    std::ifstream in(stats);
    double peakKiB = 0;
    in >> peakKiB;
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
    state.counters["index_MiB"] = folderMiB(conf + "/xapiandb");
    reportArticles(state, archive);
}

// One query after another, each with its result page written; the median of them.
void BM_TextQuery(benchmark::State& state)
{
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    buildIndex(archive);
    // The queries are timed once the new index is on the disk, as the article files rg reads have long been.
    ::sync();
    const ListPageFormat format = archiveListPageFormat();
    const std::string page = archive.folder + "/" + kTextSearchPageFileName;
    const std::vector<BenchQuery> queries = variedQueries();
    std::vector<double> times;
    std::map<std::string, std::vector<double>> classTimes;
    double found = 0;
    for (auto _ : state) {
        for (const BenchQuery& query : queries) {
            const Clock::time_point start = Clock::now();
            const TextSearch search = searchArticles(archive.folder + "/plrlst.htm", indexOf(archive), format,
                                                     query.text);
            writeTextSearchPage(page, format, query.text, search);
            times.push_back(msSince(start));
            classTimes[query.kind].push_back(times.back());
            found += static_cast<double>(search.result.found);
        }
    }
    state.counters["median_ms"] = median(times);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
    for (const auto& [kind, each] : classTimes)
        state.counters[kind + "_max_ms"] = *std::max_element(each.begin(), each.end());
    state.counters["mean_found"] = found / static_cast<double>(times.size());
}

// rg over the article files for single words, read in their code page.
void BM_RgQuery(benchmark::State& state)
{
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    std::vector<double> times;
    size_t filesMatched = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < kRgQueries; ++i) {
            const Clock::time_point start = Clock::now();
            // A glob without "**/" matches no path below the top folder: rg would only walk the folders.
            const auto run = runChild("rg", {"-i", "-c", "-E", "windows-1251", "-g", "**/pub/*.htm",
                                             vocabularyWord(50 + i * 37), archive.folder});
            if (!run || run->exitStatus > 1)
                return state.SkipWithError("rg failed or is not installed");
            times.push_back(msSince(start));
            filesMatched += static_cast<size_t>(std::count(run->printed.begin(), run->printed.end(), '\n'));
        }
    }
    if (filesMatched == 0)
        return state.SkipWithError("rg searched no article file");
    state.counters["median_ms"] = median(times);
    state.counters["mean_files_matched"] = filesMatched / static_cast<double>(times.size());
}

// The query tool as a whole process, the index in step.
void BM_TextQueryProcess(benchmark::State& state)
{
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    if (!fs::exists(indexOf(archive)))
        buildIndex(archive);
    const std::vector<BenchQuery> queries = variedQueries();
    std::vector<double> times;
    for (auto _ : state) {
        for (size_t i = 0; i < kProcessQueries; ++i) {
            const Clock::time_point start = Clock::now();
            const auto run = runChild(PELORA_TEXT_QUERY_TOOL, {archive.folder, queries[i * 5].text}, "/dev/null");
            if (!run || run->exitStatus != 0)
                return state.SkipWithError("text_query failed");
            times.push_back(msSince(start));
        }
    }
    state.counters["median_ms"] = median(times);
}

void BM_RecollqProcess(benchmark::State& state)
{
    if (!recollInstalled())
        return state.SkipWithError("recoll is not installed");
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    const std::string conf = recollConfiguration(archive);
    if (!fs::exists(conf + "/xapiandb")) {
        const auto run = runChild("recollindex", {"-c", conf, "-z"}, "/dev/null");
        if (!run || run->exitStatus != 0)
            return state.SkipWithError("recollindex failed");
    }
    const std::vector<BenchQuery> queries = variedQueries();
    std::vector<double> times;
    size_t results = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < kProcessQueries; ++i) {
            const Clock::time_point start = Clock::now();
            // recollq takes its arguments in the locale's encoding, which must be UTF-8 for the query.
            const auto run = runChild(
                "env", {"LC_ALL=C.UTF-8", "recollq", "-c", conf, "-b", "-n", "100", queries[i * 5].text});
            if (!run)
                return state.SkipWithError("recollq failed");
            times.push_back(msSince(start));
            results += static_cast<size_t>(std::count(run->printed.begin(), run->printed.end(), '\n'));
        }
    }
    // A recollq that found nothing did no query's work.
    if (results == 0)
        return state.SkipWithError("recollq found nothing");
    state.counters["median_ms"] = median(times);
    state.counters["mean_results"] = results / static_cast<double>(times.size());
}

// Indexing from nothing in a process of its own.
void BM_TextIndexProcessPeakMemory(benchmark::State& state)
{
    const GeneratedTextArchive& archive = TextArchives::instance().archive(static_cast<int>(state.range(0)));
    std::optional<AloneMemory> memory;
    for (auto _ : state) {
        discardTextIndex(indexOf(archive));
        memory = runAlone(kTextIndexAloneOption, {archive.folder + "/plrlst.htm", indexOf(archive)});
        if (!memory)
            return state.SkipWithError("the indexing in a process of its own failed");
    }
    state.counters["rss_before_MiB"] = memory->beforeMiB;
    state.counters["peak_rss_MiB"] = memory->peakMiB;
    reportArticles(state, archive);
}

void textArguments(benchmark::internal::Benchmark* bench)
{
    // 5,000, 20,000 and 80,000 articles.
    bench->ArgName("issues")
        ->Arg(250)
        ->Arg(1000)
        ->Arg(4000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

}  // namespace

BENCHMARK(BM_TextIndex)->Apply(textArguments)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_CatArticles)->Apply(textArguments)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecollIndex)->Apply(textArguments)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_TextQuery)->Apply(textArguments);
BENCHMARK(BM_RgQuery)->Apply(textArguments);
BENCHMARK(BM_TextQueryProcess)->Apply(textArguments);
BENCHMARK(BM_RecollqProcess)->Apply(textArguments);
BENCHMARK(BM_TextIndexProcessPeakMemory)->Apply(textArguments);
