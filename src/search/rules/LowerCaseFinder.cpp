#include "search/rules/LowerCaseFinder.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files/AnsiCase.h"

LowerCaseFinder::LowerCaseFinder(std::string_view query) : query_(query)
{
    std::string everyByte(256, '\0');
    for (size_t b = 0; b < 256; ++b)
        everyByte[b] = static_cast<char>(b);
    const std::string lowered = ansiLower(everyByte);
    for (size_t b = 0; b < 256; ++b)
        lower_[b] = static_cast<unsigned char>(lowered[b]);

    // Each byte is the lower-case form of itself and at most one capital; a capital is no one's.
    findable_ = !query_.empty();
    for (const char c : query_)
        findable_ = findable_ && lower_[static_cast<unsigned char>(c)] == static_cast<unsigned char>(c);
    if (!findable_)
        return;
    const auto bytesLoweringTo = [this](char wanted, std::array<unsigned char, 2>& found) {
        size_t count = 0;
        for (size_t b = 0; b < 256 && count < found.size(); ++b)
            if (lower_[b] == static_cast<unsigned char>(wanted))
                found[count++] = static_cast<unsigned char>(b);
        if (count == 1)
            found[1] = found[0];
    };
    bytesLoweringTo(query_.front(), firstBytes_);
    bytesLoweringTo(query_.back(), lastBytes_);
}

size_t LowerCaseFinder::find(std::string_view text, size_t from) const
{
    const size_t size = query_.size();
    if (!findable_ || text.size() < size || from > text.size() - size)
        return std::string_view::npos;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t lastStart = text.size() - size;
    size_t at = from;
#if defined(__SSE2__)
    const auto spread = [](unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); };
    const __m128i first0 = spread(firstBytes_[0]), first1 = spread(firstBytes_[1]);
    const __m128i last0 = spread(lastBytes_[0]), last1 = spread(lastBytes_[1]);
    for (; at + 16 <= lastStart + 1; at += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + size - 1));
        const __m128i candidates =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(head, first0), _mm_cmpeq_epi8(head, first1)),
                          _mm_or_si128(_mm_cmpeq_epi8(tail, last0), _mm_cmpeq_epi8(tail, last1)));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(candidates)); mask != 0; mask &= mask - 1) {
            const size_t start = at + static_cast<size_t>(std::countr_zero(mask));
            if (occursAt(bytes + start))
                return start;
        }
    }
#endif
    for (; at <= lastStart; ++at)
        if (occursAt(bytes + at))
            return at;
    return std::string_view::npos;
}
