#include "platform/files/ByteScans.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

constexpr size_t npos = std::string_view::npos;

using Lanes16 = unsigned char __attribute__((vector_size(16)));
using Lanes32 = unsigned char __attribute__((vector_size(32)));
constexpr size_t kLanes = sizeof(Lanes16);

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Vectors are loaded and read through references: a 32-byte vector passed by value outside the functions
// built for AVX2 would change the calling convention.
template <class Lanes>
void load(Lanes& lanes, const unsigned char* at)
{
    std::memcpy(&lanes, at, sizeof lanes);
}

// Bit i set where lane i of a comparison's result is true.
uint64_t bitsOf(const Lanes16& mask)
{
#if defined(__SSE2__)
    return static_cast<uint16_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
    uint64_t bits = 0;
    for (size_t lane = 0; lane < sizeof mask; ++lane)
        bits |= uint64_t{static_cast<unsigned char>(mask[lane] >> 7)} << lane;
    return bits;
#endif
}

Lanes16 equal(Lanes16 bytes, unsigned char b) { return reinterpret_cast<Lanes16>(bytes == b); }

// ---- Marking the lines

// Marks the words from firstWord to the end one byte at a time, every look ahead bounded by the text's end.
void markScalar(const unsigned char* bytes, size_t size, const PlaceSift& one, const PlaceSift& other, MarkWord* words,
                size_t firstWord)
{
    std::fill(words + firstWord, words + (size + 63) / 64, MarkWord{});
    for (size_t at = firstWord * 64; at < size; ++at) {
        MarkWord& word = words[at / 64];
        const uint64_t bit = uint64_t{1} << (at % 64);
        if (bytes[at] == '\n')
            word.lineFeed |= bit;
        if (isLoneCr(bytes, size, at) || one.passes(bytes, size, at) || other.passes(bytes, size, at))
            word.candidates |= bit;
    }
}

// How far past a place the vector passes read; an inactive sift reads nothing past it.
size_t probeOffsetOf(const PlaceSift& sift) { return sift.active ? sift.probeOffset : 0; }

// The byte test at a place; for an inactive sift one that no byte passes, as a set bit of loose that
// value lacks can never be matched.
ByteTest firstTestOf(const PlaceSift& sift) { return sift.active ? sift.first : ByteTest{1, 0}; }

// Marks whole words, a vector of Lanes at a time, turned into bits by bits; the caller leaves room for
// every look ahead. Inlined into a function built for each width.
template <class Lanes, class Bits>
__attribute__((always_inline)) inline void markWords(const unsigned char* bytes, size_t wordCount, const PlaceSift& one,
                                                     const PlaceSift& other, MarkWord* words, Bits bits)
{
    const ByteTest oneFirst = firstTestOf(one), otherFirst = firstTestOf(other);
    const size_t oneProbe = probeOffsetOf(one), otherProbe = probeOffsetOf(other);
    for (size_t w = 0; w < wordCount; ++w) {
        MarkWord word;
        for (size_t part = 0; part < 64; part += sizeof(Lanes)) {
            const unsigned char* at = bytes + 64 * w + part;
            Lanes here, next, oneAhead, otherAhead;
            load(here, at);
            load(next, at + 1);
            load(oneAhead, at + oneProbe);
            load(otherAhead, at + otherProbe);
            const Lanes loneCr = reinterpret_cast<Lanes>(here == '\r') & ~reinterpret_cast<Lanes>(next == '\n');
            const Lanes onePlace = reinterpret_cast<Lanes>((here | oneFirst.loose) == oneFirst.value) &
                                   reinterpret_cast<Lanes>((oneAhead | one.probe.loose) == one.probe.value);
            const Lanes otherPlace = reinterpret_cast<Lanes>((here | otherFirst.loose) == otherFirst.value) &
                                     reinterpret_cast<Lanes>((otherAhead | other.probe.loose) == other.probe.value);
            const Lanes lineFeed = reinterpret_cast<Lanes>(here == '\n');
            const Lanes candidates = loneCr | onePlace | otherPlace;
            word.lineFeed |= bits(lineFeed) << part;
            word.candidates |= bits(candidates) << part;
        }
        words[w] = word;
    }
}

void markWords16(const unsigned char* bytes, size_t wordCount, const PlaceSift& one, const PlaceSift& other,
                 MarkWord* words)
{
    markWords<Lanes16>(bytes, wordCount, one, other, words, [](const Lanes16& mask) { return bitsOf(mask); });
}

#if defined(__SSE2__)
__attribute__((target("avx2"))) void markWords32(const unsigned char* bytes, size_t wordCount, const PlaceSift& one,
                                                 const PlaceSift& other, MarkWord* words)
{
    // One instruction where the generic form would take the vector apart in halves.
    const auto bits = [](const Lanes32& mask) __attribute__((target("avx2"))) {
        return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(mask)))};
    };
    markWords<Lanes32>(bytes, wordCount, one, other, words, bits);
}
#endif

// ---- Lower-casing

// Without a branch on the letters, which Russian text would mostly mispredict.
Lanes16 inRange(Lanes16 bytes, unsigned char first, unsigned char count)
{
    return reinterpret_cast<Lanes16>(static_cast<Lanes16>(bytes - first) < count);
}

// The lanes at around[1, 17), told by their neighbours around[0] and around[17] too.
Lanes16 lowered(const unsigned char* around)
{
    Lanes16 previous, bytes, next;
    load(previous, around);
    load(bytes, around + 1);
    load(next, around + 2);
    const Lanes16 lead = equal(bytes, 0xD0);
    const Lanes16 afterLead = equal(previous, 0xD0);
    Lanes16 lower = bytes + (inRange(bytes, 'A', 26) & 0x20);
    lower += lead & inRange(next, 0xA0, 0x10) & 1;           // Р..Я take the lead byte of р..я,
    lower -= afterLead & inRange(bytes, 0xA0, 0x10) & 0x20;  // and their second bytes drop by 0x20;
    lower += afterLead & inRange(bytes, 0x90, 0x10) & 0x20;  // А..П keep their lead, theirs rise by 0x20;
    // ё (D1 91) and Ё (D0 81) become е (D0 B5).
    lower -= equal(bytes, 0xD1) & equal(next, 0x91) & 1;
    lower += equal(previous, 0xD1) & equal(bytes, 0x91) & 0x24;
    lower += afterLead & equal(bytes, 0x81) & 0x34;
    return lower;
}

}  // namespace

size_t findBytes(std::string_view text, std::string_view part)
{
    if (part.size() < 3 || text.size() < part.size() + kLanes)
        return text.find(part);
    const unsigned char* bytes = bytesOf(text);
    const size_t second = 1, last = part.size() - 1;
    const auto secondByte = static_cast<unsigned char>(part[second]);
    const auto lastByte = static_cast<unsigned char>(part[last]);
    size_t at = 0;
    // Each step looks at the places at, ..., at + 15, whose parts end before the text does.
    for (; at + last + kLanes <= text.size(); at += kLanes) {
        Lanes16 seconds, lasts;
        load(seconds, bytes + at + second);
        load(lasts, bytes + at + last);
        for (uint64_t hits = bitsOf(equal(seconds, secondByte) & equal(lasts, lastByte)); hits != 0; hits &= hits - 1) {
            const size_t place = at + static_cast<size_t>(std::countr_zero(hits));
            if (std::memcmp(text.data() + place, part.data(), part.size()) == 0)
                return place;
        }
    }
    const size_t rest = text.substr(at).find(part);
    return rest == npos ? rest : at + rest;
}

size_t findEitherByte(std::string_view text, size_t from, char a, char b)
{
    const unsigned char* bytes = bytesOf(text);
    const auto wantA = static_cast<unsigned char>(a), wantB = static_cast<unsigned char>(b);
    const auto foundIn = [&](size_t start) {
        Lanes16 lanes;
        load(lanes, bytes + start);
        return bitsOf(equal(lanes, wantA) | equal(lanes, wantB));
    };
    size_t at = from;
    for (; at + kLanes <= text.size(); at += kLanes)
        if (const uint64_t found = foundIn(at); found != 0)
            return at + static_cast<size_t>(std::countr_zero(found));
    if (at >= text.size())
        return npos;
    if (text.size() >= kLanes) {
        // The last sixteen bytes, overlapping the ones looked at before.
        const size_t start = text.size() - kLanes;
        const uint64_t found = foundIn(start) & (~uint64_t{0} << (at - start));
        return found == 0 ? npos : start + static_cast<size_t>(std::countr_zero(found));
    }
    for (; at < text.size(); ++at)
        if (bytes[at] == wantA || bytes[at] == wantB)
            return at;
    return npos;
}

size_t findSiftedPlace(std::string_view text, size_t from, const PlaceSift& sift)
{
    if (!sift.active || text.size() <= sift.probeOffset)
        return npos;
    const unsigned char* bytes = bytesOf(text);
    const size_t places = text.size() - sift.probeOffset;
    size_t at = from;
    for (; at + kLanes <= places; at += kLanes) {
        Lanes16 here, ahead;
        load(here, bytes + at);
        load(ahead, bytes + at + sift.probeOffset);
        const uint64_t found = bitsOf(equal(here | sift.first.loose, sift.first.value) &
                                      equal(ahead | sift.probe.loose, sift.probe.value));
        if (found != 0)
            return at + static_cast<size_t>(std::countr_zero(found));
    }
    for (; at < places; ++at)
        if (sift.passes(bytes, text.size(), at))
            return at;
    return npos;
}

MarkInstructions bestMarkInstructions()
{
#if defined(__SSE2__)
    static const MarkInstructions best = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? MarkInstructions::avx2 : MarkInstructions::sse2;
    }();
    return best;
#else
    return MarkInstructions::scalar;
#endif
}

void markLineWords(std::string_view text, const PlaceSift& one, const PlaceSift& other, MarkInstructions instructions,
                   std::vector<MarkWord>& words)
{
    const unsigned char* bytes = bytesOf(text);
    words.resize((text.size() + 63) / 64);
    // The vector passes take the words whose every look ahead stays inside the text; the rest go byte by byte.
    const size_t lookAhead = std::max({size_t{1}, probeOffsetOf(one), probeOffsetOf(other)});
    const size_t vectorWords = text.size() >= lookAhead ? (text.size() - lookAhead) / 64 : 0;
    size_t done = 0;
    if (instructions == MarkInstructions::sse2) {
        markWords16(bytes, vectorWords, one, other, words.data());
        done = vectorWords;
    }
#if defined(__SSE2__)
    if (instructions == MarkInstructions::avx2) {
        markWords32(bytes, vectorWords, one, other, words.data());
        done = vectorWords;
    }
#endif
    markScalar(bytes, text.size(), one, other, words.data(), done);
}

void lowerSameLength(std::string_view text, size_t from, size_t to, std::string& out)
{
    const unsigned char* bytes = bytesOf(text);
    out.resize(to - from);
    for (size_t at = from; at < to; at += kLanes) {
        const size_t lanes = std::min(kLanes, to - at);
        if (at > 0 && lanes == kLanes && at + kLanes < text.size()) {
            const Lanes16 lower = lowered(bytes + at - 1);
            std::memcpy(out.data() + (at - from), &lower, kLanes);
            continue;
        }
        // At the text's edges and the range's end, the bytes are taken apart with their neighbours.
        unsigned char around[kLanes + 2] = {};
        around[0] = at > 0 ? bytes[at - 1] : 0;
        std::memcpy(around + 1, bytes + at, lanes);
        around[lanes + 1] = at + lanes < text.size() ? bytes[at + lanes] : 0;
        const Lanes16 lower = lowered(around);
        std::memcpy(out.data() + (at - from), &lower, lanes);
    }
}
