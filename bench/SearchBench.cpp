// The search over generated list pages, beside a plain fixed-string grep over the same file for the same
// query. Queries: "квазар" (windows-1251), which occurs in one article title of every 250th issue, written
// with a capital, and "<", which occurs in every line of the page.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/ListPage.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "search/SearchFilter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRareWordEvery = 250;

const char* const kWords[] = {
    "Новости",  "сети",      "Интернет", "программы", "обзор",   "почта",    "безопасность", "сервер",
    "Windows",  "Linux",     "журнал",   "выпуск",    "статья",  "советы",   "Пользователь", "файлы",
    "браузер",  "поисковые", "системы",  "архив",     "ответы",  "вопросы",  "Ёлка",         "железо",
    "Ссылки",   "дизайн",    "страница", "скрипты",   "графика", "музыка",   "игры",         "Форум",
};

class PageWriter {
public:
    explicit PageWriter(const std::string& path) : out_(path), random_(1251) {}

    void writeIssue(int number)
    {
        out_.writeLine(issueHeading(number));
        for (int section = 0; section < 4; ++section) {
            out_.writeLine("<br> <font color=\"#800000\"><b>" + words(2, 5) + "</b></font> <br>");
            for (int article = 0; article < 7; ++article)
                out_.writeLine(link(number, section, article) + words(3, 9) +
                               (number % kRareWordEvery == 0 && section == 0 && article == 0 ? rareWord() : "") +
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
    FileReplacer& out() { return out_; }

private:
    static std::string rareWord() { return toAnsi(QString::fromUtf8(" Квазар")); }

    static std::string link(int number, int section, int article)
    {
        return "<a href=\"/home/reader/archive/pelora" + std::to_string(number) + "/pub/s" +
               std::to_string(section) + "/article" + std::to_string(article) +
               ".htm\" target=\"main\"><font size=+0 face=\"Arial\">";
    }

    std::string words(int fewest, int most)
    {
        std::uniform_int_distribution<int> count(fewest, most);
        std::uniform_int_distribution<size_t> pick(0, std::size(kWords) - 1);
        std::string text;
        for (int n = count(random_); n > 0; --n) {
            if (!text.empty())
                text += ' ';
            text += toAnsi(QString::fromUtf8(kWords[pick(random_)]));
        }
        return text;
    }

    FileReplacer out_;
    std::mt19937 random_;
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
        const std::string path = (folder_ / ("plrlst" + std::to_string(issues) + ".htm")).string();
        PageWriter writer(path);
        for (const std::string_view header : listPageHeaderLines())
            writer.out().writeLine(header);
        for (int number = 1; number <= issues; ++number)
            writer.writeIssue(number);
        writer.commit();
        return pages_.emplace(issues, path).first->second;
    }

    std::string searchPage() const { return (folder_ / "search.htm").string(); }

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

std::string queryFor(int everyLine)
{
    return everyLine ? "<" : toAnsi(QString::fromUtf8("квазар"));
}

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void reportPage(benchmark::State& state, const std::string& page)
{
    const auto size = static_cast<int64_t>(fs::file_size(page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["page_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

void BM_SearchPage(benchmark::State& state)
{
    const std::string& listPage = Pages::instance().listPage(static_cast<int>(state.range(0)));
    const std::string query = queryFor(static_cast<int>(state.range(1)));
    const std::string searchPage = Pages::instance().searchPage();

    int64_t matched = 0;
    TextReader counting(listPage);
    struct {
        int64_t& matched;
        void writeLine(std::string_view line) { matched += line == "</a><br>"; }
    } counter{matched};
    searchListPage(counting, query, counter);
    counting.close();

    const double peakBefore = peakRssMiB();
    for (auto _ : state)
        writeSearchPage(listPage, searchPage, query);
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.counters["peak_rss_growth_MiB"] = peakRssMiB() - peakBefore;
    state.counters["matched_lines"] = static_cast<double>(matched);
    reportPage(state, listPage);
}

// Runs grep -F -i -c in the C locale, without a shell; gives the count it printed.
int64_t grepCount(const std::string& query, const std::string& file)
{
    int output[2];
    if (pipe(output) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);

    std::vector<std::string> environment = {"LC_ALL=C"};
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).substr(0, 7) != "LC_ALL=")
            environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string grep = "grep", fixed = "-F", ignoreCase = "-i", count = "-c", pattern = query, path = file;
    char* argv[] = {grep.data(), fixed.data(), ignoreCase.data(), count.data(), pattern.data(), path.data(), nullptr};

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "grep", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string printed;
    char chunk[64];
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;)
        printed.append(chunk, static_cast<size_t>(got));
    ::close(output[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return std::atoll(printed.c_str());
}

void BM_GrepReference(benchmark::State& state)
{
    const std::string& listPage = Pages::instance().listPage(static_cast<int>(state.range(0)));
    const std::string query = queryFor(static_cast<int>(state.range(1)));
    int64_t counted = 0;
    for (auto _ : state)
        counted = grepCount(query, listPage);
    if (counted < 0)
        state.SkipWithError("grep failed");
    state.counters["matched_lines"] = static_cast<double>(counted);
    reportPage(state, listPage);
}

void searchArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"issues", "every_line"})
        ->ArgsProduct({{1000, 10000}, {0, 1}})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

BENCHMARK(BM_SearchPage)->Apply(searchArguments);
BENCHMARK(BM_GrepReference)->Apply(searchArguments);
