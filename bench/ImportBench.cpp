// The import over generated archives of contents frames, beside cat over the same files into one file, and
// the peak memory of one import in a process of its own, so that what this process needed to generate the
// archive does not count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <optional>

#include "AloneMode.h"
#include "ChildProcess.h"
#include "GeneratedArchive.h"
#include "ScratchFolder.h"
#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "platform/toolkit/StdCtrls.h"

namespace {

struct Archive : GeneratedArchive {
    std::string root;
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
        static_cast<GeneratedArchive&>(archive) = writeGeneratedArchive(archive.root, issues);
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
            return state.SkipWithError("cat failed");
    }
    // What cat wrote, so that a reference that read fewer files shows.
    if (std::filesystem::file_size(out) != static_cast<uintmax_t>(archive.frameBytes))
        return state.SkipWithError("cat wrote other bytes than the frames hold");
    state.counters["cat_out_MiB"] = static_cast<double>(std::filesystem::file_size(out)) / (1024.0 * 1024.0);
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
