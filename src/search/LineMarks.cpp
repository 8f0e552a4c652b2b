#include "search/LineMarks.h"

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
    const unsigned char here = bytes[at], probe = bytes[at + sift.probeOffset];
    return (here == sift.first[0] || here == sift.first[1]) && (probe == sift.probe[0] || probe == sift.probe[1]);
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

__m128i load16(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__m128i eitherOf16(__m128i bytes, const std::array<unsigned char, 2>& wanted)
{
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(wanted[0]))),
                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(wanted[1]))));
}

uint64_t bits16(__m128i mask)
{
    return static_cast<uint16_t>(_mm_movemask_epi8(mask));
}

// Marks whole words 16 bytes at a time; the caller leaves room for every look ahead.
void markSse2(const unsigned char* bytes, size_t wordCount, const PlaceSift& query, const PlaceSift& heading,
              MarkWord* words)
{
    const __m128i lineFeed = _mm_set1_epi8('\n'), carriageReturn = _mm_set1_epi8('\r');
    const size_t queryProbe = probeOffsetOf(query), headingProbe = probeOffsetOf(heading);
    for (size_t w = 0; w < wordCount; ++w) {
        MarkWord word;
        for (unsigned part = 0; part < 64; part += 16) {
            const unsigned char* at = bytes + 64 * w + part;
            const __m128i here = load16(at);
            word.lineFeed |= bits16(_mm_cmpeq_epi8(here, lineFeed)) << part;
            word.loneCr |= bits16(_mm_andnot_si128(_mm_cmpeq_epi8(load16(at + 1), lineFeed),
                                                   _mm_cmpeq_epi8(here, carriageReturn)))
                           << part;
            word.query |= bits16(_mm_and_si128(eitherOf16(here, query.first),
                                               eitherOf16(load16(at + queryProbe), query.probe)))
                          << part;
            word.heading |= bits16(_mm_and_si128(eitherOf16(here, heading.first),
                                                 eitherOf16(load16(at + headingProbe), heading.probe)))
                            << part;
        }
        word.query &= activeMask(query);
        word.heading &= activeMask(heading);
        words[w] = word;
    }
}

PELORA_AVX2 __m256i load32(const unsigned char* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

PELORA_AVX2 __m256i eitherOf32(__m256i bytes, const std::array<unsigned char, 2>& wanted)
{
    return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(wanted[0]))),
                           _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(wanted[1]))));
}

PELORA_AVX2 uint64_t bits32(__m256i mask)
{
    return static_cast<uint32_t>(_mm256_movemask_epi8(mask));
}

// The same as markSse2, 32 bytes at a time.
PELORA_AVX2 void markAvx2(const unsigned char* bytes, size_t wordCount, const PlaceSift& query,
                          const PlaceSift& heading, MarkWord* words)
{
    const __m256i lineFeed = _mm256_set1_epi8('\n'), carriageReturn = _mm256_set1_epi8('\r');
    const size_t queryProbe = probeOffsetOf(query), headingProbe = probeOffsetOf(heading);
    for (size_t w = 0; w < wordCount; ++w) {
        MarkWord word;
        for (unsigned part = 0; part < 64; part += 32) {
            const unsigned char* at = bytes + 64 * w + part;
            const __m256i here = load32(at);
            word.lineFeed |= bits32(_mm256_cmpeq_epi8(here, lineFeed)) << part;
            word.loneCr |= bits32(_mm256_andnot_si256(_mm256_cmpeq_epi8(load32(at + 1), lineFeed),
                                                      _mm256_cmpeq_epi8(here, carriageReturn)))
                           << part;
            word.query |= bits32(_mm256_and_si256(eitherOf32(here, query.first),
                                                  eitherOf32(load32(at + queryProbe), query.probe)))
                          << part;
            word.heading |= bits32(_mm256_and_si256(eitherOf32(here, heading.first),
                                                    eitherOf32(load32(at + headingProbe), heading.probe)))
                            << part;
        }
        word.query &= activeMask(query);
        word.heading &= activeMask(heading);
        words[w] = word;
    }
}

#endif

uint64_t candidatesOf(const MarkWord& word)
{
    return word.query | word.heading | word.loneCr;
}

}  // namespace

MarkInstructions bestMarkInstructions()
{
#if defined(__SSE2__)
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

size_t LineMarks::nextCandidate(size_t from) const
{
    if (from >= size_)
        return npos;
    size_t w = from / 64;
    uint64_t bits = candidatesOf(words_[w]) & (~uint64_t{0} << (from % 64));
    while (bits == 0) {
        if (++w == words_.size())
            return npos;
        bits = candidatesOf(words_[w]);
    }
    return 64 * w + static_cast<size_t>(std::countr_zero(bits));
}

size_t LineMarks::next(Kind kind, size_t from, size_t to) const
{
    to = std::min(to, size_);
    if (from >= to)
        return npos;
    size_t w = from / 64;
    const size_t lastWord = (to - 1) / 64;
    uint64_t bits = words_[w].*kind & (~uint64_t{0} << (from % 64));
    while (bits == 0) {
        if (w == lastWord)
            return npos;
        bits = words_[++w].*kind;
    }
    const size_t at = 64 * w + static_cast<size_t>(std::countr_zero(bits));
    return at < to ? at : npos;
}

size_t LineMarks::last(Kind kind, size_t from, size_t to) const
{
    to = std::min(to, size_);
    if (from >= to)
        return npos;
    size_t w = (to - 1) / 64;
    const size_t firstWord = from / 64;
    uint64_t bits = words_[w].*kind & (~uint64_t{0} >> (63 - (to - 1) % 64));
    while (bits == 0) {
        if (w == firstWord)
            return npos;
        bits = words_[--w].*kind;
    }
    const size_t at = 64 * w + 63 - static_cast<size_t>(std::countl_zero(bits));
    return at >= from ? at : npos;
}
