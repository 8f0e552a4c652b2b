/*
 * Turns lists of page entries into the lines of two HTML pages and of a tab-separated history, and
 * reads the bookmarks page and the history back. Entries hold UTF-8; on the pages their text
 * passes through htmlText, which leaves no bare quote or angle bracket in it. readEntry relies on
 * that and on the exact markup entryLine writes, so the two must change together. The history page
 * is only written: what is read back of the history is its tab-separated form, which is neither
 * escaped nor converted.
 */
#include "memory/PageList.h"

#include <charconv>
#include <ctime>
#include <unordered_set>

#include "platform/files/Cp1251Utf8.h"

namespace {

constexpr std::string_view kFileScheme = "file://";
const char* const kMonths[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                               "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

std::string ansi(std::string_view utf8)
{
    std::string out;
    ansiFromUtf8(utf8, out);
    return out;
}

// Decodes one UTF-8 character at text[at], moving at past it; -1 for a byte that starts none.
long nextCodePoint(std::string_view text, size_t& at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    // The high bits of the first byte give the length, and 0 marks a byte that cannot start a
    // character. For D0 B6 (ж), D0 >> 5 is 6, so the length is 2; D0 & 1F leaves 10 hex, and (10
    // << 6) | 36 makes 436 hex.
    size_t length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return -1;
    }
    long code = length == 1 ? first : first & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        // Only the first byte of a broken sequence is passed over, so a good character after it is
        // not lost: D0 41 gives -1, then "A".
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return -1;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

// UTF-8 text as windows-1251 HTML: the markup's characters and those the code page lacks as entities.
std::string htmlText(std::string_view utf8)
{
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const size_t start = at;
        const long code = nextCodePoint(utf8, at);
        if (code < 0)
            continue;
        switch (code) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '"':
            out += "&quot;";
            continue;
        default:
            break;
        }
        // Control characters are dropped, tabs and line ends among them, so that an entry stays on
        // the one line readEntry looks at.
        if (code < 0x20)
            continue;
        std::string one;
        // A character the code page lacks goes out by its number: é becomes &#233;, which
        // plainText turns back.
        if (ansiFromUtf8(utf8.substr(start, at - start), one))
            out += one;
        else
            out += "&#" + std::to_string(code) + ';';
    }
    return out;
}

// windows-1251 HTML text back to UTF-8, as htmlText wrote it.
std::string plainText(std::string_view html)
{
    std::string out;
    for (size_t at = 0; at < html.size();) {
        if (html[at] != '&') {
            const size_t end = std::min(html.find('&', at), html.size());
            out += utf8FromAnsi(html.substr(at, end - at));
            at = end;
            continue;
        }
        const size_t end = html.find(';', at);
        // Without a semicolon the entity is empty and matches nothing, so the "&" is kept as text
        // and reading goes on just after it: "AT&T" comes out unchanged.
        const std::string_view entity = html.substr(at + 1, end == std::string_view::npos ? 0 : end - at - 1);
        long code = -1;
        if (entity == "amp")
            code = '&';
        else if (entity == "lt")
            code = '<';
        else if (entity == "gt")
            code = '>';
        else if (entity == "quot")
            code = '"';
        else if (entity.size() > 1 && entity[0] == '#') {
            long number = 0;
            const auto [rest, failure] = std::from_chars(entity.data() + 1, entity.data() + entity.size(), number);
            // The digits must fill the whole entity and name a code from 1 to 10FFFF hex; "&#12x;"
            // stays as it is written.
            if (failure == std::errc() && rest == entity.data() + entity.size() && number > 0 && number <= 0x10FFFF)
                code = number;
        }
        if (code < 0) {
            out += '&';
            ++at;
            continue;
        }
        appendUtf8(out, static_cast<uint32_t>(code));
        at = end + 1;
    }
    return out;
}

// The link a local address gets on the pages: its path, query and fragment, which the view resolves
// against the page's own scheme.
std::string linkOf(std::string_view address) { return std::string(address.substr(kFileScheme.size())); }

std::string entryLine(const PageEntry& entry)
{
    // A local page becomes a link. Other addresses are shown as text, and the span's title
    // attribute holds the address that bookmarksFromPage takes back; the copy in italics is for
    // the reader alone.
    if (isLocalAddress(entry.address))
        return "<a href=\"" + htmlText(linkOf(entry.address)) + "\">" + htmlText(entry.title) + "</a><br>";
    return "<span title=\"" + htmlText(entry.address) + "\">" + htmlText(entry.title) + "</span> <i>(" +
           htmlText(entry.address) + ")</i><br>";
}

// "<tag attribute="value">text</tag>" at the start of the line, with value and text, or false.
bool readEntry(std::string_view line, std::string_view open, std::string_view close, std::string& value,
               std::string& text)
{
    if (!line.starts_with(open))
        return false;
    line.remove_prefix(open.size());
    // htmlText has escaped quotes and angle brackets within the value and the text, so the first
    // "> ends the attribute and the first closing tag ends the text.
    const size_t quote = line.find("\">");
    if (quote == std::string_view::npos)
        return false;
    value = plainText(line.substr(0, quote));
    line.remove_prefix(quote + 2);
    const size_t end = line.find(close);
    if (end == std::string_view::npos)
        return false;
    text = plainText(line.substr(0, end));
    return true;
}

// The title goes into the markup unescaped, so it has to be plain words without markup characters.
std::vector<std::string> pageStart(std::string_view title)
{
    const std::string heading = ansi(title);
    return {"<html>", "<head><title>" + heading + "</title></head>",
            "<body bgcolor=\"#ECECEC\" link=\"#000000\" vlink=\"#000000\" alink=\"#FF0000\">",
            "<center><font size=+3 color=\"#008080\">" + heading + "</font></center>", "<br>"};
}

// Gives the day in UTF-8 and leaves the broken-down local time in local, from which the caller
// takes the clock. tm_mon counts from 0 and tm_year from 1900: 4, 2 and 124 make "4 марта 2024".
std::string dayOf(int64_t time, std::tm& local)
{
    const std::time_t t = static_cast<std::time_t>(time);
    localtime_r(&t, &local);
    return std::to_string(local.tm_mday) + ' ' + kMonths[local.tm_mon] + ' ' + std::to_string(local.tm_year + 1900);
}

}  // namespace

bool isLocalAddress(std::string_view address)
{
    return address.starts_with("file:///") && address.find_first_of("\"<>\r\n") == std::string_view::npos;
}

std::vector<std::string> bookmarksPageLines(const std::vector<PageEntry>& entries)
{
    std::vector<std::string> lines = pageStart("Закладки");
    for (const PageEntry& entry : entries)
        lines.push_back(entryLine(entry));
    return lines;
}

std::vector<PageEntry> bookmarksFromPage(const std::vector<std::string>& lines)
{
    std::vector<PageEntry> entries;
    std::unordered_set<std::string> seen;
    for (const std::string& line : lines) {
        PageEntry entry;
        std::string link;
        if (readEntry(line, "<a href=\"", "</a>", link, entry.title)) {
            // Only a path is a link of this page; anything else a hand put there stays text.
            entry.address = link.starts_with('/') ? std::string(kFileScheme) + link : link;
        } else if (!readEntry(line, "<span title=\"", "</span>", entry.address, entry.title)) {
            // Lines of neither form, such as the page's heading, are passed over.
            continue;
        }
        // Of two entries with one address the first on the page stays, with its title and place.
        if (seen.insert(entry.address).second)
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> historyPageLines(const std::vector<PageEntry>& newestFirst)
{
    std::vector<std::string> lines = pageStart("История");
    std::string day;
    for (const PageEntry& entry : newestFirst) {
        std::tm local{};
        const std::string thisDay = dayOf(entry.time, local);
        // A heading is written when the day differs from that of the entry before, so entries must
        // come sorted by time for each day to get a single heading.
        if (thisDay != day) {
            if (!day.empty())
                lines.push_back("<br>");
            lines.push_back("<p><font color=\"#800000\"><b>" + ansi(thisDay) + "</b></font><br> <br>");
            day = thisDay;
        }
        // Two digits, a colon, two digits, a space and the closing zero take 7 bytes.
        char clock[8];
        std::snprintf(clock, sizeof clock, "%02d:%02d ", local.tm_hour, local.tm_min);
        lines.push_back(clock + entryLine(entry));
    }
    return lines;
}

std::vector<std::string> historyLines(const std::vector<PageEntry>& entries)
{
    std::vector<std::string> lines;
    // The title stands last because the reader splits at the first two tabs only: a tab in a title
    // survives, whereas one in an address would push the rest of it into the title.
    for (const PageEntry& entry : entries)
        lines.push_back(std::to_string(entry.time) + '\t' + entry.address + '\t' + entry.title);
    return lines;
}

std::vector<PageEntry> historyFromLines(const std::vector<std::string>& lines)
{
    std::vector<PageEntry> entries;
    for (const std::string_view line : lines) {
        const size_t first = line.find('\t'), second = line.find('\t', first + 1);
        if (second == std::string_view::npos)
            continue;
        PageEntry entry;
        const auto [rest, failure] = std::from_chars(line.data(), line.data() + first, entry.time);
        // The time must fill its whole field: an empty one, "12x" or a number too large for it
        // drops the line.
        if (failure != std::errc() || rest != line.data() + first)
            continue;
        entry.address = line.substr(first + 1, second - first - 1);
        entry.title = line.substr(second + 1);
        if (!entry.address.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}
