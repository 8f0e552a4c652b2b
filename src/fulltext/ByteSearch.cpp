/*
 * Finds a byte string by comparing two of its bytes with sixteen places of the text at once, and
 * compares the whole only where both agree. Very short parts, short texts and a text's last places
 * go to the library's find.
 */
#include "fulltext/ByteSearch.h"

#include <cstdint>
#include <cstring>

namespace {

using Bytes = unsigned char __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(Bytes);

Bytes load(const char* at)
{
    Bytes bytes;
    std::memcpy(&bytes, at, kLanes);
    return bytes;
}

}  // namespace

size_t findBytes(std::string_view text, std::string_view part)
{
    // A part of two bytes has the same second and last byte, and shorter ones have no second.
    if (part.size() < 3 || text.size() < part.size() + kLanes)
        return text.find(part);
    const size_t second = 1, last = part.size() - 1;
    const auto secondByte = static_cast<unsigned char>(part[second]);
    const auto lastByte = static_cast<unsigned char>(part[last]);
    size_t at = 0;
    // Each step looks at the places at, ..., at + 15, whose parts end before the text does.
    for (; at + last + kLanes <= text.size(); at += kLanes) {
        // A lane that agrees becomes all ones, the others zero, so the & keeps places where both
        // bytes agree.
        const Bytes hits = reinterpret_cast<Bytes>(load(text.data() + at + second) == secondByte) &
                           reinterpret_cast<Bytes>(load(text.data() + at + last) == lastByte);
        unsigned char lanes[kLanes];
        std::memcpy(lanes, &hits, kLanes);
        uint64_t halves[2];
        std::memcpy(halves, lanes, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;  // mostly
        for (size_t lane = 0; lane < kLanes; ++lane)
            if (lanes[lane] != 0 && std::memcmp(text.data() + at + lane, part.data(), part.size()) == 0)
                return at + lane;
    }
    // With 40 bytes of text and a part of 5, the loop stops at 32; the find starts there and 32 is
    // added back.
    const size_t rest = text.substr(at).find(part);
    return rest == std::string_view::npos ? rest : at + rest;
}
