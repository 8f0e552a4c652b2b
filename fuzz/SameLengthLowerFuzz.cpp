// Where a snippet's words may be. The lower-casing: any range of any bytes comes out as that range of the
// whole text lower-cased character by character, Latin A to Z and Cyrillic А to Я only, ё and Ё made е. The search: any
// part of the text, or any bytes, are found where the standard search finds them.
#include <algorithm>
#include <string>

#include "FuzzInput.h"
#include "fulltext/ByteSearch.h"
#include "fulltext/SameLengthLower.h"

namespace {

std::string modelLower(std::string_view text)
{
    std::string out(text);
    for (size_t at = 0; at < out.size(); ++at) {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(out[i]); };
        if (byte(at) >= 'A' && byte(at) <= 'Z') {
            out[at] = static_cast<char>(byte(at) + 0x20);
        } else if (byte(at) >= 0xC0 && byte(at) < 0xE0 && at + 1 < out.size() && (byte(at + 1) & 0xC0) == 0x80) {
            const unsigned character = ((byte(at) & 0x1F) << 6) | (byte(at + 1) & 0x3F);
            const bool yo = character == 0x401 || character == 0x451;
            if ((character >= 0x410 && character <= 0x42F) || yo) {
                const unsigned lower = yo ? 0x435 : character + 0x20;
                out[at] = static_cast<char>(0xC0 | (lower >> 6));
                out[at + 1] = static_cast<char>(0x80 | (lower & 0x3F));
            }
            ++at;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string text = inputText(data + 2, size - 2);
    const size_t from = data[0] * text.size() / 256;
    const size_t to = from + data[1] * (text.size() - from) / 255;
    std::string out = "left over";
    lowerSameLength(text, from, to, out);
    const std::string expected = modelLower(text).substr(from, to - from);
    if (out != expected)
        reportMismatch("the range of the whole text lower-cased", expected, out);

    // The range itself, from its first occurrence on, and bytes that may occur nowhere.
    const std::string_view whole = text;
    for (const std::string_view part : {whole.substr(from, to - from), whole.substr(from, std::min<size_t>(9, to - from)),
                                        std::string_view("\xD0\xBF\xD0\xB8\xD1\x81")}) {
        const size_t found = findBytes(whole, part);
        if (found != whole.find(part))
            reportMismatch("found where the standard search finds it", std::to_string(whole.find(part)),
                           std::to_string(found));
    }
    return 0;
}
