// The search over generated list pages, beside what it competes with, in the same run and on the same file
// (in the page cache after it is made): a fixed-string grep that counts the lines, the same grep writing
// them to a file, and reading the page in 256 KiB blocks. Queries: "quasar", which occurs, written
// "Quasar", in one article title of every 250th issue, and "<", which occurs in every line. Both tools
// find the same lines; the run stops with an error where they do not. The peak memory of a search is
// measured in a process of its own that does nothing else.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SearchChild.h"
#include "archive/ListPage.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "search/SearchFilter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRareWordEvery = 250;
constexpr size_t kReadBlock = 256 * 1024;

const char* const kWords[] = {
    "Новости",  "сети",      "Интернет", "программы", "обзор",   "почта",    "безопасность", "сервер",
    "Windows",  "Linux",     "журнал",   "выпуск",    "статья",  "советы",   "Пользователь", "файлы",
    "браузер",  "поисковые", "системы",  "архив",     "ответы",  "вопросы",  "Ёлка",         "железо",
    "Ссылки",   "дизайн",    "страница", "скрипты",   "графика", "музыка",   "игры",         "Форум",
};

class PageWriter {
public:
    explicit PageWriter(const std::string& path) : out_(path, FileReplacer::Sync::unsynced), random_(1251)
    {
        for (const char* word : kWords)
            words_.push_back(toAnsi(QString::fromUtf8(word)));
        for (const std::string_view header : listPageHeaderLines())
            out_.writeLine(header);
    }

    void writeIssue(int number)
    {
        out_.writeLine(issueHeading(number));
        for (int section = 0; section < 4; ++section) {
            out_.writeLine("<br> <font color=\"#800000\"><b>" + words(2, 5) + "</b></font> <br>");
            for (int article = 0; article < 7; ++article)
                out_.writeLine(link(number, section, article) + words(3, 9) +
                               (number % kRareWordEvery == 0 && section == 0 && article == 0 ? " Quasar" : "") +
                               "</font></a> <br>");
        }
        for (int open = 0; open < 2; ++open) {
            out_.writeLine(link(number, 9, open) + words(3, 6));
            out_.writeLine(words(2, 5) + "</font></a>");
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

    std::string words(int fewest, int most)
    {
        std::uniform_int_distribution<int> count(fewest, most);
        std::uniform_int_distribution<size_t> pick(0, words_.size() - 1);
        std::string text;
        for (int n = count(random_); n > 0; --n) {
            if (!text.empty())
                text += ' ';
            text += words_[pick(random_)];
        }
        return text;
    }

    FileReplacer out_;
    std::mt19937 random_;
    std::vector<std::string> words_;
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

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

private:
    Pages()
    {
        std::string pattern = (fs::temp_directory_path() / "pelora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
    }
    ~Pages() { fs::remove_all(folder_); }

    fs::path folder_;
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

struct ChildRun {
    std::string printed;
};

// Runs a program without a shell, its output to a file or, without one, collected. Empty when it could not
// be started or failed (grep's "no line found" is no failure).
std::optional<ChildRun> runChild(const std::string& program, std::vector<std::string> arguments,
                                 const std::string& outputFile = {})
{
    int output[2];
    if (pipe(output) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);

    std::vector<std::string> environment = {"LC_ALL=C"};
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).substr(0, 7) != "LC_ALL=")
            environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ChildRun run;
    char chunk[4096];
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;)
        run.printed.append(chunk, static_cast<size_t>(got));
    ::close(output[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1)
        return std::nullopt;
    return run;
}

std::optional<ChildRun> grep(const std::string& query, const std::string& page, const std::string& outputFile = {})
{
    if (outputFile.empty())
        return runChild("grep", {"-F", "-i", "-c", query, page});
    return runChild("grep", {"-F", "-i", query, page}, outputFile);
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

    const auto alone = runChild("/proc/self/exe", {std::string(kSearchChildOption), listPage, searchPage, query});
    if (!alone)
        return state.SkipWithError("the search in a process of its own failed");
    double beforeKiB = 0, peakKiB = 0;
    std::istringstream(alone->printed) >> beforeKiB >> peakKiB;
    state.counters["rss_before_MiB"] = beforeKiB / 1024.0;
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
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
