// The import over generated archives of contents frames, beside cat over the same files into one file, and
// the peak memory of the import run as a process of its own (the import tool), so that what this process
// needed to generate the archive does not count.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/ClearList.h"
#include "archive/IssueImport.h"
#include "platform/Cp1251.h"
#include "platform/StdCtrls.h"
#include "platform/TextFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kWords[] = {
    "Новости", "сети",    "Интернет", "программы", "обзор",   "почта",  "безопасность", "сервер",
    "журнал",  "выпуск",  "статья",   "советы",    "файлы",   "архив",  "ответы",       "вопросы",
    "Ссылки",  "дизайн",  "страница", "графика",   "музыка",  "игры",   "Форум",        "письма",
};

// A contents frame shaped like the demo issues: a head, a title table, sections with their coloured titles
// and article links (some with small fonts, some over three lines), a footer and the closing tag.
class FrameWriter {
public:
    explicit FrameWriter(int number) : random_(static_cast<unsigned>(number)), number_(number) {}

    void write(const std::string& path)
    {
        FileReplacer out(path);
        out.writeLine("<html>");
        out.writeLine("<head>");
        out.writeLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
        out.writeLine("<title>Pelora " + std::to_string(number_) + ": " + words(1, 2) + "</title>");
        out.writeLine("</head>");
        out.writeLine("<body bgcolor=\"#E8F4F4\" link=\"#003C3C\" vlink=\"#006060\">");
        out.writeLine("<table width=\"100%\" bgcolor=\"#008080\" cellpadding=4><tr><td align=center>");
        out.writeLine("<font color=\"#FFFFFF\"><b>PELORA " + std::to_string(number_) + "</b><br>" + words(1, 1) + "</font>");
        out.writeLine("</td></tr></table>");
        for (int section = 0; section < 5; ++section) {
            out.writeLine("<p><font color=\"#800000\"><b>" + words(1, 3) + "</b></font><br>");
            for (int article = 0; article < 6; ++article) {
                const std::string href = "<a href=\"../pub/s" + std::to_string(section) + "a" + std::to_string(article) +
                                         ".htm\" target=\"main\">";
                if (article == 4) {
                    out.writeLine(href + "<font size=2>");
                    out.writeLine(words(3, 8));
                    out.writeLine("</font></a><br>");
                } else if (article % 2 == 1) {
                    out.writeLine(href + "<font size=2>" + words(3, 8) + "</font></a><br>");
                } else {
                    out.writeLine(href + words(3, 8) + "</a><br>");
                }
            }
        }
        out.writeLine("<hr size=1>");
        out.writeLine("<font size=1>" + words(4, 8) + "</font>");
        out.writeLine("</body>");
        out.writeLine("</html>");
        out.commit();
    }

private:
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

    std::mt19937 random_;
    int number_;
};

struct Archive {
    std::string root;
    std::vector<std::string> frames;
    int64_t frameBytes = 0;
};

// Generated archives, one per size, made once and removed at exit.
class Archives {
public:
    static Archives& instance()
    {
        static Archives archives;
        return archives;
    }

    const Archive& archive(int issues)
    {
        auto found = archives_.find(issues);
        if (found != archives_.end())
            return found->second;
        Archive archive;
        archive.root = (folder_ / ("archive" + std::to_string(issues))).string();
        for (int number = 1; number <= issues; ++number) {
            const fs::path frame = fs::path(contentsFramePath(archive.root, number));
            fs::create_directories(frame.parent_path());
            FrameWriter(number).write(frame.string());
            archive.frames.push_back(frame.string());
            archive.frameBytes += static_cast<int64_t>(fs::file_size(frame));
        }
        return archives_.emplace(issues, std::move(archive)).first->second;
    }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

private:
    Archives()
    {
        std::string pattern = (fs::temp_directory_path() / "pelora-import-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
    }
    ~Archives() { fs::remove_all(folder_); }

    fs::path folder_;
    std::map<int, Archive> archives_;
};

void reportFrames(benchmark::State& state, const Archive& archive)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * archive.frameBytes);
    state.counters["frames_MiB"] = static_cast<double>(archive.frameBytes) / (1024.0 * 1024.0);
}

// Runs a program without a shell, its output into outputPath; gives its resource use, or false.
bool runProgram(std::vector<std::string> arguments, const std::string& outputPath, rusage& usage)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Import(benchmark::State& state)
{
    const int issues = static_cast<int>(state.range(0));
    const Archive& archive = Archives::instance().archive(issues);
    const std::string listPage = Archives::instance().file("plrlst.htm");
    TStrings staging;
    for (auto _ : state) {
        state.PauseTiming();
        writeEmptyListPage(listPage);
        state.ResumeTiming();
        importIssues({listPage, archive.root, 1, issues}, staging, [](int) {});
    }
    reportFrames(state, archive);
}

void BM_CatReference(benchmark::State& state)
{
    const Archive& archive = Archives::instance().archive(static_cast<int>(state.range(0)));
    std::vector<std::string> arguments{"cat"};
    arguments.insert(arguments.end(), archive.frames.begin(), archive.frames.end());
    rusage usage{};
    for (auto _ : state)
        if (!runProgram(arguments, Archives::instance().file("cat.out"), usage))
            state.SkipWithError("cat failed");
    reportFrames(state, archive);
}

// One import by the import tool in a process of its own; its peak resident memory.
void BM_ImportProcessPeakMemory(benchmark::State& state)
{
    const int issues = static_cast<int>(state.range(0));
    const Archive& archive = Archives::instance().archive(issues);
    const std::string listPage = Archives::instance().file("plrlst.htm");
    rusage usage{};
    for (auto _ : state) {
        state.PauseTiming();
        writeEmptyListPage(listPage);
        state.ResumeTiming();
        if (!runProgram({PELORA_IMPORT_TOOL, listPage, archive.root, "1", std::to_string(issues)},
                        Archives::instance().file("tool.out"), usage))
            state.SkipWithError("the import tool failed");
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    reportFrames(state, archive);
}

void importArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("issues")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_Import)->Apply(importArguments);
BENCHMARK(BM_CatReference)->Apply(importArguments);
BENCHMARK(BM_ImportProcessPeakMemory)->Apply(importArguments)->Iterations(3);
