// The HTML text extraction: text without markup comes out as its words with single blanks between them,
// escaped text comes back as it was, and no output holds a control character or a run of blanks.
#include "FuzzInput.h"
#include "fulltext/ArticleCharset.h"
#include "fulltext/EscapedHtml.h"
#include "fulltext/HtmlText.h"
#include "fulltext/TextSearchPage.h"

namespace {

bool isBlankByte(char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; }

// The model of markup-free text: its runs of other bytes, one blank between each two.
std::string wordsOf(std::string_view text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (isBlankByte(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !isBlankByte(text[end]))
            ++end;
        if (!out.empty())
            out += ' ';
        out.append(text.substr(at, end - at));
        at = end;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string html = pageAsUtf8(inputText(data, size));
    const std::string text = htmlToText(html);
    for (size_t at = 0; at < text.size(); ++at) {
        if (isBlankByte(text[at]) && text[at] != ' ')
            reportMismatch("no control character", "", text);
        if (text[at] == ' ' && (at == 0 || at + 1 == text.size() || text[at + 1] == ' '))
            reportMismatch("single blanks between words only", wordsOf(text), text);
    }
    if (html.find_first_of("<&") == std::string::npos && text != wordsOf(html))
        reportMismatch("markup-free text", wordsOf(html), text);
    const std::string again = htmlToText(escapedHtml(text));
    if (again != text)
        reportMismatch("escaped text comes back", text, again);
    return 0;
}
