/*
 * Turns a text into one MarkWord per 64 bytes, where bit n of each set stands for byte n: line
 * feeds, lone CRs, and places that may begin the query or a heading. A sift looks at two bytes
 * alone, so its bits are candidates that still need a full comparison. mark() gives the leading
 * words to the chosen vector pass and the rest to the scalar pass; all passes must agree on every
 * bit, so a change to one belongs in the others too.
 */
#include "search/LineMarks.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <immintrin.h>
// Builds just the functions that carry it for AVX2, while the rest keeps to the build's own
// instruction set. They may run only on a processor that has AVX2.
#define PELORA_AVX2 __attribute__((target("avx2")))
#endif

namespace {

bool passes(const PlaceSift& sift, const unsigned char* bytes, size_t at, size_t size)
{
    // A place whose probe byte would lie past the end gets no mark: with size 10 and probeOffset
    // 5, place 4 reads byte 9 and place 5 is refused.
    if (!sift.active || at + sift.probeOffset >= size)
        return false;
    return sift.first.passes(bytes[at]) && sift.probe.passes(bytes[at + sift.probeOffset]);
}

// Marks the words from firstWord to the end one byte at a time, every look ahead bounded by the text's end.
void markScalar(const unsigned char* bytes, size_t size, const PlaceSift& query, const PlaceSift& heading,
                MarkWord* words, size_t firstWord)
{
    // The words may still hold an earlier text's bits, and the loop only adds bits, so they are
    // cleared first. The count rounds up: 130 bytes take 3 words, and the last one's unused bits
    // stay zero.
    std::fill(words + firstWord, words + (size + 63) / 64, MarkWord{});
    for (size_t at = firstWord * 64; at < size; ++at) {
        MarkWord& word = words[at / 64];
        const uint64_t bit = uint64_t{1} << (at % 64);
        if (bytes[at] == '\n')
            word.lineFeed |= bit;
        if (bytes[at] == '\r' && (at + 1 == size || bytes[at + 1] != '\n'))
            word.loneCr |= bit;
        if (passes(query, bytes, at, size))
            word.query |= bit;
        if (passes(heading, bytes, at, size))
            word.heading |= bit;
    }
}

// How far past a place the vector passes read; an inactive sift reads nothing past it.
size_t probeOffsetOf(const PlaceSift& sift)
{
    return sift.active ? sift.probeOffset : 0;
}

uint64_t activeMask(const PlaceSift& sift)
{
    return sift.active ? ~uint64_t{0} : 0;
}

#if defined(__SSE2__)

// A lone CR is a CR whose next byte, the first of the next word for the last bit, is no LF.
uint64_t loneCrs(uint64_t carriageReturns, uint64_t lineFeeds, const unsigned char* nextWord)
{
    // The shift lines each LF up with the byte before it: a CR at bit 4 followed by an LF at bit 5
    // is cleared. Bit 63 has its neighbour in the next word, so the byte at nextWord must be
    // readable.
    return carriageReturns & ~((lineFeeds >> 1) | (uint64_t{*nextWord == '\n'} << 63));
}

// The vector passes below are one pass written twice, 16 and 32 bytes at a time: bytes are compared a
// vector at a time, each comparison's bytes become bits, four vectors or two make a word.

struct Sse2Sift {
    __m128i firstLoose, firstValue, probeLoose, probeValue;
    size_t probeOffset;
    uint64_t active;
};

Sse2Sift sse2Sift(const PlaceSift& sift)
{
    const auto spread = [](unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); };
    return {spread(sift.first.loose), spread(sift.first.value), spread(sift.probe.loose), spread(sift.probe.value),
            probeOffsetOf(sift), activeMask(sift)};
}

__m128i load16(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

uint64_t bits16(__m128i mask)
{
    // Bit n tells whether byte n of the comparison matched.
    return static_cast<uint16_t>(_mm_movemask_epi8(mask));
}

uint64_t sifted16(const unsigned char* at, __m128i here, const Sse2Sift& sift)
{
    const __m128i probe = load16(at + sift.probeOffset);
    // Setting the loose bits before comparing makes them count for nothing: loose 0x20 with value
    // 0x61 accepts both 0x41 and 0x61. The value must have its loose bits set, or nothing would
    // match.
    return bits16(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(here, sift.firstLoose), sift.firstValue),
                                _mm_cmpeq_epi8(_mm_or_si128(probe, sift.probeLoose), sift.probeValue)));
}

// Marks whole words; the caller leaves room for every look ahead.
void markSse2(const unsigned char* bytes, size_t wordCount, const PlaceSift& query, const PlaceSift& heading,
              MarkWord* words)
{
    const __m128i lineFeed = _mm_set1_epi8('\n'), carriageReturn = _mm_set1_epi8('\r');
    const Sse2Sift querySift = sse2Sift(query), headingSift = sse2Sift(heading);
    for (size_t w = 0; w < wordCount; ++w) {
        const unsigned char* word = bytes + 64 * w;
        uint64_t lineFeeds = 0, carriageReturns = 0, queries = 0, headings = 0;
        for (unsigned part = 0; part < 64; part += 16) {
            const __m128i here = load16(word + part);
            // The shift puts each vector's bits in their place in the word: byte 3 of the vector
            // at part 32 becomes bit 35.
            lineFeeds |= bits16(_mm_cmpeq_epi8(here, lineFeed)) << part;
            carriageReturns |= bits16(_mm_cmpeq_epi8(here, carriageReturn)) << part;
            queries |= sifted16(word + part, here, querySift) << part;
            headings |= sifted16(word + part, here, headingSift) << part;
        }
        // An inactive sift is compared like any other, which spares the loop a branch; its mask
        // then drops whatever matched.
        words[w] = {lineFeeds, loneCrs(carriageReturns, lineFeeds, word + 64), queries & querySift.active,
                    headings & headingSift.active};
    }
}

struct Avx2Sift {
    __m256i firstLoose, firstValue, probeLoose, probeValue;
    size_t probeOffset;
    uint64_t active;
};

PELORA_AVX2 __m256i spread32(unsigned char b)
{
    return _mm256_set1_epi8(static_cast<char>(b));
}

PELORA_AVX2 Avx2Sift avx2Sift(const PlaceSift& sift)
{
    return {spread32(sift.first.loose), spread32(sift.first.value), spread32(sift.probe.loose),
            spread32(sift.probe.value), probeOffsetOf(sift), activeMask(sift)};
}

PELORA_AVX2 __m256i load32(const unsigned char* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

PELORA_AVX2 uint64_t bits32(__m256i mask)
{
    // The intrinsic returns a signed int, negative when byte 31 matched. Widened without this
    // cast, it would set the upper 32 bits as well.
    return static_cast<uint32_t>(_mm256_movemask_epi8(mask));
}

PELORA_AVX2 uint64_t sifted32(const unsigned char* at, __m256i here, const Avx2Sift& sift)
{
    const __m256i probe = load32(at + sift.probeOffset);
    return bits32(_mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(here, sift.firstLoose), sift.firstValue),
                                   _mm256_cmpeq_epi8(_mm256_or_si256(probe, sift.probeLoose), sift.probeValue)));
}

PELORA_AVX2 void markAvx2(const unsigned char* bytes, size_t wordCount, const PlaceSift& query,
                          const PlaceSift& heading, MarkWord* words)
{
    const __m256i lineFeed = _mm256_set1_epi8('\n'), carriageReturn = _mm256_set1_epi8('\r');
    const Avx2Sift querySift = avx2Sift(query), headingSift = avx2Sift(heading);
    for (size_t w = 0; w < wordCount; ++w) {
        const unsigned char* word = bytes + 64 * w;
        const __m256i low = load32(word), high = load32(word + 32);
        // The shift binds tighter than the or, so only the upper half moves: byte 5 of high
        // becomes bit 37.
        const uint64_t lineFeeds = bits32(_mm256_cmpeq_epi8(low, lineFeed)) |
                                   bits32(_mm256_cmpeq_epi8(high, lineFeed)) << 32;
        const uint64_t carriageReturns = bits32(_mm256_cmpeq_epi8(low, carriageReturn)) |
                                         bits32(_mm256_cmpeq_epi8(high, carriageReturn)) << 32;
        const uint64_t queries = sifted32(word, low, querySift) | sifted32(word + 32, high, querySift) << 32;
        const uint64_t headings = sifted32(word, low, headingSift) | sifted32(word + 32, high, headingSift) << 32;
        words[w] = {lineFeeds, loneCrs(carriageReturns, lineFeeds, word + 64), queries & querySift.active,
                    headings & headingSift.active};
    }
}

#endif

}  // namespace

MarkInstructions bestMarkInstructions()
{
#if defined(__SSE2__)
    // The processor is asked on the first call only.
    static const MarkInstructions best =
        __builtin_cpu_supports("avx2") ? MarkInstructions::avx2 : MarkInstructions::sse2;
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
    // With a look ahead of 10, 138 bytes give (138 - 10) / 64 = 2 words, whose furthest read is
    // byte 127 + 10 = 137, the last one; 137 bytes give 1. The size is tested first because the
    // unsigned difference would wrap for a shorter text.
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
    // With scalar instructions done is still 0, so this pass takes the whole text.
    markScalar(bytes, size_, query_, heading_, words_.data(), done);
}
