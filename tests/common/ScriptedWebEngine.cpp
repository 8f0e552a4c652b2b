/*
 * Stands in for the HTML view: requests are only written down, and no event follows until the test
 * fires it.
 */
#include "common/ScriptedWebEngine.h"

#include <QWidget>

#include "platform/files/Error.h"

ScriptedWebEngine::ScriptedWebEngine(QWidget* parent) : widget_(new QWidget(parent)) {}

void ScriptedWebEngine::request(const std::string& what)
{
    if (!failNext.empty()) {
        // Cleared before throwing, so just one request fails; the failed one is not added to
        // requests.
        std::string text = failNext;
        failNext.clear();
        throw Error(text);
    }
    requests.push_back(what);
}

void ScriptedWebEngine::navigate(const std::string& address) { request("open " + address); }
void ScriptedWebEngine::goBack() { request("back"); }
void ScriptedWebEngine::goForward() { request("forward"); }

void ScriptedWebEngine::firePageLoad()
{
    fireBeforeNavigate();
    fireNavigateComplete();
    fireDownloadComplete();
}
