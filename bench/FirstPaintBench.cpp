// The first paint and the full load of a large list page in the program's HTML view, which serves the
// disk's pages itself, beside a bare engine view that reads the same file through its own file handling.
// The first paint is the page's first contentful paint, counted from the call that opens the page; the full
// load ends when the engine reports the page loaded (minutes for 10,000 issues).
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <filesystem>
#include <map>

#include "EngineViews.h"
#include "GeneratedListPage.h"
#include "ScratchFolder.h"
#include "platform/web/LocalPages.h"

namespace {

// A list page as the import writes it, made once per size.
const std::string& listPage(int issues)
{
    static ScratchFolder folder("pelora-paint-bench");
    static std::map<int, std::string> pages;
    auto& path = pages[issues];
    if (path.empty())
        path = writeListPage(folder.file("plrlst" + std::to_string(issues) + ".htm"), issues, "/home/reader/archive");
    return path;
}

// Whether the page shown holds all its issues, the last one included, and has loaded.
bool holdsEveryIssue(QWebEngineView& view, int issues)
{
    bool answered = false, complete = false;
    view.page()->runJavaScript("document.readyState == 'complete' && document.querySelectorAll('center').length",
                               [&](const QVariant& value) {
                                   complete = value.toInt() == issues;
                                   answered = true;
                               });
    runUntil([&] { return answered; });
    return complete;
}

// Milliseconds from the call that opens the page to the engine's end of loading it, with every issue in
// the page.
double fullLoadMs(Viewer& viewer, const std::string& page, int issues)
{
    bool loaded = false;
    QObject::connect(viewer.view->page(), &QWebEnginePage::loadFinished, viewer.view,
                     [&](bool) { loaded = viewer.view->url().path().endsWith(".htm"); });
    QElapsedTimer timer;
    timer.start();
    viewer.open(page);
    if (!runUntil([&] { return loaded; }))
        return -1;
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return holdsEveryIssue(*viewer.view, issues) ? ms : -1;
}

using Measurement = std::function<double(Viewer& viewer, const std::string& page, int issues)>;

double firstPaintMs(Viewer& viewer, const std::string& page, int)
{
    const double openedAt = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    viewer.open(page);
    const double paintedAt = firstPaintEpochMs(*viewer.view);
    return paintedAt < 0 ? -1 : paintedAt - openedAt;
}

// Whether the engine knows the scheme through which the program's view serves the page: one registered too
// late is left out, and the view would then run without its settings.
bool servedSchemeKnown(const std::string& page)
{
    const QByteArray scheme = servedUrl(QUrl::fromLocalFile(QString::fromStdString(page))).scheme().toLatin1();
    return QWebEngineUrlScheme::schemeByName(scheme).name() == scheme;
}

void measure(benchmark::State& state, const std::function<Viewer(QWidget* parent)>& makeViewer,
             const Measurement& measurement)
{
    startQtOnce();
    const std::string& page = listPage(static_cast<int>(state.range(0)));
    if (!servedSchemeKnown(page))
        return state.SkipWithError("the view's scheme was registered too late");
    for (auto _ : state) {
        QWidget window;
        window.resize(800, 600);
        window.show();
        Viewer viewer = makeViewer(&window);
        viewer.shown->resize(window.size());
        viewer.shown->show();
        const double ms = measurement(viewer, page, static_cast<int>(state.range(0)));
        if (ms < 0)
            return state.SkipWithError("the page did not show whole in time");
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["page_MiB"] = static_cast<double>(std::filesystem::file_size(page)) / (1024.0 * 1024.0);
}

void BM_FirstPaintInTheView(benchmark::State& state) { measure(state, programView, firstPaintMs); }
void BM_FirstPaintEngineFileReference(benchmark::State& state) { measure(state, bareView, firstPaintMs); }
void BM_FullLoadInTheView(benchmark::State& state) { measure(state, programView, fullLoadMs); }
void BM_FullLoadEngineFileReference(benchmark::State& state) { measure(state, bareView, fullLoadMs); }

void paintArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("issues")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
}

// A full load of 10,000 issues takes minutes in the program's view: one load a size.
void loadArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("issues")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

}  // namespace

BENCHMARK(BM_FirstPaintEngineFileReference)->Apply(paintArguments);
BENCHMARK(BM_FirstPaintInTheView)->Apply(paintArguments);
BENCHMARK(BM_FullLoadEngineFileReference)->Apply(loadArguments);
BENCHMARK(BM_FullLoadInTheView)->Apply(loadArguments);
