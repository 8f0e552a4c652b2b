// The first paint and the full load of a large list page in the program's HTML view, which serves the
// disk's pages itself, beside a bare engine view that reads the same file through its own file handling.
// The first paint is the page's first contentful paint, counted from the call that opens the page; the full
// load ends when the engine reports the page loaded (minutes for 10,000 issues).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "GeneratedText.h"
#include "ScratchFolder.h"
#include "archive/rules/ListPage.h"
#include "platform/toolkit/Application.h"
#include "platform/files/TextFile.h"
#include "browser/ServedArchive.h"
#include "platform/web/LocalPages.h"
#include "platform/web/WebBrowser.h"

namespace {

constexpr int kArticlesPerIssue = 28;
constexpr int kWaitMilliseconds = 600000;

// The application ends with the benchmarks (the bench's main deletes it), not in the exit handlers, where
// the engine's teardown crashes. Whichever view a run starts with, the program view's scheme is known
// before the engine starts.
void startQtOnce()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareViewProcess();
    static int argc = 1;
    static char name[] = "pelora_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kWaitMilliseconds) return false;
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

// A list page as the import writes it, of issues with generated article titles, made once per size.
const std::string& listPage(int issues)
{
    static ScratchFolder folder("pelora-paint-bench");
    static std::map<int, std::string> pages;
    auto& path = pages[issues];
    if (!path.empty()) return path;
    path = folder.file("plrlst" + std::to_string(issues) + ".htm");
    FileReplacer out(path, FileReplacer::Sync::unsynced);
    for (std::string_view header : listPageHeaderLines()) out.writeLine(header);
    GeneratedText text(18);
    for (int number = 1; number <= issues; ++number) {
        out.writeLine(issueHeading(number));
        for (int article = 0; article < kArticlesPerIssue; ++article)
            out.writeLine("<a href=\"/home/reader/archive/pelora" + std::to_string(number) + "/pub/a" +
                          std::to_string(article) + ".htm\" target=\"main\"><font size=+0>" + text.words(3, 9) +
                          "</font></a> <br>");
        out.writeLine(std::string(kBlockEndLine));
        out.writeLine(std::string(kBlockEndLine));
    }
    out.commit();
    return path;
}

// What one way of showing a page gives the measurement: the engine view, and opening the page in it.
struct Viewer {
    // The widget that shows the page (the view, or the view control around it) and the engine view in it.
    QWidget* shown;
    QWebEngineView* view;
    std::function<void(const std::string& page)> open;
    std::unique_ptr<WebEngine> engine;
};

// The page's first contentful paint as milliseconds since the epoch, once the engine has recorded it.
double firstPaintEpochMs(QWebEngineView& view)
{
    double at = -1;
    const QString script = "var p = performance.getEntriesByName('first-contentful-paint')[0];"
                           "p ? performance.timeOrigin + p.startTime : -1";
    // Until the page is committed, the script runs in the page before it.
    runUntil([&] { return view.url().path().endsWith(".htm"); });
    runUntil([&] {
        bool answered = false;
        view.page()->runJavaScript(script, [&](const QVariant& value) {
            at = value.toDouble();
            answered = true;
        });
        runUntil([&] { return answered; });
        return at >= 0;
    });
    return at;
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
    QObject::connect(viewer.view->page(), &QWebEnginePage::loadFinished, viewer.view, [&](bool) {
        loaded = viewer.view->url().path().endsWith(".htm");
    });
    QElapsedTimer timer;
    timer.start();
    viewer.open(page);
    if (!runUntil([&] { return loaded; })) return -1;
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
    if (!servedSchemeKnown(page)) return state.SkipWithError("the view's scheme was registered too late");
    for (auto _ : state) {
        QWidget window;
        window.resize(800, 600);
        window.show();
        Viewer viewer = makeViewer(&window);
        viewer.shown->resize(window.size());
        viewer.shown->show();
        const double ms = measurement(viewer, page, static_cast<int>(state.range(0)));
        if (ms < 0) return state.SkipWithError("the page did not show whole in time");
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["page_MiB"] = static_cast<double>(std::filesystem::file_size(page)) / (1024.0 * 1024.0);
}

Viewer programView(QWidget* parent)
{
    // The view keeps its places and history in a configuration folder of the benchmark's own.
    static const ScratchFolder configuration("pelora-bench-config");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configuration.file("config")));
    std::unique_ptr<WebEngine> engine = createQtWebEngine(parent);
    WebEngine* opener = engine.get();
    return Viewer{engine->widget(), engine->widget()->findChild<QWebEngineView*>(),
                  [opener](const std::string& page) {
                      // Served as the program serves its list page, the roots of its links read from it.
                      static Configuration configuration;
                      configuration = {page, std::filesystem::path(page).parent_path().string()};
                      setServedFolders([]() -> const ServedFolders& { return servedArchive(configuration); });
                      opener->navigate(page);
                  },
                  std::move(engine)};
}

Viewer bareView(QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    return Viewer{view, view, [view](const std::string& page) { view->load(QUrl::fromLocalFile(QString::fromStdString(page))); },
                  nullptr};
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
