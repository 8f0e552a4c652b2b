// The search over generated list pages, beside what it competes with, in the same run and on the same file
// (in the page cache after it is made). The search as a whole process (the tool that writes the search page)
// runs round after round beside ripgrep and grep, each counting the lines it finds or writing them to a file,
// and each peer's count of lines is checked against the lines of our page; beside them, the floor of reading
// the page and writing the search page with no search between. In process: the search itself and
// its peak memory in a process of its own that does nothing else, and reading the page in 256 KiB blocks.
// Queries: "quasar", which occurs, written "Quasar", in one article title of every 250th issue;
// "безопасность", one of the 32 words the titles are made of; and "<", which occurs in every line.
//
// For a run pinned to cores that no other program uses: taskset -c N build/pelora_bench
// --benchmark_filter=SearchBesidePeers (the peers are started from it and keep its cores).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

#include "AloneMode.h"
#include "ChildProcess.h"
#include "GeneratedText.h"
#include "ScratchFolder.h"
#include "archive/rules/ListPage.h"
#include "platform/files/Cp1251Utf8.h"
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
        return "<a href=\"/home/reader/archive/pelora" + std::to_string(number) + "/pub/s" + std::to_string(section) +
               "/article" + std::to_string(article) + ".htm\" target=\"main\"><font size=+0 face=\"Arial\">";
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

// In UTF-8, as typed.
constexpr std::array<std::string_view, 3> kQueries = {"quasar", "безопасность", "<"};

std::string utf8QueryOf(const benchmark::State& state)
{
    return std::string(kQueries.at(static_cast<size_t>(state.range(1))));
}

// As the list page holds it.
std::string queryOf(const benchmark::State& state)
{
    std::string query;
    if (!ansiFromUtf8(utf8QueryOf(state), query))
        std::abort();
    return query;
}

void reportPage(benchmark::State& state, const std::string& page)
{
    const auto size = static_cast<int64_t>(fs::file_size(page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["page_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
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

using Clock = std::chrono::steady_clock;

// One way of finding the query's lines, run as a process of its own.
struct Contender {
    std::string name;
    std::function<std::optional<ChildRun>()> run;  // empty when it failed
    std::function<int64_t(const ChildRun& run)> linesFound;
};

int64_t linesInFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

int64_t linesInSearchPage(const std::string& path)
{
    TextReader page(path);
    int64_t found = 0;
    for (std::string_view line; page.readLine(line);)
        found += line == "</a><br>";
    return found;
}

int64_t printedCount(const ChildRun& run) { return std::atoll(run.printed.c_str()); }

// A run whose exit status says it ran: grep and rg exit 1 when they find no line.
std::optional<ChildRun> ran(std::optional<ChildRun> run, int worstStatus)
{
    if (run && run->exitStatus > worstStatus)
        return std::nullopt;
    return run;
}

// The query as ripgrep takes bytes: every byte escaped outside Unicode. ripgrep and grep fold ASCII letters
// only; the page's words stand in one case, so they find the lines we find, as each run checks.
std::string rgPattern(std::string_view query)
{
    std::string pattern = "(?-u:";
    for (const char c : query) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        pattern += escaped;
    }
    return pattern + ")";
}

std::vector<Contender> contenders(const std::string& listPage, const std::string& utf8Query, const std::string& query)
{
    const std::string searchPage = Pages::instance().file("search.htm");
    const std::string out = Pages::instance().file("peer.out");
    const std::string floorOut = Pages::instance().file("floor.out");
    const std::string pattern = rgPattern(query);
    return {
        {"search", [=] { return ran(runChild(PELORA_SEARCH_TOOL, {listPage, searchPage, utf8Query}), 0); },
         [=](const ChildRun&) { return linesInSearchPage(searchPage); }},
        {"rg_count", [=] { return ran(runChild("rg", {"-i", "-c", pattern, listPage}), 1); }, printedCount},
        {"rg_to_file", [=] { return ran(runChild("rg", {"-i", pattern, listPage}, out), 1); },
         [=](const ChildRun&) { return linesInFile(out); }},
        {"grep_count", [=] { return ran(runChild("grep", {"-F", "-i", "-c", query, listPage}), 1); }, printedCount},
        {"grep_to_file", [=] { return ran(runChild("grep", {"-F", "-i", query, listPage}, out), 1); },
         [=](const ChildRun&) { return linesInFile(out); }},
        // Not a peer but the floor under the search as a process: the list page read through and the last
        // search page written again, with no search between.
        {"io_floor",
         [=] {
             const std::string readThenWrite = "cat \"$1\" >/dev/null && cat \"$2\"";
             return ran(runChild("sh", {"-c", readThenWrite, "sh", listPage, searchPage}, floorOut), 0);
         },
         [=](const ChildRun&) { return linesInSearchPage(floorOut); }},
    };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each round runs every contender once, in an order that turns round by round, so that a change in the
// machine's load falls on all alike; each time given is the median of a contender's rounds, vs_PEER is the
// search's over the peer's, and the row's own time is the search's. A peer's lines are counted after its last
// round, when it wrote them to a file.
void BM_SearchBesidePeers(benchmark::State& state)
{
    const std::string& listPage = listPageOf(state);
    const std::vector<Contender> all = contenders(listPage, utf8QueryOf(state), queryOf(state));
    std::vector<std::vector<double>> times(all.size());
    std::vector<std::optional<ChildRun>> last(all.size());
    size_t round = 0;
    for (auto _ : state) {
        for (size_t turn = 0; turn < all.size(); ++turn) {
            const size_t c = (round + turn) % all.size();
            const Clock::time_point start = Clock::now();
            last[c] = all[c].run();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (!last[c])
                return state.SkipWithError((all[c].name + " failed or is not installed").c_str());
            times[c].push_back(seconds);
            if (c == 0)
                state.SetIterationTime(seconds);
        }
        ++round;
    }
    const int64_t ours = all[0].linesFound(*last[0]);
    for (size_t c = 0; c < all.size(); ++c) {
        const int64_t found = all[c].linesFound(*last[c]);
        if (found != ours)
            return state.SkipWithError(
                (all[c].name + " finds " + std::to_string(found) + " lines, the search " + std::to_string(ours))
                    .c_str());
        state.counters[all[c].name + "_ms"] = median(times[c]) * 1000.0;
        if (c > 0)
            state.counters["vs_" + all[c].name] = median(times[0]) / median(times[c]);
    }
    state.counters["matched_lines"] = static_cast<double>(ours);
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
    bench->ArgNames({"issues", "query"})
        ->ArgsProduct({kIssues, {0, 1, 2}})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The processes' rounds: the row's time is the search's own.
void contestArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"issues", "query"})
        ->ArgsProduct({kIssues, {0, 1, 2}})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(11);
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
BENCHMARK(BM_SearchBesidePeers)->Apply(contestArguments);
