#include "EngineViews.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>

#include "ScratchFolder.h"
#include "browser/ServedArchive.h"
#include "platform/web/LocalPages.h"

namespace {
constexpr int kWaitMilliseconds = 600000;
}

// The application ends with the benchmarks (the bench's main deletes it), not in the exit handlers, where
// the engine's teardown crashes. Whichever view a run starts with, the program view's scheme is known
// before the engine starts.
void startQtOnce()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
        if (timer.elapsed() > kWaitMilliseconds)
            return false;
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

QVariant evaluate(QWebEngineView& view, const QString& script)
{
    QVariant result;
    bool answered = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    runUntil([&] { return answered; });
    return result;
}

double firstPaintEpochMs(QWebEngineView& view, const QString& pathEnd)
{
    const QString script = "var p = performance.getEntriesByName('first-contentful-paint')[0];"
                           "p ? performance.timeOrigin + p.startTime : -1";
    // Until the page is committed, the script runs in the page before it.
    runUntil([&] { return view.url().path().endsWith(pathEnd); });
    double at = -1;
    runUntil([&] {
        at = evaluate(view, script).toDouble();
        return at >= 0;
    });
    return at;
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
    return Viewer{view, view,
                  [view](const std::string& page) { view->load(QUrl::fromLocalFile(QString::fromStdString(page))); },
                  nullptr};
}
