/*
 * Decides from the opening bytes of a page whether it names its own encoding. A byte order mark
 * settles it at once; otherwise the meta tags are scanned for the word charset, up to the point
 * where endOfSearch stops. The scan works on bytes and keeps no state.
 */
#include "platform/web/PageCharset.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr size_t kUnconditionalReach = 1024;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Where needle occurs in text, letters in any case; npos when it does not.
size_t findIgnoringCase(std::string_view text, std::string_view needle, size_t from = 0)
{
    // Only the text's letter is lowered, so the needle must be given in lower case.
    auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
                          needle.begin(), needle.end(), same);
    return at == text.end() ? std::string_view::npos : static_cast<size_t>(at - text.begin());
}

// The engine stops looking once the head is over and the first 1024 bytes are read.
size_t endOfSearch(std::string_view start)
{
    size_t headEnd = start.size();
    for (std::string_view tag : {"</head", "<body", "<frameset"}) headEnd = std::min(headEnd, findIgnoringCase(start, tag));
    // With 5000 bytes, a head ending at 300 still gives 1024, and one ending at 3000 gives 3000;
    // with no end found, all 5000 are searched.
    return std::min(start.size(), std::max(headEnd, kUnconditionalReach));
}

}  // namespace

bool declaresCharset(std::string_view start)
{
    static constexpr std::array<std::string_view, 3> kByteOrderMarks{"\xEF\xBB\xBF", "\xFE\xFF", "\xFF\xFE"};
    for (std::string_view mark : kByteOrderMarks)
        if (startsWith(start, mark)) return true;
    std::string_view searched = start.substr(0, endOfSearch(start));
    for (size_t meta = findIgnoringCase(searched, "<meta"); meta != std::string_view::npos;
         meta = findIgnoringCase(searched, "<meta", meta + 1)) {
        // A tag cut off before its > runs to the end of the searched part, since substr clamps the
        // length.
        std::string_view tag = searched.substr(meta, searched.find('>', meta) - meta);
        if (findIgnoringCase(tag, "charset") != std::string_view::npos) return true;
    }
    return false;
}
