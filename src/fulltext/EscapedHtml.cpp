/*
 * Copies plain runs whole and writes entities in a single pass over the input, so the "&" of an
 * entity just written is not escaped again.
 */
#include "fulltext/EscapedHtml.h"

#include <algorithm>

std::string escapedHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t at = 0; at < text.size();) {
        // Without a further special character the run reaches the text's end.
        const size_t special = std::min(text.size(), text.find_first_of("&<>\"", at));
        out.append(text.substr(at, special - at));
        if (special == text.size())
            break;
        switch (text[special]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += "&quot;";
            break;
        }
        at = special + 1;
    }
    return out;
}
