#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files/ByteScans.h"

// Marks, in one pass over a run of lines, every place that can make a line count, and the line feeds that
// bound the lines. Its memory is that of the longest run marked so far, reused for the next.
class LineMarks {
public:
    LineMarks(const PlaceSift& query, const PlaceSift& heading, MarkInstructions instructions = bestMarkInstructions());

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
