#include "platform/web/ProgramPageTarget.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// In a world of the program's own, apart from the page's scripts. The name goes with the page, so that the
// next one, an issue's frameset, finds its own frame by it.
const char* const kNameTheTopWindow = R"(
(() => {
  if (location.protocol !== 'pelora-file:' || location.host !== 'program') return;
  const named = () => { window.name = 'main'; };
  named();
  addEventListener('DOMContentLoaded', () => {
    if (document.querySelector('frame[name="main"], iframe[name="main"]')) window.name = '';
  });
  addEventListener('pagehide', () => { window.name = ''; });
  addEventListener('pageshow', (event) => { if (event.persisted) named(); });
})()
)";

}  // namespace

void nameProgramPagesMain(QWebEnginePage& page)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("programPageTarget"));
    script.setSourceCode(QString::fromUtf8(kNameTheTopWindow));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    page.scripts().insert(script);
}
