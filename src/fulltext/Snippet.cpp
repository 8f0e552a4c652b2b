#include "fulltext/Snippet.h"

#include <algorithm>

#include "fulltext/EscapedHtml.h"
#include "fulltext/IndexTerms.h"
#include "platform/files/ByteScans.h"

namespace {

constexpr std::string_view kEllipsis = "…";
// Of a snippet's bytes, at most this part comes before its first word in bold.
constexpr size_t kLeadDivisor = 4;

struct Word {
    size_t from = 0, to = 0;  // bytes of the text
    bool bold = false;
};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The character that begins at text[at], and its length; a byte that begins none stands for itself.
char32_t characterAt(std::string_view text, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + length > text.size())
        length = 1;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            length = 1;
    if (length == 1)
        return lead;
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

// Latin and Cyrillic letters and digits are told here; the library's tables decide the rest.
bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (c >= 0x400 && c <= 0x45F)
        return true;
    return Xapian::Unicode::is_wordchar(c);
}

char32_t lowerCase(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return Xapian::Unicode::tolower(c);
}

// The form a word is matched in: lower case, "ё" made "е".
std::string lowerCased(std::string_view word)
{
    std::string out;
    out.reserve(word.size());
    for (size_t at = 0, length = 0; at < word.size(); at += length)
        Xapian::Unicode::append_utf8(out, lowerCase(characterAt(word, at, length)));
    return withoutYo(out);
}

// Whether lowerSameLength gives word the form it is matched in, as lowerCased does: it holds Latin,
// Cyrillic А to я, Ё and the lower-case letters after я only.
bool lowersInPlace(std::string_view word)
{
    for (size_t at = 0; at < word.size(); ++at) {
        const auto lead = static_cast<unsigned char>(word[at]);
        if (lead < 0x80)
            continue;
        if (++at == word.size())
            return false;
        const auto next = static_cast<unsigned char>(word[at]);
        if (!(lead == 0xD0 && (next == 0x81 || (next >= 0x90 && next <= 0xBF))) &&
            !(lead == 0xD1 && next >= 0x80 && next <= 0x9F))
            return false;
    }
    return true;
}

// A stem is the start of its word's lower-case form, so a word that begins with none needs no stemming.
bool isBold(std::string_view lowered, const SnippetWords& words, const Xapian::Stem& stemmer)
{
    std::string stem;
    const auto stemmed = [&]() -> const std::string& {
        if (stem.empty())
            stem = stemmer(std::string(lowered));
        return stem;
    };
    for (const std::string& wanted : words.stems)
        if (startsWith(lowered, wanted) && stemmed() == wanted)
            return true;
    for (const std::string& prefix : words.prefixes)
        if (startsWith(lowered, prefix))
            return true;
    return false;
}

// Whether the word spelled so is one in bold; inPlace: its bytes as lowerSameLength gives them.
bool isBoldWord(std::string_view spelled, std::string_view inPlace, const SnippetWords& words,
                const Xapian::Stem& stemmer)
{
    return lowersInPlace(spelled) ? isBold(inPlace, words, stemmer) : isBold(lowerCased(spelled), words, stemmer);
}

// Whether a word begins at text[at]: no letter or digit is just before it.
bool beginsWord(std::string_view text, size_t at)
{
    if (at == 0)
        return true;
    size_t before = at - 1;
    while (before > 0 && isContinuation(text[before]))
        --before;
    size_t length = 0;
    return !isWordCharacter(characterAt(text, before, length)) || before + length != at;
}

size_t wordEnd(std::string_view text, size_t at)
{
    for (size_t length = 0; at < text.size() && isWordCharacter(characterAt(text, at, length));)
        at += length;
    return at;
}

// The start of the first word in bold, npos when none is. The text is lowered a piece at a time, since
// the word is mostly near its start, and only places where one of the words' starts begins a word are
// asked whether their word is one.
size_t firstBoldWord(std::string_view text, const SnippetWords& words, const Xapian::Stem& stemmer)
{
    constexpr size_t kPiece = 4096;
    size_t longest = 0;
    for (const auto* list : {&words.stems, &words.prefixes})
        for (const std::string& start : *list)
            longest = std::max(longest, start.size());
    if (longest == 0)
        return std::string_view::npos;
    std::string lowered, word;
    // An empty start is found at the piece's very end too; what follows it is past the end.
    const auto findFrom = [&](std::string_view start, size_t at) {
        if (at > lowered.size())
            return std::string_view::npos;
        const size_t found = findBytes(std::string_view(lowered).substr(at), start);
        return found == std::string_view::npos ? found : at + found;
    };
    const auto isBoldAt = [&](size_t at) {
        if (!beginsWord(text, at))
            return false;
        const size_t end = wordEnd(text, at);
        lowerSameLength(text, at, end, word);
        return isBoldWord(text.substr(at, end - at), word, words, stemmer);
    };
    for (size_t from = 0; from < text.size(); from += kPiece) {
        // Each piece overlaps the next by a word start's length, so that no place is missed at a seam.
        lowerSameLength(text, from, std::min(text.size(), from + kPiece + longest), lowered);
        size_t first = std::string_view::npos;
        for (const auto* list : {&words.stems, &words.prefixes})
            for (const std::string& start : *list)
                for (size_t at = findFrom(start, 0); at < first; at = findFrom(start, at + 1))
                    if (isBoldAt(from + at))
                        first = at;
        if (first != std::string_view::npos)
            return from + first;
    }
    return std::string_view::npos;
}

// The words that lie wholly in text[from, to).
std::vector<Word> wordsIn(std::string_view text, size_t from, size_t to, const SnippetWords& words,
                          const Xapian::Stem& stemmer)
{
    std::string lowered;
    lowerSameLength(text, from, to, lowered);
    std::vector<Word> found;
    size_t length = 0;
    for (size_t at = from; at < to;) {
        if (!isWordCharacter(characterAt(text, at, length))) {
            at += length;
            continue;
        }
        Word word;
        word.from = at;
        while (at < to && isWordCharacter(characterAt(text, at, length)))
            at += length;
        word.to = std::min(at, to);
        if ((word.from == from && from > 0) || (word.to == to && to < text.size()))
            continue;  // cut by the part's edge
        const std::string_view spelled = text.substr(word.from, word.to - word.from);
        const std::string_view inPlace = std::string_view(lowered).substr(word.from - from, spelled.size());
        word.bold = isBoldWord(spelled, inPlace, words, stemmer);
        found.push_back(word);
    }
    return found;
}

}  // namespace

std::optional<std::string> snippetOf(std::string_view text, bool whole, const SnippetWords& words,
                                     const Xapian::Stem& stemmer, size_t size)
{
    const size_t candidate = firstBoldWord(text, words, stemmer);
    // Enough before the place for the lead, enough after it for the rest.
    size_t from = candidate == std::string_view::npos || candidate < size / 2 ? 0 : candidate - size / 2;
    if (!whole && (candidate == std::string_view::npos || from + 2 * size >= text.size()))
        return std::nullopt;
    while (from > 0 && isContinuation(text[from]))
        --from;
    size_t to = std::min(text.size(), from + 2 * size);
    while (to < text.size() && isContinuation(text[to]))
        ++to;
    // A first part that the snippet's end reaches cannot tell whether its last word goes on.
    if (!whole && to == text.size())
        return std::nullopt;
    const std::vector<Word> found = wordsIn(text, from, to, words, stemmer);
    if (found.empty()) {
        size_t end = std::min(text.size(), size);
        while (end > 0 && end < text.size() && isContinuation(text[end]))
            --end;  // never half a character
        return escapedHtml(text.substr(0, end));
    }
    size_t first = 0;
    while (first < found.size() && !found[first].bold)
        ++first;
    if (first == found.size())
        first = 0;
    // Back a few words, so that the first word in bold is read in its place.
    size_t start = first;
    while (start > 0 && found[first].from - found[start - 1].from <= size / kLeadDivisor)
        --start;
    const bool fromTextStart = start == 0 && from == 0;
    size_t at = fromTextStart ? 0 : found[start].from;
    std::string out = fromTextStart ? "" : std::string(kEllipsis);
    const size_t limit = at + size;
    size_t next = start;
    for (; next < found.size() && found[next].to <= limit; ++next) {
        out += escapedHtml(text.substr(at, found[next].from - at));
        const std::string word = escapedHtml(text.substr(found[next].from, found[next].to - found[next].from));
        out += found[next].bold ? "<b>" + word + "</b>" : word;
        at = found[next].to;
    }
    // What follows the last word: the text's last marks, or an ellipsis where it runs on.
    if (next == found.size() && to == text.size() && text.size() - at <= size / kLeadDivisor)
        out += escapedHtml(text.substr(at));
    else
        out += kEllipsis;
    return out;
}

std::vector<std::pair<size_t, size_t>> boldWordsOf(std::string_view text, const SnippetWords& words,
                                                   const Xapian::Stem& stemmer)
{
    std::vector<std::pair<size_t, size_t>> bold;
    for (const Word& word : wordsIn(text, 0, text.size(), words, stemmer))
        if (word.bold)
            bold.emplace_back(word.from, word.to);
    return bold;
}
