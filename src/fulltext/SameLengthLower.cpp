#include "fulltext/SameLengthLower.h"

#include <algorithm>
#include <cstring>

namespace {

// Sixteen bytes at a time, without a branch on the letters, which Russian text would mostly mispredict.
using Bytes = unsigned char __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(Bytes);

Bytes inRange(Bytes bytes, unsigned char first, unsigned char count)
{
    return reinterpret_cast<Bytes>(static_cast<Bytes>(bytes - first) < count);
}

// The lanes at around[1, 17), told by their neighbours around[0] and around[17] too.
Bytes lowered(const unsigned char* around)
{
    Bytes previous, bytes, next;
    std::memcpy(&previous, around, kLanes);
    std::memcpy(&bytes, around + 1, kLanes);
    std::memcpy(&next, around + 2, kLanes);
    const Bytes lead = reinterpret_cast<Bytes>(bytes == 0xD0);
    const Bytes afterLead = reinterpret_cast<Bytes>(previous == 0xD0);
    Bytes lower = bytes + (inRange(bytes, 'A', 26) & 0x20);
    lower += lead & inRange(next, 0xA0, 0x10) & 1;         // Р..Я take the lead byte of р..я,
    lower -= afterLead & inRange(bytes, 0xA0, 0x10) & 0x20;  // and their second bytes drop by 0x20;
    lower += afterLead & inRange(bytes, 0x90, 0x10) & 0x20;  // А..П keep their lead, theirs rise by 0x20;
    // ё (D1 91) and Ё (D0 81) become е (D0 B5).
    lower -= reinterpret_cast<Bytes>(bytes == 0xD1) & reinterpret_cast<Bytes>(next == 0x91) & 1;
    lower += reinterpret_cast<Bytes>(previous == 0xD1) & reinterpret_cast<Bytes>(bytes == 0x91) & 0x24;
    lower += afterLead & reinterpret_cast<Bytes>(bytes == 0x81) & 0x34;
    return lower;
}

}  // namespace

void lowerSameLength(std::string_view text, size_t from, size_t to, std::string& out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    out.resize(to - from);
    for (size_t at = from; at < to; at += kLanes) {
        const size_t lanes = std::min(kLanes, to - at);
        if (at > 0 && lanes == kLanes && at + kLanes < text.size()) {
            const Bytes lower = lowered(bytes + at - 1);
            std::memcpy(out.data() + (at - from), &lower, kLanes);
            continue;
        }
        // At the text's edges and the range's end, the bytes are taken apart with their neighbours.
        unsigned char around[kLanes + 2] = {};
        around[0] = at > 0 ? bytes[at - 1] : 0;
        std::memcpy(around + 1, bytes + at, lanes);
        around[lanes + 1] = at + lanes < text.size() ? bytes[at + lanes] : 0;
        const Bytes lower = lowered(around);
        std::memcpy(out.data() + (at - from), &lower, lanes);
    }
}
