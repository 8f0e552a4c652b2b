#include "platform/web/PageMarks.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>

#include "platform/web/LocalPages.h"

namespace {

// Keeps the text nodes of the page and of its frames that a reader sees, in their order, in the script's
// own world, and answers each one's text and whether it runs on from the one before: only inline elements
// lie between them, so that a word set in two styles is one word.
const char* const kCollect = R"(
(() => {
  const hidden = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEXTAREA', 'TITLE']);
  const replaced = new Set(['BR', 'IMG', 'INPUT', 'SELECT', 'BUTTON', 'IFRAME', 'FRAME', 'OBJECT', 'EMBED', 'HR']);
  const separates = (element) =>
    replaced.has(element.nodeName) || element.ownerDocument.defaultView.getComputedStyle(element).display !== 'inline';
  const nodes = [], texts = [];
  const collect = (doc) => {
    if (!doc || !doc.body) return;
    const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT,
      (node) => hidden.has(node.nodeName) ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT);
    let previous = null, broken = true;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.nodeType === Node.ELEMENT_NODE) {
        broken = broken || separates(node);
        continue;
      }
      for (let left = previous && previous.parentNode; left && !left.contains(node); left = left.parentNode)
        broken = broken || separates(left);
      nodes.push(node);
      texts.push([node.data, !broken]);
      previous = node;
      broken = false;
    }
    for (const frame of doc.querySelectorAll('frame, iframe')) {
      try { collect(frame.contentDocument); } catch (e) {}
    }
  };
  collect(document);
  window.peloraMarks = {nodes, texts: texts.map(([text]) => text), marks: [], current: -1};
  return texts;
})()
)";

// Wraps the pieces of words given as [node, from, to, word] (UTF-16 offsets) in <mark>, in the nodes that
// the page has not changed since; answers how many words there are.
const char* const kMark = R"(
((pieces) => {
  const state = window.peloraMarks;
  if (!state) return 0;
  const unchanged = state.nodes.map((node, i) => node.parentNode && node.data === state.texts[i]);
  const words = [];
  for (let i = pieces.length - 1; i >= 0; --i) {
    const [index, from, to, word] = pieces[i];
    if (!unchanged[index]) continue;
    const piece = state.nodes[index].splitText(from);
    piece.splitText(to - from);
    const mark = piece.ownerDocument.createElement('mark');
    piece.parentNode.replaceChild(mark, piece);
    mark.appendChild(piece);
    (words[word] = words[word] || []).unshift(mark);
  }
  state.marks = words.filter((marks) => marks);
  return state.marks.length;
})(%1)
)";

// Shows the next marked word, or the one before, as the find bar shows its current match.
const char* const kStep = R"(
((backward) => {
  const state = window.peloraMarks;
  if (!state || !state.marks.length) return 0;
  const count = state.marks.length;
  if (state.current >= 0)
    for (const mark of state.marks[state.current]) mark.style.removeProperty('background-color');
  state.current = backward ? (state.current <= 0 ? count - 1 : state.current - 1) : (state.current + 1) % count;
  for (const mark of state.marks[state.current]) mark.style.setProperty('background-color', '#ff9632', 'important');
  state.marks[state.current][0].scrollIntoView({block: 'center'});
  return state.current + 1;
})(%1)
)";

QString localPath(const QUrl& url) { return QDir::cleanPath(fileUrl(url).toLocalFile()); }

// The marker's words in the text nodes that run on from one another, the first from first: [node, from,
// to, word] with the offsets in UTF-16 units, as the page counts characters, a piece for each node that a
// word lies in. Answers the node after them.
int markRun(const QVariantList& nodes, int first, const WordMarker& marker, int& word, QJsonArray& pieces)
{
    std::vector<QByteArray> bytes;
    std::vector<size_t> starts;  // of each node's bytes in the run's text, and the text's end
    std::string text;
    for (int node = first; node < nodes.size() && (node == first || nodes[node].toList().value(1).toBool()); ++node) {
        bytes.push_back(nodes[node].toList().value(0).toString().toUtf8());
        starts.push_back(text.size());
        text += bytes.back().toStdString();
    }
    starts.push_back(text.size());
    // Where the count of UTF-16 units has got to in the node it is in; the words come in order.
    size_t node = 0, byte = 0;
    qsizetype unit = 0;
    const auto unitAt = [&](size_t in, size_t at) {
        if (in != node)
            node = in, byte = 0, unit = 0;
        unit += QString::fromUtf8(bytes[in].constData() + byte, static_cast<qsizetype>(at - byte)).size();
        byte = at;
        return unit;
    };
    size_t in = 0;
    for (const auto& [from, to] : marker(text)) {
        while (starts[in + 1] <= from)
            ++in;
        for (size_t part = in; part < bytes.size() && starts[part] < to; ++part) {
            const size_t start = std::max(from, starts[part]) - starts[part];
            const size_t end = std::min(to, starts[part + 1]) - starts[part];
            if (start == end)
                continue;  // an empty node
            const qsizetype startUnit = unitAt(part, start);
            pieces.append(QJsonArray{first + static_cast<int>(part), startUnit, unitAt(part, end), word});
        }
        ++word;
    }
    return first + static_cast<int>(bytes.size());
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
    marked_ = false;
    const QString target = localPath(url);
    if (linkClicked && marker_ && localPath(page_.url()) == fromPage_ && target != fromPage_)
        followed_ = target;
    else if (target != followed_)
        followed_.clear();
}

void PageMarks::pageLoaded()
{
    if (followed_.isEmpty() || localPath(page_.url()) != followed_)
        return;
    followed_.clear();
    QPointer<PageMarks> self(this);
    page_.runJavaScript(QString::fromUtf8(kCollect), QWebEngineScript::ApplicationWorld,
                        [self, generation = generation_](const QVariant& texts) {
                            if (self)
                                self->mark(texts, generation);
                        });
}

void PageMarks::mark(const QVariant& texts, unsigned generation)
{
    if (generation != generation_)
        return;
    QJsonArray pieces;
    const QVariantList nodes = texts.toList();
    int word = 0;
    for (int node = 0; node < nodes.size();)
        node = markRun(nodes, node, marker_, word, pieces);
    if (pieces.isEmpty())
        return;
    const QString script = QString::fromUtf8(kMark).arg(
        QString::fromUtf8(QJsonDocument(pieces).toJson(QJsonDocument::Compact)));
    // The page's scripts run in turn: F3 may step as soon as this one is on its way.
    marked_ = true;
    QPointer<PageMarks> self(this);
    page_.runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, generation](const QVariant& count) {
        if (self && generation == self->generation_ && count.toInt() == 0)
            self->marked_ = false;
    });
}

bool PageMarks::step(bool backward)
{
    if (!marked_)
        return false;
    page_.runJavaScript(QString::fromUtf8(kStep).arg(backward ? "true" : "false"), QWebEngineScript::ApplicationWorld);
    return true;
}
