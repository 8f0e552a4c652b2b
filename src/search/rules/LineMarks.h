#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A byte passes when, with the bits of loose set, it equals value. For two bytes that differ in one bit (the
// capital and small forms of most letters) exactly those two pass; for two that differ in more, a few others too.
struct ByteTest {
    unsigned char loose = 0;
    unsigned char value = 0;

    static constexpr ByteTest eitherOf(unsigned char a, unsigned char b)
    {
        return {static_cast<unsigned char>(a ^ b), static_cast<unsigned char>(a | b)};
    }
    constexpr bool passes(unsigned char b) const { return (b | loose) == value; }
};

// A quick test for the places where a text may start: a byte there and the byte probeOffset bytes on pass
// their tests. A place that passes still has to be compared; one that fails cannot hold the text.
struct PlaceSift {
    bool active = false;  // when false, no place passes
    ByteTest first;
    ByteTest probe;
    size_t probeOffset = 0;
};

// A CR that no LF follows: it is dropped from its line before the line is judged.
inline bool isLoneCr(const unsigned char* bytes, size_t size, size_t at)
{
    return bytes[at] == '\r' && (at + 1 == size || bytes[at + 1] != '\n');
}

// The instructions a pass over the text runs on; the best one this processor has is chosen at run time. A
// pass may be asked for with any of those the processor has.
enum class MarkInstructions { scalar, sse2, avx2 };
MarkInstructions bestMarkInstructions();

// One 64-byte stretch of the text: bit i stands for the byte at 64 * word + i.
struct MarkWord {
    uint64_t lineFeed = 0;
    // Places that can make a line count: those that pass the query's or the heading's sift, and lone CRs
    // (a CR that no LF follows), which must be dropped before the line is judged.
    uint64_t candidates = 0;

    bool operator==(const MarkWord&) const = default;
};

// Marks, in one pass over a run of lines, every place that can make a line count, and the line feeds that
// bound the lines. Its memory is that of the longest run marked so far, reused for the next.
class LineMarks {
public:
    LineMarks(const PlaceSift& query, const PlaceSift& heading,
              MarkInstructions instructions = bestMarkInstructions());

    void mark(std::string_view text);

    using Kind = uint64_t MarkWord::*;
    static constexpr size_t npos = std::string_view::npos;

    // The first mark of the kind in [from, to); npos when none.
    size_t next(Kind kind, size_t from, size_t to) const;
    // The last mark of the kind in [from, to); npos when none.
    size_t last(Kind kind, size_t from, size_t to) const;

    // The marks of the last text, for comparing the passes.
    const std::vector<MarkWord>& words() const { return words_; }

private:
    PlaceSift query_;
    PlaceSift heading_;
    MarkInstructions instructions_;
    std::vector<MarkWord> words_;
    size_t size_ = 0;
};

// Asked several times for every line judged, so kept inline.

inline size_t LineMarks::next(Kind kind, size_t from, size_t to) const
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

inline size_t LineMarks::last(Kind kind, size_t from, size_t to) const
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
