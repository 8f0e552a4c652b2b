// The lower-casing that finds where a snippet's words may be: any range of any bytes comes out as that
// range of the whole text lower-cased character by character, Latin A to Z and Cyrillic А to Я only.
#include "FuzzInput.h"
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
            if (character >= 0x410 && character <= 0x42F) {
                const unsigned lower = character + 0x20;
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
    return 0;
}
