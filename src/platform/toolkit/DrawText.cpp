/*
 * Breaks text into positioned lines and paints them, with tab stops, accelerator underlines, word
 * breaks and ellipses. Prefixes come out of the whole text first, then it is split at line breaks,
 * then at words, and last each line is measured, shortened if need be and aligned. Underlined
 * positions are indices into the line's text, so a step that cuts or joins text has to move them.
 * Painting walks the finished lines with the same measuring code, so both need the same font and
 * tab flag.
 */
#include "platform/toolkit/DrawText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

const QString ellipsis = QStringLiteral("...");

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Text widths with tabs expanded to stops every eight average character widths, as the classic platform does.
class Measure {
public:
    // A tab width of 0 leaves tabs as ordinary characters. With expansion it is at least 1,
    // because it serves as a divisor.
    Measure(const QFontMetrics& metrics, bool expandTabs)
        : metrics_(metrics), tabWidth_(expandTabs ? std::max(1, 8 * metrics.averageCharWidth()) : 0)
    {
    }

    int width(const QString& s, int from, int to) const
    {
        int x = 0;
        forEachSegment(s, from, to, [&](int start, int end, int left) { x = left + advance(s, start, end); });
        return x;
    }
    int width(const QString& s) const { return width(s, 0, static_cast<int>(s.size())); }

    // Calls f(start, end, left) for each run of characters between tabs, with its offset from the line start.
    template <class F>
    void forEachSegment(const QString& s, int from, int to, F f) const
    {
        int x = 0, start = from;
        for (int i = from; i <= to; ++i) {
            if (i < to && !(tabWidth_ && s[i] == u'\t'))
                continue;
            f(start, i, x);
            x += advance(s, start, i);
            // A tab moves on even from exactly on a stop: with a tab width of 48, 12 goes to 48
            // and 48 to 96. Without expansion no segment ends early, so a division by 0 is not
            // reached.
            if (i < to)
                x = (x / tabWidth_ + 1) * tabWidth_;
            start = i + 1;
        }
    }

private:
    int advance(const QString& s, int start, int end) const
    {
        return end > start ? metrics_.horizontalAdvance(s.mid(start, end - start)) : 0;
    }
    const QFontMetrics& metrics_;
    int tabWidth_;
};

// "&&" is one "&", "&x" shows x underlined, a lone "&" at the end is left out.
TextLine stripPrefixes(const QString& text)
{
    TextLine line;
    line.text.reserve(text.size());
    const QStringView all(text);
    // "A&&B &Cd" becomes "A&B Cd" with index 4 underlined. Both characters of a pair are consumed,
    // so the second "&" of "&&" starts no prefix.
    for (qsizetype from = 0;;) {
        const qsizetype prefix = text.indexOf(u'&', from);
        if (prefix < 0) {
            line.text += all.mid(from);
            break;
        }
        line.text += all.mid(from, prefix - from);
        if (prefix + 1 == text.size())
            break;
        if (text[prefix + 1] != u'&')
            line.underlined.push_back(static_cast<int>(line.text.size()));
        line.text += text[prefix + 1];
        from = prefix + 2;
    }
    return line;
}

// The part [from, to) of a line, its underlined indices moved along.
TextLine part(const TextLine& line, int from, int to)
{
    TextLine result;
    result.text = line.text.mid(from, to - from);
    for (int i : line.underlined)
        if (i >= from && i < to)
            result.underlined.push_back(i - from);
    return result;
}

// A line ends at CR LF, LF or CR.
std::vector<TextLine> splitAtLineBreaks(const TextLine& all)
{
    std::vector<TextLine> lines;
    const QString& s = all.text;
    int start = 0;
    // Empty text gives one empty line, and a break at the end of the text gives an empty line
    // after it.
    for (int i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != u'\n' && s[i] != u'\r')
            continue;
        lines.push_back(part(all, start, i));
        if (i + 1 < s.size() && s[i] == u'\r' && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// Greedy breaks between words: a word that does not fit starts the next line, the blanks at a break are
// dropped, and a word longer than the line stands alone.
std::vector<TextLine> wordBreak(const Measure& measure, const TextLine& line, int limit)
{
    const QString& s = line.text;
    const int n = static_cast<int>(s.size());
    if (n == 0)
        return {line};
    std::vector<TextLine> lines;
    int start = 0;
    while (start < n) {
        int end = start, next = n, i = start;
        for (bool first = true; i < n; first = false) {
            int wordEnd = i;
            // Blanks at the start of the text line count as part of its first word, which keeps an
            // indent; after a break the new line already starts at a word.
            if (first)
                while (wordEnd < n && isBlank(s[wordEnd]))
                    ++wordEnd;
            while (wordEnd < n && !isBlank(s[wordEnd]))
                ++wordEnd;
            // The first word is taken unchecked, so each round advances whatever the limit. The
            // width is measured from the line start because tab stops depend on it.
            if (!first && measure.width(s, start, wordEnd) > limit) {
                next = i;
                break;
            }
            end = wordEnd;
            i = wordEnd;
            while (i < n && isBlank(s[i]))
                ++i;
        }
        lines.push_back(part(line, start, end));
        start = next;
    }
    return lines;
}

// The largest count in [0, most] for which fits(count) holds, given that fits falls from true to false; -1 when none.
template <class F>
int largestFitting(int most, F fits)
{
    // With most 10 and 3 the largest that fits, the tries are 5, 2, 3 and 4, and best ends at 3.
    // If not even 0 fits, -1 remains, which tells the callers that the fixed part alone is too
    // wide.
    int low = 0, high = most, best = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (fits(mid)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

// Keeps [0, keep) of the line, then "...", then the part from tailStart to tailEnd.
TextLine elided(const TextLine& line, int keep, int tailStart, int tailEnd)
{
    TextLine result = part(line, 0, keep);
    result.text += ellipsis;
    TextLine tail = part(line, tailStart, tailEnd);
    for (int i : tail.underlined)
        result.underlined.push_back(static_cast<int>(result.text.size()) + i);
    result.text += tail.text;
    return result;
}

// Finds the longest start that still fits with the dots behind it. When the limit is too narrow
// for the dots alone, the line becomes just the dots.
TextLine endEllipsis(const Measure& measure, const TextLine& line, int limit)
{
    const int keep = largestFitting(static_cast<int>(line.text.size()),
                                    [&](int k) { return measure.width(line.text.left(k) + ellipsis) <= limit; });
    return elided(line, std::max(keep, 0), 0, 0);
}

// Shortened in the middle, keeping as much as possible of the text from its last backslash on.
TextLine pathEllipsis(const Measure& measure, const TextLine& line, int limit)
{
    const QString& s = line.text;
    const int slash = static_cast<int>(s.lastIndexOf(u'\\'));
    if (slash < 0)
        return endEllipsis(measure, line, limit);
    const int n = static_cast<int>(s.size());
    // For C:\dir\file.txt the tail is \file.txt, and the cut falls in the 6 characters before it:
    // keeping 3 gives C:\...\file.txt.
    const QString tail = s.mid(slash);
    const int keep = largestFitting(slash, [&](int k) { return measure.width(s.left(k) + ellipsis + tail) <= limit; });
    if (keep >= 0)
        return elided(line, keep, slash, n);
    const int tailKept = largestFitting(n - slash,
                                        [&](int m) { return measure.width(ellipsis + tail.left(m)) <= limit; });
    return elided(line, 0, slash, slash + std::max(tailKept, 0));
}

}  // namespace

LineMetrics lineMetrics(const QFont& font)
{
    // Rounding each part up can make the cell taller than the rounded sum: 11.2 and 2.5 give an
    // ascent of 12 and a height of 15, not 14.
    const QFontMetricsF metrics(font);
    const int ascent = static_cast<int>(std::ceil(metrics.ascent()));
    return {ascent, ascent + static_cast<int>(std::ceil(metrics.descent()))};
}

std::vector<TextLine> layoutText(const QFont& font, const QString& text, const QRect& rect, DrawTextFlags flags)
{
    const QFontMetrics metrics(font);
    const Measure measure(metrics, flags & DT_EXPANDTABS);
    // Prefixes go before anything is measured, so that a hidden "&" takes no width in breaks and
    // ellipses.
    const TextLine all = (flags & DT_NOPREFIX) ? TextLine{text, {}, 0, 0} : stripPrefixes(text);
    std::vector<TextLine> lines;
    for (TextLine& line : splitAtLineBreaks(all)) {
        if (!(flags & DT_WORDBREAK)) {
            lines.push_back(std::move(line));
            continue;
        }
        for (TextLine& broken : wordBreak(measure, line, rect.width()))
            lines.push_back(std::move(broken));
    }
    if (flags & DT_EDITCONTROL) {
        // A height of 50 with cells of 15 keeps 3 lines. The max calls keep the divisor above 0
        // and stop a negative height from becoming a huge unsigned count.
        const size_t whole = static_cast<size_t>(std::max(0, rect.height() / std::max(1, lineMetrics(font).height)));
        if (lines.size() > whole)
            lines.resize(whole);
    }
    for (TextLine& line : lines) {
        line.width = measure.width(line.text);
        if (line.width > rect.width() && (flags & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS))) {
            line = (flags & DT_PATH_ELLIPSIS) ? pathEllipsis(measure, line, rect.width())
                                              : endEllipsis(measure, line, rect.width());
            // The shortened line is a new TextLine whose width is still 0, and the alignment below
            // needs the real one.
            line.width = measure.width(line.text);
        }
        // QRect::right() is the last column inside, hence the + 1: left 10, width 100 and a line
        // of 30 give 110 - 30 = 80. Right wins when both alignment flags are set.
        if (flags & DT_RIGHT)
            line.left = rect.right() + 1 - line.width;
        else if (flags & DT_CENTER)
            line.left = rect.left() + (rect.width() - line.width) / 2;
        else
            line.left = rect.left();
    }
    return lines;
}

void DrawText(QPainter& painter, const QString& text, const QRect& rect, DrawTextFlags flags)
{
    const QFontMetrics metrics(painter.font());
    const LineMetrics cell = lineMetrics(painter.font());
    const Measure measure(metrics, flags & DT_EXPANDTABS);
    const std::vector<TextLine> lines = layoutText(painter.font(), text, rect, flags);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // fillRect does not use the pen, so the underlines need its colour passed.
    const QColor colour = painter.pen().color();
    int top = rect.top();
    for (const TextLine& line : lines) {
        const int baseline = top + cell.ascent;
        const int count = static_cast<int>(line.text.size());
        measure.forEachSegment(line.text, 0, count, [&](int start, int end, int left) {
            if (end > start)
                painter.drawText(QPoint(line.left + left, baseline), line.text.mid(start, end - start));
        });
        for (int i : line.underlined) {
            // Both edges are measured from the line start, so the underline lands correctly behind
            // tabs too.
            const int x = line.left + measure.width(line.text, 0, i);
            const int w = measure.width(line.text, 0, i + 1) - (x - line.left);
            painter.fillRect(QRect(x, baseline + metrics.underlinePos(), w, std::max(1, metrics.lineWidth())), colour);
        }
        top += cell.height;
    }
    painter.restore();
}

QSize textExtent(const QFont& font, const QString& text, int width, DrawTextFlags flags)
{
    // Only these flags affect breaks and widths here. Without DT_EDITCONTROL no line is left out,
    // so the rectangle's height has no effect; without DT_WORDBREAK its width has none either.
    const DrawTextFlags layoutFlags = flags & (DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
    const std::vector<TextLine> lines = layoutText(font, text, QRect(0, 0, width, 0x7FFF), layoutFlags);
    int widest = 0;
    for (const TextLine& line : lines)
        widest = std::max(widest, line.width);
    return QSize(widest, static_cast<int>(lines.size()) * lineMetrics(font).height);
}

QString shownText(const QString& text, DrawTextFlags flags)
{
    return (flags & DT_NOPREFIX) ? text : stripPrefixes(text).text;
}
