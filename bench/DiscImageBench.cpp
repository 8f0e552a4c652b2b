// Disc images beside the same trees as folders: the import of 1,000 issues, kept in this process and in a
// process of its own; a page read as the view's page scheme reads it; and the first look at an image of
// 650 MB, its file changed before each look so that nothing of it is kept.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "AloneMode.h"
#include "ChildProcess.h"
#include "GeneratedArchive.h"
#include "ScratchFolder.h"
#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "platform/toolkit/StdCtrls.h"
#include "platform/files/CaselessPath.h"
#include "platform/files/DiscImagePath.h"
#include "platform/files/ReadableFile.h"

namespace {

constexpr int kIssues = 1000;

bool makeImage(const std::string& tree, const std::string& image)
{
    const auto run = runChild("xorriso", {"-as", "mkisofs", "-quiet", "-R", "-J", "-o", image, tree}, image + ".log");
    return run && run->exitStatus == 0;
}

// One generated archive as a folder and as an image of it, made once.
class ImagedArchive {
public:
    static ImagedArchive& instance()
    {
        static ImagedArchive archive;
        return archive;
    }

    const std::string& root(bool inImage) const { return inImage ? image_ : folder_; }
    bool made() const { return made_; }
    std::string file(const std::string& name) const { return scratch_.file(name); }

private:
    ImagedArchive()
        : scratch_("pelora-image-bench"), folder_(scratch_.file("archive")), image_(scratch_.file("archive.iso"))
    {
        writeGeneratedArchive(folder_, kIssues);
        made_ = makeImage(folder_, image_);
    }

    ScratchFolder scratch_;
    std::string folder_, image_;
    bool made_ = false;
};

void BM_ImportFrom(benchmark::State& state, bool inImage)
{
    const ImagedArchive& archive = ImagedArchive::instance();
    if (!archive.made())
        return state.SkipWithError("xorriso could not make the image");
    const std::string listPage = archive.file("plrlst.htm");
    TStrings staging;
    for (auto _ : state) {
        state.PauseTiming();
        writeEmptyListPage(listPage);
        state.ResumeTiming();
        importIssues({listPage, archive.root(inImage), 1, kIssues}, staging, [](int) {});
    }
}

// The whole import in a process of its own, where nothing of the image is kept yet.
void BM_ImportProcessFrom(benchmark::State& state, bool inImage)
{
    const ImagedArchive& archive = ImagedArchive::instance();
    if (!archive.made())
        return state.SkipWithError("xorriso could not make the image");
    const std::string listPage = archive.file("plrlst.htm");
    std::optional<AloneMemory> memory;
    for (auto _ : state) {
        state.PauseTiming();
        writeEmptyListPage(listPage);
        state.ResumeTiming();
        memory = runAlone(kImportAloneOption, {listPage, archive.root(inImage), "1", std::to_string(kIssues)});
        if (!memory)
            return state.SkipWithError("the import in a process of its own failed");
    }
    state.counters["peak_rss_MiB"] = memory->peakMiB;
}

// A page as the page scheme serves it: its path in the letter case of the link, then its bytes.
void BM_PageFrom(benchmark::State& state, bool inImage, const char* link)
{
    const ImagedArchive& archive = ImagedArchive::instance();
    if (!archive.made())
        return state.SkipWithError("xorriso could not make the image");
    const std::string page = archive.root(inImage) + link;
    std::string bytes(256 * 1024, '\0');
    size_t served = 0;
    for (auto _ : state) {
        ReadableFile file(pathIgnoringCase(page, archive.root(inImage).size()));
        served = 0;
        for (ssize_t got; (got = file.read(bytes.data(), bytes.size())) > 0;)
            served += static_cast<size_t>(got);
        benchmark::DoNotOptimize(served);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * served));
}

// An image of 650 MB, most of it one large file, the issues beside it.
class LargeImage {
public:
    static LargeImage& instance()
    {
        static LargeImage image;
        return image;
    }

    const std::string& path() const { return image_; }
    bool made() const { return made_; }

private:
    LargeImage() : scratch_("pelora-large-image"), image_(scratch_.file("disc.iso"))
    {
        const std::string tree = scratch_.file("disc");
        writeGeneratedArchive(tree, 50);
        const int fd = ::open((tree + "/video.avi").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        made_ = fd >= 0 && ::ftruncate(fd, off_t{650} * 1024 * 1024) == 0;
        if (fd >= 0)
            ::close(fd);
        made_ = made_ && makeImage(tree, image_);
        std::filesystem::remove_all(tree);
    }

    ScratchFolder scratch_;
    std::string image_;
    bool made_ = false;
};

void BM_FirstLookAtImage650MB(benchmark::State& state)
{
    const LargeImage& image = LargeImage::instance();
    if (!image.made())
        return state.SkipWithError("xorriso could not make the image");
    timespec changed[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    for (auto _ : state) {
        state.PauseTiming();
        ++changed[1].tv_sec;
        ::utimensat(AT_FDCWD, image.path().c_str(), changed, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(discImageAt(image.path()));
    }
}

void oneArchive(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("issues")->Arg(kIssues)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(BM_ImportFrom, Folder, false)->Apply(oneArchive);
BENCHMARK_CAPTURE(BM_ImportFrom, Image, true)->Apply(oneArchive);
BENCHMARK_CAPTURE(BM_ImportProcessFrom, Folder, false)->Apply(oneArchive)->Iterations(10);
BENCHMARK_CAPTURE(BM_ImportProcessFrom, Image, true)->Apply(oneArchive)->Iterations(10);
BENCHMARK_CAPTURE(BM_PageFrom, Folder, false, "/pelora500/frame/left.htm")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageFrom, Image, true, "/pelora500/frame/left.htm")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageFrom, FolderOtherCase, false, "/PELORA500/Frame/LEFT.HTM")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageFrom, ImageOtherCase, true, "/PELORA500/Frame/LEFT.HTM")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLookAtImage650MB)->Unit(benchmark::kMillisecond)->UseRealTime();
