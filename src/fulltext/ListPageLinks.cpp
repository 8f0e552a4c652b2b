/*
 * Reads the list page as a small state machine kept between lines: outside a link, inside a tag
 * still open, or inside a link's text. takeLine first finishes a pending tag or takes an issue
 * heading, then moves from anchor to closing tag along the line. Each finished link gets the issue
 * of the last heading read.
 */
#include "fulltext/ListPageLinks.h"

#include <algorithm>
#include <charconv>

#include "fulltext/ArticleCharset.h"
#include "fulltext/HtmlText.h"
#include "platform/files/AsciiCase.h"
#include "platform/files/Cp1251Utf8.h"

namespace {

constexpr size_t npos = std::string_view::npos;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The place of the next "<a" that starts an anchor tag.
size_t findAnchorTag(std::string_view line, size_t from)
{
    // A blank, ">" or the line's end must follow, so "<abbr" is passed over.
    for (size_t at = findIgnoringCase(line, "<a", from); at != npos; at = findIgnoringCase(line, "<a", at + 2))
        if (at + 2 == line.size() || isBlank(line[at + 2]) || line[at + 2] == '>')
            return at;
    return npos;
}

// The value of the tag's href attribute; empty when it has none.
std::string hrefOf(std::string_view tag)
{
    for (size_t at = findIgnoringCase(tag, "href"); at != npos; at = findIgnoringCase(tag, "href", at + 4)) {
        // Only a whole attribute name counts: the "href" in "data-href" has no blank before it.
        if (at == 0 || !isBlank(tag[at - 1]))
            continue;
        size_t value = at + 4;
        while (value < tag.size() && isBlank(tag[value]))
            ++value;
        if (value == tag.size() || tag[value] != '=')
            continue;
        ++value;
        while (value < tag.size() && isBlank(tag[value]))
            ++value;
        if (value < tag.size() && (tag[value] == '"' || tag[value] == '\'')) {
            // Without its closing quote the value runs to the tag's end.
            const size_t end = tag.find(tag[value], value + 1);
            return std::string(tag.substr(value + 1, end == npos ? npos : end - value - 1));
        }
        size_t end = value;
        while (end < tag.size() && !isBlank(tag[end]) && tag[end] != '>')
            ++end;
        return std::string(tag.substr(value, end - value));
    }
    return {};
}

}  // namespace

void ListPageLinks::takeTag(std::string_view tag)
{
    std::string href = hrefOf(tag);
    // An anchor without an address opens no link, so its text is not gathered.
    if (href.empty())
        return;
    inLink_ = true;
    href_ = std::move(href);
    titleHtml_.clear();
}

void ListPageLinks::takeLine(std::string_view line, std::vector<ArticleLink>& out)
{
    if (!pendingTag_.empty()) {
        const size_t end = line.find('>');
        // The line break counts as a blank: "<a" at one line's end and "href=" on the next stay
        // apart, as hrefOf needs.
        pendingTag_ += ' ';
        pendingTag_.append(line.substr(0, end));
        if (end == npos)
            return;
        const std::string tag = std::move(pendingTag_);
        pendingTag_.clear();
        takeTag(tag);
        line.remove_prefix(end + 1);
    } else if (!inLink_ && line.substr(0, headingStart_.size()) == headingStart_) {
        std::string_view number = line.substr(headingStart_.size());
        while (!number.empty() && number.front() == ' ')
            number.remove_prefix(1);
        int32_t issue = 0;
        // A heading whose number cannot be read leaves the former issue in force.
        if (std::from_chars(number.data(), number.data() + number.size(), issue).ec == std::errc())
            issue_ = issue;
        return;
    }
    size_t at = 0;
    while (at <= line.size()) {
        if (inLink_) {
            const size_t close = findIgnoringCase(line, "</a", at);
            titleHtml_.append(line.substr(at, close == npos ? npos : close - at));
            if (close == npos) {
                titleHtml_ += ' ';
                return;
            }
            // The title is converted only when whole, so markup running over lines is seen in one
            // piece.
            out.push_back({issue_, std::move(href_), htmlToText(utf8FromAnsi(titleHtml_))});
            inLink_ = false;
            // Past "</a"; the ">" left over is skipped by the search for the next anchor.
            at = close + 3;
            continue;
        }
        const size_t tag = findAnchorTag(line, at);
        if (tag == npos)
            return;
        const size_t end = line.find('>', tag);
        if (end == npos) {
            pendingTag_.assign(line.substr(tag));
            return;
        }
        takeTag(line.substr(tag, end - tag));
        at = end + 1;
    }
}
