// The scans of bytes against their plain forms. The lower-casing: any range of any bytes comes out as that
// range of the whole text lower-cased character by character, Latin A to Z and Cyrillic А to Я only, ё and Ё
// made е. The searches: any part of the text, or any bytes, are found where the standard search finds them;
// a place that passes a sift, or either of two bytes, where a byte-by-byte look finds it. The line marks of
// every width the processor has are those of the byte-by-byte pass.
#include <algorithm>
#include <string>

#include "FuzzInput.h"
#include "platform/files/ByteScans.h"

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

size_t modelSiftedPlace(std::string_view text, size_t from, const PlaceSift& sift)
{
    for (size_t at = from; sift.active && at + sift.probeOffset < text.size(); ++at)
        if (sift.first.passes(static_cast<unsigned char>(text[at])) &&
            sift.probe.passes(static_cast<unsigned char>(text[at + sift.probeOffset])))
            return at;
    return std::string_view::npos;
}

void checkScansOfBytes(std::string_view text, size_t from, std::string_view part)
{
    const char a = part.empty() ? '.' : part.front(), b = part.empty() ? '=' : part.back();
    const size_t either = findEitherByte(text, from, a, b);
    if (either != text.find_first_of(std::string{a, b}, from))
        reportMismatch("either byte where the standard search finds it",
                       std::to_string(text.find_first_of(std::string{a, b}, from)), std::to_string(either));

    // The sift of the part in either letter case, as the list-page search makes it.
    const auto eitherCase = [](char c) {
        return ByteTest::eitherOf(static_cast<unsigned char>(c), static_cast<unsigned char>(c ^ 0x20));
    };
    const PlaceSift sift{!part.empty(), eitherCase(a), eitherCase(b), part.empty() ? 0 : part.size() - 1};
    if (findSiftedPlace(text, from, sift) != modelSiftedPlace(text, from, sift))
        reportMismatch("the first place that passes the sift", std::to_string(modelSiftedPlace(text, from, sift)),
                       std::to_string(findSiftedPlace(text, from, sift)));

    const PlaceSift heading{true, ByteTest::eitherOf('<', '<'), ByteTest::eitherOf('P', 'P'), 38};
    std::vector<MarkWord> bytewise, vector;
    markLineWords(text, sift, heading, MarkInstructions::scalar, bytewise);
    for (const MarkInstructions instructions : {MarkInstructions::sse2, MarkInstructions::avx2}) {
        if (static_cast<int>(instructions) > static_cast<int>(bestMarkInstructions()))
            continue;
        markLineWords(text, sift, heading, instructions, vector);
        if (vector != bytewise)
            reportMismatch("the line marks of the byte-by-byte pass", std::to_string(static_cast<int>(instructions)),
                           "marks that differ");
    }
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
    for (const std::string_view part :
         {whole.substr(from, to - from), whole.substr(from, std::min<size_t>(9, to - from)),
          std::string_view("\xD0\xBF\xD0\xB8\xD1\x81")}) {
        const size_t found = findBytes(whole, part);
        if (found != whole.find(part))
            reportMismatch("found where the standard search finds it", std::to_string(whole.find(part)),
                           std::to_string(found));
    }
    checkScansOfBytes(whole, from, whole.substr(from, to - from));
    return 0;
}
