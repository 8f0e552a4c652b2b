#include "platform/web/PageMarks.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "platform/web/LocalPages.h"

namespace {

// Keeps the text nodes of the page and of its frames that a reader sees, in their order, in the script's
// own world, and answers their texts.
const char* const kCollect = R"(
(() => {
  const hidden = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEXTAREA', 'TITLE']);
  const nodes = [];
  const collect = (doc) => {
    if (!doc || !doc.body) return;
    const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode())
      if (!hidden.has(node.parentNode.nodeName)) nodes.push(node);
    for (const frame of doc.querySelectorAll('frame, iframe')) {
      try { collect(frame.contentDocument); } catch (e) {}
    }
  };
  collect(document);
  const texts = nodes.map((node) => node.data);
  window.peloraMarks = {nodes, texts, marks: [], current: -1};
  return texts;
})()
)";

// Wraps the words given as [node, from, to] (UTF-16 offsets) in <mark>, in the nodes that the page has not
// changed since; answers how many there are.
const char* const kMark = R"(
((words) => {
  const state = window.peloraMarks;
  if (!state) return 0;
  const unchanged = state.nodes.map((node, i) => node.parentNode && node.data === state.texts[i]);
  for (let i = words.length - 1; i >= 0; --i) {
    const [index, from, to] = words[i];
    if (!unchanged[index]) continue;
    const word = state.nodes[index].splitText(from);
    word.splitText(to - from);
    const mark = word.ownerDocument.createElement('mark');
    word.parentNode.replaceChild(mark, word);
    mark.appendChild(word);
    state.marks.unshift(mark);
  }
  return state.marks.length;
})(%1)
)";

// Shows the next mark, or the one before, as the find bar shows its current match.
const char* const kStep = R"(
((backward) => {
  const state = window.peloraMarks;
  if (!state || !state.marks.length) return 0;
  const count = state.marks.length;
  if (state.current >= 0) state.marks[state.current].style.removeProperty('background-color');
  state.current = backward ? (state.current <= 0 ? count - 1 : state.current - 1) : (state.current + 1) % count;
  const mark = state.marks[state.current];
  mark.style.setProperty('background-color', '#ff9632', 'important');
  mark.scrollIntoView({block: 'center'});
  return state.current + 1;
})(%1)
)";

QString localPath(const QUrl& url) { return QDir::cleanPath(fileUrl(url).toLocalFile()); }

// The marker's byte ranges of a UTF-8 text as the page counts its characters: in UTF-16 units.
QJsonArray wordsOfNode(int node, const QString& text, const WordMarker& marker)
{
    const QByteArray bytes = text.toUtf8();
    QJsonArray words;
    size_t byte = 0;
    qsizetype unit = 0;
    const auto unitAt = [&](size_t to) {
        unit += QString::fromUtf8(bytes.constData() + byte, static_cast<qsizetype>(to - byte)).size();
        byte = to;
        return unit;
    };
    for (const auto& [from, to] : marker(bytes.toStdString())) {
        const qsizetype start = unitAt(from);
        words.append(QJsonArray{node, start, unitAt(to)});
    }
    return words;
}

}  // namespace

PageMarks::PageMarks(QWebEnginePage& page) : QObject(&page), page_(page) {}

void PageMarks::markLinkedPages(const QUrl& fromPage, WordMarker marker)
{
    fromPage_ = localPath(fromPage);
    marker_ = std::move(marker);
}

// A link the engine refuses is asked for again under its own origin: that request is still the link's.
void PageMarks::navigationRequested(const QUrl& url, bool linkClicked)
{
    ++generation_;
    marks_ = 0;
    const QString target = localPath(url);
    if (linkClicked && marker_ && localPath(page_.url()) == fromPage_ && target != fromPage_) followed_ = target;
    else if (target != followed_) followed_.clear();
}

void PageMarks::pageLoaded()
{
    if (followed_.isEmpty() || localPath(page_.url()) != followed_) return;
    followed_.clear();
    QPointer<PageMarks> self(this);
    page_.runJavaScript(QString::fromUtf8(kCollect), QWebEngineScript::ApplicationWorld,
                        [self, generation = generation_](const QVariant& texts) {
                            if (self) self->mark(texts, generation);
                        });
}

void PageMarks::mark(const QVariant& texts, unsigned generation)
{
    if (generation != generation_) return;
    QJsonArray words;
    const QVariantList nodes = texts.toList();
    for (int node = 0; node < nodes.size(); ++node)
        for (const QJsonValue& word : wordsOfNode(node, nodes[node].toString(), marker_)) words.append(word);
    if (words.isEmpty()) return;
    const QString script = QString::fromUtf8(kMark).arg(QString::fromUtf8(QJsonDocument(words).toJson(QJsonDocument::Compact)));
    QPointer<PageMarks> self(this);
    page_.runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, generation](const QVariant& count) {
        if (self && generation == self->generation_) self->marks_ = count.toInt();
    });
}

bool PageMarks::step(bool backward)
{
    if (marks_ == 0) return false;
    page_.runJavaScript(QString::fromUtf8(kStep).arg(backward ? "true" : "false"), QWebEngineScript::ApplicationWorld);
    return true;
}
