/*
 * Turns the query once into a lower-casing table and a sift, so that a search compares the whole
 * query only at places whose first and last bytes already fit.
 */
#include "search/rules/LowerCaseFinder.h"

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
    // Lowering must leave each query byte unchanged: "aB" fails at its "B", as no lowered text
    // holds a capital.
    for (const char c : query_)
        findable_ = findable_ && lower_[static_cast<unsigned char>(c)] == static_cast<unsigned char>(c);
    if (!findable_)
        return;
    const auto bytesLoweringTo = [this](char wanted) {
        const auto small = static_cast<unsigned char>(wanted);
        // Stays equal to small when no capital lowers to it, and the test then accepts that one
        // byte.
        unsigned char capital = small;
        for (size_t b = 0; b < 256; ++b)
            if (b != small && lower_[b] == small)
                capital = static_cast<unsigned char>(b);
        return ByteTest::eitherOf(small, capital);
    };
    sift_ = {true, bytesLoweringTo(query_.front()), bytesLoweringTo(query_.back()), query_.size() - 1};
}

size_t LowerCaseFinder::find(std::string_view text, size_t from) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // A sifted place that fails the full comparison is passed by one byte, so an overlapping place
    // is still tried.
    for (size_t at = from; (at = findSiftedPlace(text, at, sift_)) != std::string_view::npos; ++at)
        if (occursAt(bytes + at))
            return at;
    return std::string_view::npos;
}
