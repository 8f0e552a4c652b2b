// Opening an article from the list page by a click, and returning to the list page as "Вернуться в базу"
// does, in the program's view beside a bare engine view on file addresses that follows the same links in
// place. Each step is counted from the click (or the call that opens the list page), once the list page has
// loaded whole, to the new page's first contentful paint; the renderer processes each step starts and the
// reader's own CPU time are counted too. Each repetition is one click in a new view; the medians say.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <regex>
#include <map>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "EngineViews.h"
#include "GeneratedListPage.h"
#include "ScratchFolder.h"

namespace {

constexpr int kIssues = 1000;

// An archive of kIssues issues whose articles are there, with its list page, and for the bare view the same
// page with links that name no frame, which the engine follows in place.
struct Archive {
    ScratchFolder folder{"pelora-article-bench"};
    std::string listPage = folder.file("plrlst.htm");
    std::string bareListPage = folder.file("bare.htm");

    Archive()
    {
        writeListPage(listPage, kIssues, folder.file("issues"));
        std::ifstream in(listPage, std::ios::binary);
        std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(bareListPage, std::ios::binary) << std::regex_replace(page, std::regex(" target=\"main\""), "");
        const std::string pub = folder.file("issues/pelora1/pub");
        std::filesystem::create_directories(pub);
        std::string text;
        for (int line = 0; line < 200; ++line)
            text += "<p>Строка статьи " + std::to_string(line) + "</p>\r\n";
        for (int article = 0; article < kArticlesPerIssue; ++article)
            std::ofstream(pub + "/a" + std::to_string(article) + ".htm", std::ios::binary)
                << "<html><body>" << text << "</body></html>\r\n";
    }
};

const Archive& archive()
{
    static const Archive made;
    return made;
}

// The processes under this one: the engine's page processes are forked from its zygote, whose command line
// they keep, so that the processes that start while the engine runs are its renderers.
std::set<int> processesUnderThisOne()
{
    std::map<int, int> parents;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end while it is looked at.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        // The parent is the second field after the name, which ends at the last bracket.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        char state = 0;
        int parent = 0;
        if (fields >> state >> parent)
            parents[std::stoi(name)] = parent;
    }
    std::set<int> found{getpid()};
    for (bool more = true; more;) {
        more = false;
        for (const auto& [pid, parent] : parents)
            if (found.count(parent) && found.insert(pid).second)
                more = true;
    }
    found.erase(getpid());
    return found;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A press and release of the left button on the page's first link, as the reader's click.
void clickFirstLink(QWebEngineView& view)
{
    const QVariantList box = evaluate(view, "var r = document.links[0].getBoundingClientRect();"
                                            "[r.left + r.width / 2, r.top + r.height / 2]")
                                 .toList();
    QWidget* page = view.focusProxy();
    const QPointF at(box.value(0).toDouble(), box.value(1).toDouble());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, page->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &event);
    }
}

enum class Step { open, back };

struct StepCost {
    double ms = -1, cpuMs = 0;
    size_t renderersStarted = 0;
};

// One step, timed from start to the first paint of the page whose path ends so.
StepCost measureStep(QWebEngineView& view, const std::function<void()>& start, const QString& pathEnd)
{
    const std::set<int> before = processesUnderThisOne();
    const double cpuBefore = cpuMs();
    const double startedAt = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    start();
    const double paintedAt = firstPaintEpochMs(view, pathEnd);
    StepCost cost;
    if (paintedAt < 0)
        return cost;
    cost.ms = paintedAt - startedAt;
    cost.cpuMs = cpuMs() - cpuBefore;
    for (int pid : processesUnderThisOne())
        cost.renderersStarted += before.count(pid) == 0 ? 1 : 0;
    return cost;
}

void measure(benchmark::State& state, const std::function<Viewer(QWidget* parent)>& makeViewer,
             const std::string& listPage, Step step)
{
    startQtOnce();
    const QString listName = QString::fromStdString(std::filesystem::path(listPage).filename().string());
    double cpu = 0, renderers = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(800, 600);
        window.show();
        Viewer viewer = makeViewer(&window);
        viewer.shown->resize(window.size());
        viewer.shown->show();
        QWebEngineView& view = *viewer.view;
        viewer.open(listPage);
        if (firstPaintEpochMs(view, listName) < 0)
            return state.SkipWithError("the list page did not show");
        // The bare view parses its page whole long after the first paint: the click waits for either.
        if (!runUntil([&] { return evaluate(view, "document.readyState").toString() == QLatin1String("complete"); }))
            return state.SkipWithError("the list page did not load");
        StepCost cost = measureStep(view, [&] { clickFirstLink(view); }, QStringLiteral("/a0.htm"));
        if (step == Step::back && cost.ms >= 0)
            cost = measureStep(view, [&] { viewer.open(listPage); }, listName);
        if (cost.ms < 0)
            return state.SkipWithError("the page did not show in time");
        state.SetIterationTime(cost.ms / 1000.0);
        cpu += cost.cpuMs;
        renderers += static_cast<double>(cost.renderersStarted);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["renderers_started"] = benchmark::Counter(renderers, benchmark::Counter::kAvgIterations);
}

void BM_ArticleOpenInTheView(benchmark::State& state) { measure(state, programView, archive().listPage, Step::open); }
void BM_ArticleOpenEngineFileReference(benchmark::State& state)
{
    measure(state, bareView, archive().bareListPage, Step::open);
}
void BM_ListReturnInTheView(benchmark::State& state) { measure(state, programView, archive().listPage, Step::back); }
void BM_ListReturnEngineFileReference(benchmark::State& state)
{
    measure(state, bareView, archive().bareListPage, Step::back);
}

void stepArguments(benchmark::internal::Benchmark* bench)
{
    bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(45)->ReportAggregatesOnly();
}

}  // namespace

BENCHMARK(BM_ArticleOpenEngineFileReference)->Apply(stepArguments);
BENCHMARK(BM_ArticleOpenInTheView)->Apply(stepArguments);
BENCHMARK(BM_ListReturnEngineFileReference)->Apply(stepArguments);
BENCHMARK(BM_ListReturnInTheView)->Apply(stepArguments);
