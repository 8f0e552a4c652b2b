/*
 * Finds the encoding that a page's first bytes declare. A byte-order mark decides at once;
 * otherwise the meta tags within the searched part are tried in turn until one names a charset.
 * Both public functions run this same search and return one half of its result.
 */
#include "platform/files/PageCharset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "platform/files/AsciiCase.h"

namespace {

constexpr size_t kUnconditionalReach = 1024;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The engine stops looking once the head is over and the first 1024 bytes are read.
size_t endOfSearch(std::string_view start)
{
    // A tag that is not found gives npos, which leaves the minimum as it was. A head ending at
    // 3000 is searched to 3000, one ending at 300 to 1024, and a page of 500 bytes to its end.
    size_t headEnd = start.size();
    for (std::string_view tag : {"</head", "<body", "<frameset"})
        headEnd = std::min(headEnd, findIgnoringCase(start, tag));
    return std::min(start.size(), std::max(headEnd, kUnconditionalReach));
}

}  // namespace

namespace {

struct Declaration {
    bool declared = false;
    std::string name;
};

bool isCharsetNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
}

// The name after "charset" in a tag, lower-cased: past spaces, "=" and quotes, up to the first byte that no
// charset name holds.
std::string charsetNamed(std::string_view tag, size_t charset)
{
    // For charset="UTF-8" this skips the equals sign and the quote, then collects utf-8 and stops
    // at the closing quote.
    size_t at = charset + std::string_view("charset").size();
    while (at < tag.size() && (tag[at] == ' ' || tag[at] == '=' || tag[at] == '"' || tag[at] == '\''))
        ++at;
    std::string name;
    for (; at < tag.size(); ++at) {
        const char c = asciiLower(tag[at]);
        if (!isCharsetNameByte(c))
            break;
        name += c;
    }
    return name;
}

Declaration declarationOf(std::string_view start)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kByteOrderMarks{
        {{"\xEF\xBB\xBF", "utf-8"}, {"\xFE\xFF", "utf-16be"}, {"\xFF\xFE", "utf-16le"}}};
    for (const auto& [mark, name] : kByteOrderMarks)
        if (startsWith(start, mark))
            return {true, std::string(name)};
    Declaration found;
    std::string_view searched = start.substr(0, endOfSearch(start));
    for (size_t meta = findIgnoringCase(searched, "<meta"); meta != std::string_view::npos;
         meta = findIgnoringCase(searched, "<meta", meta + 1)) {
        // When the tag has no ">", the count stays huge and substr takes all that is left of the
        // searched part.
        std::string_view tag = searched.substr(meta, searched.find('>', meta) - meta);
        const size_t charset = findIgnoringCase(tag, "charset");
        if (charset == std::string_view::npos)
            continue;
        // A charset without a name still counts as declared, but the search goes on for a later
        // tag that names one.
        found.declared = true;
        found.name = charsetNamed(tag, charset);
        if (!found.name.empty())
            break;
    }
    return found;
}

}  // namespace

bool declaresCharset(std::string_view start) { return declarationOf(start).declared; }

std::string declaredCharset(std::string_view start) { return declarationOf(start).name; }
