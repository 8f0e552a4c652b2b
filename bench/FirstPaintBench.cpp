// The first paint of a large list page in the program's HTML view, which serves the disk's pages itself,
// beside a bare engine view that reads the same file through its own file handling. The first paint is the
// page's first contentful paint, counted from the call that opens the page; the engine goes on loading the
// rest of the page long after it (minutes for 10,000 issues), which is not waited for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "GeneratedText.h"
#include "ScratchFolder.h"
#include "archive/ListPage.h"
#include "platform/Application.h"
#include "platform/files/TextFile.h"
#include "platform/web/WebBrowser.h"

namespace {

constexpr int kArticlesPerIssue = 28;
constexpr int kWaitMilliseconds = 600000;

void startQtOnce()
{
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        TApplication::prepareProcess();
        static int argc = 1;
        static char name[] = "pelora_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QApplication>(argc, argv);
    }();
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

void measure(benchmark::State& state, const std::function<Viewer(QWidget* parent)>& makeViewer)
{
    startQtOnce();
    const std::string& page = listPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QWidget window;
        window.resize(800, 600);
        window.show();
        Viewer viewer = makeViewer(&window);
        viewer.view->resize(window.size());
        viewer.view->show();
        const double openedAt = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
        viewer.open(page);
        const double paintedAt = firstPaintEpochMs(*viewer.view);
        if (paintedAt < 0) return state.SkipWithError("no first paint recorded");
        state.SetIterationTime((paintedAt - openedAt) / 1000.0);
    }
    state.counters["page_MiB"] = static_cast<double>(std::filesystem::file_size(page)) / (1024.0 * 1024.0);
}

void BM_FirstPaintInTheView(benchmark::State& state)
{
    measure(state, [](QWidget* parent) {
        std::unique_ptr<WebEngine> engine = createQtWebEngine(parent);
        WebEngine* opener = engine.get();
        return Viewer{engine->widget()->findChild<QWebEngineView*>(),
                      [opener](const std::string& page) { opener->navigate(page); },
                      std::move(engine)};
    });
}

void BM_FirstPaintEngineFileReference(benchmark::State& state)
{
    measure(state, [](QWidget* parent) {
        auto* view = new QWebEngineView(parent);
        return Viewer{view,
                      [view](const std::string& page) { view->load(QUrl::fromLocalFile(QString::fromStdString(page))); },
                      nullptr};
    });
}

void paintArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("issues")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
}

}  // namespace

BENCHMARK(BM_FirstPaintEngineFileReference)->Apply(paintArguments);
BENCHMARK(BM_FirstPaintInTheView)->Apply(paintArguments);
