// The search over generated list pages, beside what it competes with, in the same run and on the same file
// (in the page cache after it is made): a fixed-string grep that counts the lines, the same grep writing
// them to a file, and reading the page in 256 KiB blocks. Queries: "quasar", which occurs, written
// "Quasar", in one article title of every 250th issue, and "<", which occurs in every line. Both tools
// find the same lines; the run stops with an error where they do not. The peak memory of a search is
// measured in a process of its own that does nothing else.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <unistd.h>

#include "AloneMode.h"
#include "ChildProcess.h"
#include "GeneratedText.h"
#include "ScratchFolder.h"
#include "archive/rules/ListPage.h"
#include "platform/files/TextFile.h"
#include "search/rules/SearchFilter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRareWordEvery = 250;
constexpr size_t kReadBlock = 256 * 1024;

class PageWriter {
public:
    explicit PageWriter(const std::string& path) : out_(path, FileReplacer::Sync::unsynced), text_(1251)
    {
        for (const std::string_view header : listPageHeaderLines())
            out_.writeLine(header);
    }

    void writeIssue(int number)
    {
        out_.writeLine(issueHeading(number));
        for (int section = 0; section < 4; ++section) {
            out_.writeLine("<br> <font color=\"#800000\"><b>" + text_.words(2, 5) + "</b></font> <br>");
            for (int article = 0; article < 7; ++article)
                out_.writeLine(link(number, section, article) + text_.words(3, 9) +
                               (number % kRareWordEvery == 0 && section == 0 && article == 0 ? " Quasar" : "") +
                               "</font></a> <br>");
        }
        for (int open = 0; open < 2; ++open) {
            out_.writeLine(link(number, 9, open) + text_.words(3, 6));
            out_.writeLine(text_.words(2, 5) + "</font></a>");
            out_.writeLine(std::string(kBlockEndLine));
        }
        out_.writeLine(std::string(kBlockEndLine));
        out_.writeLine(std::string(kBlockEndLine));
    }

    void commit() { out_.commit(); }

private:
    static std::string link(int number, int section, int article)
    {
        return "<a href=\"/home/reader/archive/pelora" + std::to_string(number) + "/pub/s" +
               std::to_string(section) + "/article" + std::to_string(article) +
               ".htm\" target=\"main\"><font size=+0 face=\"Arial\">";
    }

    FileReplacer out_;
    GeneratedText text_;
};

// Generated list pages, one per size, made once and removed at exit.
class Pages {
public:
    static Pages& instance()
    {
        static Pages pages;
        return pages;
    }

    const std::string& listPage(int issues)
    {
        auto found = pages_.find(issues);
        if (found != pages_.end())
            return found->second;
        const std::string path = file("plrlst" + std::to_string(issues) + ".htm");
        PageWriter writer(path);
        for (int number = 1; number <= issues; ++number)
            writer.writeIssue(number);
        writer.commit();
        return pages_.emplace(issues, path).first->second;
    }

    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    Pages() : folder_("pelora-bench") {}

    ScratchFolder folder_;
    std::map<int, std::string> pages_;
};

const std::string& listPageOf(const benchmark::State& state)
{
    return Pages::instance().listPage(static_cast<int>(state.range(0)));
}

std::string queryOf(const benchmark::State& state)
{
    return state.range(1) ? "<" : "quasar";
}

void reportPage(benchmark::State& state, const std::string& page)
{
    const auto size = static_cast<int64_t>(fs::file_size(page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["page_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

// grep over the page, counting the lines it finds or writing them to outputFile; empty when it failed (its
// "no line found" is no failure).
std::optional<ChildRun> grep(const std::string& query, const std::string& page, const std::string& outputFile = {})
{
    auto run = outputFile.empty() ? runChild("grep", {"-F", "-i", "-c", query, page})
                                  : runChild("grep", {"-F", "-i", query, page}, outputFile);
    if (run && run->exitStatus > 1)
        return std::nullopt;
    return run;
}

int64_t linesWeFind(const std::string& listPage, const std::string& query)
{
    struct Counter {
        void writeLine(std::string_view line) { matched += line == "</a><br>"; }
        int64_t matched = 0;
    } counter;
    TextReader page(listPage);
    searchListPage(page, query, counter);
    return counter.matched;
}

void BM_Search(benchmark::State& state)
{
    const std::string& listPage = listPageOf(state);
    const std::string query = queryOf(state);
    const std::string searchPage = Pages::instance().file("search.htm");
    for (auto _ : state)
        writeSearchPage(listPage, searchPage, query);

    const auto alone = runAlone(kSearchAloneOption, {listPage, searchPage, query});
    if (!alone)
        return state.SkipWithError("the search in a process of its own failed");
    state.counters["rss_before_MiB"] = alone->beforeMiB;
    state.counters["peak_rss_MiB"] = alone->peakMiB;
    state.counters["matched_lines"] = static_cast<double>(linesWeFind(listPage, query));
    reportPage(state, listPage);
}

void BM_GrepCount(benchmark::State& state)
{
    const std::string& listPage = listPageOf(state);
    const std::string query = queryOf(state);
    std::optional<ChildRun> run;
    for (auto _ : state)
        run = grep(query, listPage);
    if (!run)
        return state.SkipWithError("grep failed");
    const int64_t counted = std::atoll(run->printed.c_str());
    if (counted != linesWeFind(listPage, query))
        return state.SkipWithError("grep finds other lines than the search");
    state.counters["matched_lines"] = static_cast<double>(counted);
    reportPage(state, listPage);
}

void BM_GrepToFile(benchmark::State& state)
{
    const std::string& listPage = listPageOf(state);
    const std::string query = queryOf(state);
    const std::string out = Pages::instance().file("grep.out");
    std::optional<ChildRun> run;
    for (auto _ : state)
        run = grep(query, listPage, out);
    if (!run)
        return state.SkipWithError("grep failed");
    state.counters["out_MiB"] = static_cast<double>(fs::file_size(out)) / (1024.0 * 1024.0);
    reportPage(state, listPage);
}

// The floor for any search: the page's bytes brought in from the page cache, block by block.
void BM_ReadPage(benchmark::State& state)
{
    const std::string& listPage = listPageOf(state);
    std::vector<char> block(kReadBlock);
    for (auto _ : state) {
        const int fd = ::open(listPage.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return state.SkipWithError("cannot open the page");
        while (::read(fd, block.data(), block.size()) > 0)
            benchmark::DoNotOptimize(block.data());
        ::close(fd);
    }
    reportPage(state, listPage);
}

const std::vector<int64_t> kIssues = {1000, 10000, 100000};

void searchArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"issues", "every_line"})
        ->ArgsProduct({kIssues, {0, 1}})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void readArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("issues");
    for (const int64_t issues : kIssues)
        bench->Arg(issues);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ReadPage)->Apply(readArguments);
BENCHMARK(BM_Search)->Apply(searchArguments);
BENCHMARK(BM_GrepCount)->Apply(searchArguments);
BENCHMARK(BM_GrepToFile)->Apply(searchArguments);
