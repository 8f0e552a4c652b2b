#include "fulltext/HtmlText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/files/AsciiCase.h"
#include "platform/files/Cp1251Utf8.h"

namespace {

constexpr size_t npos = std::string_view::npos;

bool isAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The named entities the archive's pages use.
constexpr std::array<std::pair<std::string_view, uint32_t>, 34> kNamedEntities = {{
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},     {"nbsp", ' '},
    {"laquo", 0xAB},   {"raquo", 0xBB},   {"mdash", 0x2014}, {"ndash", 0x2013}, {"hellip", 0x2026}, {"copy", 0xA9},
    {"reg", 0xAE},     {"trade", 0x2122}, {"deg", 0xB0},     {"times", 0xD7},   {"shy", 0xAD},      {"bull", 0x2022},
    {"middot", 0xB7},  {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"bdquo", 0x201E},
    {"sbquo", 0x201A}, {"euro", 0x20AC},  {"sect", 0xA7},    {"para", 0xB6},    {"plusmn", 0xB1},   {"frac12", 0xBD},
    {"iexcl", 0xA1},   {"iquest", 0xBF},  {"minus", 0x2212}, {"prime", 0x2032},
}};

// Expects text to start with "&#", which decodeEntity has checked, and returns the bytes taken, or
// 0 when no digit follows.
size_t decodeNumeric(std::string_view text, std::string& out)
{
    const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
    size_t at = hex ? 3 : 2;
    uint32_t code = 0;
    const size_t digitsStart = at;
    // Eight digits at most keep the code within 32 bits, even when all are hexadecimal F;
    // appendUtf8 deals with those too large.
    for (; at < text.size() && at - digitsStart < 8; ++at) {
        const char c = text[at];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    if (at == digitsStart)
        return 0;
    appendUtf8(out, code);
    // The semicolon may be missing: "&#1025;" takes 7 bytes, "&#1025" before a blank takes 6.
    return at < text.size() && text[at] == ';' ? at + 1 : at;
}

// Elements whose content is no text of the page for the reader (the title is the list page's link text).
constexpr std::array<std::string_view, 3> kHiddenElements = {"script", "style", "title"};
// Tags that end a line or a block of text, or stand in its place (a picture, a control, a frame): they
// stand for a blank. Any other tag stands for nothing, so that a word set in two styles stays one word.
constexpr std::array<std::string_view, 57> kSeparatingTags = {
    "address",  "applet",     "area",   "article", "aside",    "blockquote", "body",     "br",     "button", "caption",
    "center",   "col",        "dd",     "details", "dialog",   "dir",        "div",      "dl",     "dt",     "embed",
    "fieldset", "figcaption", "figure", "footer",  "form",     "frame",      "frameset", "h1",     "h2",     "h3",
    "h4",       "h5",         "h6",     "head",    "header",   "hr",         "html",     "iframe", "img",    "input",
    "legend",   "li",         "main",   "menu",    "nav",      "object",     "ol",       "option", "p",      "pre",
    "section",  "select",     "table",  "td",      "textarea", "th",         "tr",
};

// The lower-cased name of the tag that starts at text[0] == '<' ("/p" for a closing one).
std::string tagName(std::string_view text)
{
    // The name ends at the first byte that is no ASCII letter or digit, so "<br/>" gives "br". The
    // result is empty, or a mere "/", when no name follows.
    std::string name;
    size_t at = 1;
    if (at < text.size() && text[at] == '/')
        name += text[at++];
    while (at < text.size() && isAsciiLetterOrDigit(text[at]))
        name += asciiLower(text[at++]);
    return name;
}

// Where the comment, CDATA section, declaration or processing instruction that starts at html[at] == '<'
// ends (all of html when it does not), 0 when none starts there: none of them is text.
size_t endOfMarkup(std::string_view html, size_t at)
{
    const auto endAfter = [&](std::string_view close, size_t from) {
        const size_t end = html.find(close, from);
        return end == npos ? html.size() : end + close.size();
    };
    const std::string_view rest = html.substr(at);
    if (rest.substr(0, 4) == "<!--")
        return endAfter("-->", at + 4);
    if (rest.substr(0, 9) == "<![CDATA[")
        return endAfter("]]>", at + 9);
    if (rest.substr(0, 2) == "<!" || rest.substr(0, 2) == "<?")
        return endAfter(">", at + 2);
    return 0;
}

// Appends text with white space and control characters made single blanks.
class TextSink {
public:
    explicit TextSink(std::string& out) : out_(out) {}
    // A blank is only noted here and written before the next visible byte. Runs therefore become
    // one, and the text neither begins nor ends with a blank.
    void blank() { pendingBlank_ = !out_.empty(); }
    void add(std::string_view bytes)
    {
        for (const char c : bytes) {
            // Compared as unsigned, since the bytes of Cyrillic letters would be negative where
            // char is signed and pass for blanks.
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
                blank();
                continue;
            }
            if (pendingBlank_)
                out_ += ' ';
            pendingBlank_ = false;
            out_ += c;
        }
    }

private:
    std::string& out_;
    bool pendingBlank_ = false;
};

}  // namespace

size_t decodeEntity(std::string_view text, std::string& out)
{
    if (text.size() < 3 || text[0] != '&')
        return 0;
    if (text[1] == '#')
        return decodeNumeric(text, out);
    // The name is read whole before it is looked up, and its case counts: "&ampx" is not taken for
    // "&amp" with an x after it.
    size_t end = 1;
    while (end < text.size() && end < 12 && isAsciiLetterOrDigit(text[end]))
        ++end;
    const std::string_view name = text.substr(1, end - 1);
    for (const auto& [known, code] : kNamedEntities) {
        if (known == name) {
            appendUtf8(out, code);
            return end < text.size() && text[end] == ';' ? end + 1 : end;
        }
    }
    return 0;
}

std::string htmlToText(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    TextSink sink(out);
    std::string entity;
    size_t at = 0;
    while (at < html.size()) {
        const size_t special = html.find_first_of("<&", at);
        sink.add(html.substr(at, special == npos ? npos : special - at));
        if (special == npos)
            break;
        at = special;
        if (html[at] == '&') {
            entity.clear();
            const size_t taken = decodeEntity(html.substr(at), entity);
            sink.add(taken ? std::string_view(entity) : std::string_view("&"));
            at += taken ? taken : 1;
            continue;
        }
        if (const size_t markupEnd = endOfMarkup(html, at); markupEnd != 0) {
            at = markupEnd;
            continue;
        }
        const std::string name = tagName(html.substr(at));
        if (name.empty() || name == "/") {
            sink.add("<");  // a lone "<" is text
            ++at;
            continue;
        }
        const size_t tagEnd = html.find('>', at);
        at = tagEnd == npos ? html.size() : tagEnd + 1;
        if (std::find(kHiddenElements.begin(), kHiddenElements.end(), name) != kHiddenElements.end()) {
            const size_t close = findIgnoringCase(html, "</" + name, at);
            const size_t closeEnd = close == npos ? npos : html.find('>', close);
            at = closeEnd == npos ? html.size() : closeEnd + 1;
            sink.blank();
        }
        const std::string_view bare = name[0] == '/' ? std::string_view(name).substr(1) : std::string_view(name);
        if (std::find(kSeparatingTags.begin(), kSeparatingTags.end(), bare) != kSeparatingTags.end())
            sink.blank();
    }
    return out;
}
