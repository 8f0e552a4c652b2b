#include "search/rules/LineMarks.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <immintrin.h>
#define PELORA_AVX2 __attribute__((target("avx2")))
#endif

namespace {

bool passes(const PlaceSift& sift, const unsigned char* bytes, size_t at, size_t size)
{
    if (!sift.active || at + sift.probeOffset >= size)
        return false;
    return sift.first.passes(bytes[at]) && sift.probe.passes(bytes[at + sift.probeOffset]);
}

// Marks the words from firstWord to the end one byte at a time, every look ahead bounded by the text's end.
void markScalar(const unsigned char* bytes, size_t size, const PlaceSift& query, const PlaceSift& heading,
                MarkWord* words, size_t firstWord)
{
    std::fill(words + firstWord, words + (size + 63) / 64, MarkWord{});
    for (size_t at = firstWord * 64; at < size; ++at) {
        MarkWord& word = words[at / 64];
        const uint64_t bit = uint64_t{1} << (at % 64);
        if (bytes[at] == '\n')
            word.lineFeed |= bit;
        if (isLoneCr(bytes, size, at) || passes(query, bytes, at, size) || passes(heading, bytes, at, size))
            word.candidates |= bit;
    }
}

// How far past a place the vector passes read; an inactive sift reads nothing past it.
size_t probeOffsetOf(const PlaceSift& sift)
{
    return sift.active ? sift.probeOffset : 0;
}

// The byte test at a place; for an inactive sift one that no byte passes, as a set bit of loose that
// value lacks can never be matched.
ByteTest firstTestOf(const PlaceSift& sift)
{
    return sift.active ? sift.first : ByteTest{1, 0};
}

#if defined(__SSE2__)

// The vector passes below are one pass written twice, 16 and 32 bytes at a time: bytes are compared a
// vector at a time, the comparisons that make a place a candidate are joined, and their bytes become bits.

struct Sse2Sift {
    __m128i firstLoose, firstValue, probeLoose, probeValue;
    size_t probeOffset;
};

Sse2Sift sse2Sift(const PlaceSift& sift)
{
    const auto spread = [](unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); };
    const ByteTest first = firstTestOf(sift);
    return {spread(first.loose), spread(first.value), spread(sift.probe.loose), spread(sift.probe.value),
            probeOffsetOf(sift)};
}

__m128i load16(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

uint64_t bits16(__m128i mask)
{
    return static_cast<uint16_t>(_mm_movemask_epi8(mask));
}

__m128i sifted16(const unsigned char* at, __m128i here, const Sse2Sift& sift)
{
    const __m128i probe = load16(at + sift.probeOffset);
    return _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(here, sift.firstLoose), sift.firstValue),
                         _mm_cmpeq_epi8(_mm_or_si128(probe, sift.probeLoose), sift.probeValue));
}

// Marks whole words; the caller leaves room for every look ahead.
void markSse2(const unsigned char* bytes, size_t wordCount, const PlaceSift& query, const PlaceSift& heading,
              MarkWord* words)
{
    const __m128i lineFeed = _mm_set1_epi8('\n'), carriageReturn = _mm_set1_epi8('\r');
    const Sse2Sift querySift = sse2Sift(query), headingSift = sse2Sift(heading);
    for (size_t w = 0; w < wordCount; ++w) {
        MarkWord word;
        for (unsigned part = 0; part < 64; part += 16) {
            const unsigned char* at = bytes + 64 * w + part;
            const __m128i here = load16(at);
            const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(load16(at + 1), lineFeed),
                                                    _mm_cmpeq_epi8(here, carriageReturn));
            word.lineFeed |= bits16(_mm_cmpeq_epi8(here, lineFeed)) << part;
            word.candidates |= bits16(_mm_or_si128(
                loneCr, _mm_or_si128(sifted16(at, here, querySift), sifted16(at, here, headingSift)))) << part;
        }
        words[w] = word;
    }
}

struct Avx2Sift {
    __m256i firstLoose, firstValue, probeLoose, probeValue;
    size_t probeOffset;
};

PELORA_AVX2 __m256i spread32(unsigned char b)
{
    return _mm256_set1_epi8(static_cast<char>(b));
}

PELORA_AVX2 Avx2Sift avx2Sift(const PlaceSift& sift)
{
    const ByteTest first = firstTestOf(sift);
    return {spread32(first.loose), spread32(first.value), spread32(sift.probe.loose), spread32(sift.probe.value),
            probeOffsetOf(sift)};
}

PELORA_AVX2 __m256i load32(const unsigned char* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

PELORA_AVX2 uint64_t bits32(__m256i mask)
{
    return static_cast<uint32_t>(_mm256_movemask_epi8(mask));
}

PELORA_AVX2 __m256i sifted32(const unsigned char* at, __m256i here, const Avx2Sift& sift)
{
    const __m256i probe = load32(at + sift.probeOffset);
    return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(here, sift.firstLoose), sift.firstValue),
                            _mm256_cmpeq_epi8(_mm256_or_si256(probe, sift.probeLoose), sift.probeValue));
}

PELORA_AVX2 void markAvx2(const unsigned char* bytes, size_t wordCount, const PlaceSift& query,
                          const PlaceSift& heading, MarkWord* words)
{
    const __m256i lineFeed = _mm256_set1_epi8('\n'), carriageReturn = _mm256_set1_epi8('\r');
    const Avx2Sift querySift = avx2Sift(query), headingSift = avx2Sift(heading);
    const auto candidates = [&](const unsigned char* at, __m256i here) PELORA_AVX2 {
        const __m256i loneCr = _mm256_andnot_si256(_mm256_cmpeq_epi8(load32(at + 1), lineFeed),
                                                   _mm256_cmpeq_epi8(here, carriageReturn));
        return bits32(_mm256_or_si256(loneCr, _mm256_or_si256(sifted32(at, here, querySift),
                                                              sifted32(at, here, headingSift))));
    };
    for (size_t w = 0; w < wordCount; ++w) {
        const unsigned char* at = bytes + 64 * w;
        const __m256i low = load32(at), high = load32(at + 32);
        words[w] = {bits32(_mm256_cmpeq_epi8(low, lineFeed)) | bits32(_mm256_cmpeq_epi8(high, lineFeed)) << 32,
                    candidates(at, low) | candidates(at + 32, high) << 32};
    }
}

#endif

}  // namespace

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

LineMarks::LineMarks(const PlaceSift& query, const PlaceSift& heading, MarkInstructions instructions)
    : query_(query), heading_(heading), instructions_(instructions)
{
}

void LineMarks::mark(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_ = text.size();
    words_.resize((size_ + 63) / 64);
    // The vector passes take the words whose every look ahead stays inside the text; the rest go byte by byte.
    const size_t lookAhead = std::max({size_t{1}, probeOffsetOf(query_), probeOffsetOf(heading_)});
    const size_t vectorWords = size_ >= lookAhead ? (size_ - lookAhead) / 64 : 0;
    size_t done = 0;
#if defined(__SSE2__)
    if (instructions_ == MarkInstructions::avx2)
        markAvx2(bytes, vectorWords, query_, heading_, words_.data());
    else if (instructions_ == MarkInstructions::sse2)
        markSse2(bytes, vectorWords, query_, heading_, words_.data());
    if (instructions_ != MarkInstructions::scalar)
        done = vectorWords;
#endif
    markScalar(bytes, size_, query_, heading_, words_.data(), done);
}
