// The snippet cutter: a snippet is an escaped piece of the text with words in bold, "<b>" and "</b>" in
// turn, not much longer than asked; and one cut from the text's first part is that of the whole text.
// The input: the size asked, where the first part ends, two words to set in bold, then the text.
#include <cstring>
#include <xapian.h>

#include "FuzzInput.h"
#include "fulltext/ArticleCharset.h"
#include "fulltext/IndexTerms.h"
#include "fulltext/Snippet.h"

namespace {

// One pass from left to right: a mark that only forms where the text closes up over a removed one
// stays, as in "<<b>b>", which becomes "<b>". The mark must not be empty, or the loop would never
// end.
std::string withoutAll(std::string text, std::string_view mark)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.erase(at, mark.size());
    return text;
}

// What is written out is not read again, so each entity is resolved once: "&amp;lt;" gives "&lt;",
// not "<".
std::string unescaped(std::string text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}) {
            if (text.compare(at, std::strlen(entity), entity) == 0) {
                out += c;
                at += std::strlen(entity);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

// Takes one line off the front of the input. The word keeps at most 24 bytes, but the whole line
// and its newline are consumed; without a newline the input ends up empty.
std::string takeWord(std::string_view& input)
{
    const size_t end = std::min(input.find('\n'), input.size());
    std::string word(input.substr(0, std::min<size_t>(end, 24)));
    input.remove_prefix(std::min(end + 1, input.size()));
    return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Xapian::Stem stemmer(kStemmerLanguage);
    if (size < 3)
        return -1;
    // From 8 to 127: a byte of 255 gives 8 + 15 = 23.
    const size_t asked = 8 + data[0] % 120;
    const size_t firstPart = static_cast<size_t>(data[1]) * 16;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    SnippetWords words;
    words.stems.push_back(stemmer(takeWord(rest)));
    words.prefixes.push_back(takeWord(rest));
    const std::string text = withoutYo(pageAsUtf8(rest));

    const std::optional<std::string> snippet = snippetOf(text, true, words, stemmer, asked);
    if (!snippet)
        reportMismatch("the whole text always has a snippet", text, "none");
    std::string marks;
    // Text is escaped in a snippet, so a bare '<' can only start a mark; one that is neither tag
    // becomes '?' and fails below.
    for (size_t at = snippet->find('<'); at != std::string::npos; at = snippet->find('<', at + 1))
        marks += snippet->compare(at, 3, "<b>") == 0 ? 'b' : snippet->compare(at, 4, "</b>") == 0 ? '/' : '?';
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != (i % 2 ? '/' : 'b') || marks.size() % 2 != 0)
            reportMismatch("<b> and </b> in turn, nothing else", text, *snippet);
    // The tags go before unescaping, so that a "<b>" belonging to the text itself survives. The
    // ellipses go from both sides, as the snippet's own can't be told from the text's.
    const std::string piece = withoutAll(unescaped(withoutAll(withoutAll(*snippet, "<b>"), "</b>")), "…");
    if (withoutAll(text, "…").find(piece) == std::string::npos)
        reportMismatch("a piece of the text", text, piece);
    if (piece.size() > 2 * asked + 4)
        reportMismatch("about the size asked", std::to_string(asked), std::to_string(piece.size()));

    size_t cut = std::min(firstPart, text.size());
    // Steps back over UTF-8 continuation bytes, so that the part never ends inside a character.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    const std::optional<std::string> fromPart = snippetOf(std::string_view(text).substr(0, cut), cut == text.size(),
                                                          words, stemmer, asked);
    // A part may give no snippet; only one that is given must match.
    if (fromPart && *fromPart != *snippet)
        reportMismatch("the first part's snippet is the whole text's", *snippet, *fromPart);
    return 0;
}
