// The import over generated archives of contents frames, beside cat over the same files into one file, and
// the peak memory of one import in a process of its own, so that what this process needed to generate the
// archive does not count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <optional>

#include "AloneMode.h"
#include "ChildProcess.h"
#include "GeneratedText.h"
#include "ScratchFolder.h"
#include "archive/ClearList.h"
#include "archive/IssueImport.h"
#include "platform/StdCtrls.h"
#include "platform/files/TextFile.h"

namespace {

namespace fs = std::filesystem;

// A contents frame shaped like the demo issues: a head, a title table, sections with their coloured titles
// and article links (some with small fonts, some over three lines), a footer and the closing tag.
class FrameWriter {
public:
    explicit FrameWriter(int number) : text_(static_cast<unsigned>(number)), number_(number) {}

    void write(const std::string& path)
    {
        FileReplacer out(path, FileReplacer::Sync::unsynced);
        out.writeLine("<html>");
        out.writeLine("<head>");
        out.writeLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
        out.writeLine("<title>Pelora " + std::to_string(number_) + ": " + text_.words(1, 2) + "</title>");
        out.writeLine("</head>");
        out.writeLine("<body bgcolor=\"#E8F4F4\" link=\"#003C3C\" vlink=\"#006060\">");
        out.writeLine("<table width=\"100%\" bgcolor=\"#008080\" cellpadding=4><tr><td align=center>");
        out.writeLine("<font color=\"#FFFFFF\"><b>PELORA " + std::to_string(number_) + "</b><br>" + text_.words(1, 1) +
                      "</font>");
        out.writeLine("</td></tr></table>");
        for (int section = 0; section < 5; ++section) {
            out.writeLine("<p><font color=\"#800000\"><b>" + text_.words(1, 3) + "</b></font><br>");
            for (int article = 0; article < 6; ++article) {
                const std::string href = "<a href=\"../pub/s" + std::to_string(section) + "a" + std::to_string(article) +
                                         ".htm\" target=\"main\">";
                if (article == 4) {
                    out.writeLine(href + "<font size=2>");
                    out.writeLine(text_.words(3, 8));
                    out.writeLine("</font></a><br>");
                } else if (article % 2 == 1) {
                    out.writeLine(href + "<font size=2>" + text_.words(3, 8) + "</font></a><br>");
                } else {
                    out.writeLine(href + text_.words(3, 8) + "</a><br>");
                }
            }
        }
        out.writeLine("<hr size=1>");
        out.writeLine("<font size=1>" + text_.words(4, 8) + "</font>");
        out.writeLine("</body>");
        out.writeLine("</html>");
        out.commit();
    }

private:
    GeneratedText text_;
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
        archive.root = folder_.file("archive" + std::to_string(issues));
        for (int number = 1; number <= issues; ++number) {
            const fs::path frame = fs::path(contentsFramePath(archive.root, number));
            fs::create_directories(frame.parent_path());
            FrameWriter(number).write(frame.string());
            archive.frames.push_back(frame.string());
            archive.frameBytes += static_cast<int64_t>(fs::file_size(frame));
        }
        return archives_.emplace(issues, std::move(archive)).first->second;
    }

    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    Archives() : folder_("pelora-import-bench") {}

    ScratchFolder folder_;
    std::map<int, Archive> archives_;
};

void reportFrames(benchmark::State& state, const Archive& archive)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * archive.frameBytes);
    state.counters["frames_MiB"] = static_cast<double>(archive.frameBytes) / (1024.0 * 1024.0);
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
    const std::string out = Archives::instance().file("cat.out");
    for (auto _ : state) {
        const auto run = runChild("cat", archive.frames, out);
        if (!run || run->exitStatus != 0)
            state.SkipWithError("cat failed");
    }
    reportFrames(state, archive);
}

// One import in a process of its own; its resident memory before the import and its peak.
void BM_ImportProcessPeakMemory(benchmark::State& state)
{
    const int issues = static_cast<int>(state.range(0));
    const Archive& archive = Archives::instance().archive(issues);
    const std::string listPage = Archives::instance().file("plrlst.htm");
    std::optional<AloneMemory> memory;
    for (auto _ : state) {
        state.PauseTiming();
        writeEmptyListPage(listPage);
        state.ResumeTiming();
        memory = runAlone(kImportAloneOption, {listPage, archive.root, "1", std::to_string(issues)});
        if (!memory)
            return state.SkipWithError("the import in a process of its own failed");
    }
    state.counters["rss_before_MiB"] = memory->beforeMiB;
    state.counters["peak_rss_MiB"] = memory->peakMiB;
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
